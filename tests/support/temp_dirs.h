#pragma once
// A fresh program directory and catalog directory for one test, and byte helpers for
// the files in them.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>

// Makes <tmp>/prog and <tmp>/cats; points gAppDir, gIniFile and gCatalogDir at them for
// the test and puts them back afterwards; closes every numbered file the test left open.
class TempDirsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Paths of a file in the program directory and in the catalog directory.
    std::string progFile(const std::string& name) const;
    std::string catFile(const std::string& name) const;

    std::string progDir;
    std::string catDir;

private:
    QTemporaryDir root_;
    std::string savedAppDir_, savedIniFile_, savedCatalogDir_;
};

// Whole-file byte access; a failure fails the test (and reading gives "").
void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
