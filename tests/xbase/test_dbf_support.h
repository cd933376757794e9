/*
 * Builds table files byte by byte, writes them to a temporary directory and opens or creates
 * tables there through the engine's own calls. Because makeDbf lays out its bytes without the
 * engine, reading is checked against data the engine did not produce, and readFileBytes shows what
 * the engine itself wrote. The engine's state is global, so the fixture resets it before and after
 * each test. Hooks are installed after the reset, and a test that needs another hook replaces it
 * in its own body.
 */
#pragma once
// Shared fixture of the engine's tests: a fresh engine with a fixed clock (5 March 2026,
// 10:20:30), a month-first date order, instant lock retries and a temporary directory.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "xbase/xbase.h"

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector, so a missing file and an empty one look the
// same to the caller.
inline Bytes readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFileBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A little-endian 16-bit number written into b at offset at.
inline void put16(Bytes& b, size_t at, int v) {
    // A negative value is stored in two's complement: -3 becomes FD FF. Both bytes must already
    // exist in b.
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// A field descriptor's 32 bytes.
inline Bytes descriptor(const std::string& name, char type, uint8_t len, uint8_t dec = 0) {
    Bytes d(32, 0);
    // At most 10 characters are copied, so byte 10 stays 0 and ends the name ahead of the type at
    // byte 11.
    for (size_t i = 0; i < name.size() && i < 10; ++i)
        d[i] = static_cast<uint8_t>(name[i]);
    d[11] = static_cast<uint8_t>(type);
    d[16] = len;
    d[17] = dec;
    return d;
}

struct FieldSpec {
    std::string name;
    char type;
    uint8_t len;
    uint8_t dec = 0;
};

// A hand-made table: header, descriptors, 0D, then the records given (each a full text).
inline Bytes makeDbf(const std::vector<FieldSpec>& fields, const std::vector<std::string>& records = {},
                     uint8_t version = 0x03) {
    const int n = static_cast<int>(fields.size());
    // Starts at 1 for the delete flag that precedes the fields.
    int recLen = 1;
    for (const auto& f : fields)
        recLen += f.len;
    // 32 fixed bytes, 32 for each field and 1 for the closing 0D; two fields give 97.
    const int headerLen = 33 + 32 * n;
    Bytes b(32, 0);
    b[0] = version;
    // The date of last change as year, month and day, the same day as the fixed clock.
    b[1] = 26, b[2] = 3, b[3] = 5;
    const auto count = static_cast<uint32_t>(records.size());
    for (int i = 0; i < 4; ++i)
        b[4 + i] = static_cast<uint8_t>(count >> (8 * i));
    b[8] = static_cast<uint8_t>(headerLen & 0xFF), b[9] = static_cast<uint8_t>(headerLen >> 8);
    b[10] = static_cast<uint8_t>(recLen & 0xFF), b[11] = static_cast<uint8_t>(recLen >> 8);
    for (const auto& f : fields) {
        const Bytes d = descriptor(f.name, f.type, f.len, f.dec);
        b.insert(b.end(), d.begin(), d.end());
    }
    b.push_back(0x0D);
    // Each text must include the flag and have exactly recLen characters, since its length is not
    // checked here.
    for (const auto& r : records)
        b.insert(b.end(), r.begin(), r.end());
    // The end mark is added to an empty table only. With records the file ends at the last
    // record's final byte, and the tests compute sizes on that basis.
    if (records.empty())
        b.push_back(0x1A);
    return b;
}

class XbaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // unusable directory.
        ASSERT_TRUE(dir.isValid());
        resetXbState();
        xbPlatform.now = [] { return XbDateTime{2026, 3, 5, 10, 20, 30}; };
        xbPlatform.shortDatePattern = [] { return std::string("M/d/yy"); };
        xbPlatform.dateNames = XbEnglishDateNames;
        xbPlatform.pause = [](int) {};
        // Messages are collected as title, flags and text joined by bars, so a test can compare
        // all three at once.
        xbPlatform.message = [this](const std::string& text, int16_t flags, const std::string& title) {
            messages.push_back(title + "|" + std::to_string(flags) + "|" + text);
        };
    }
    void TearDown() override { resetXbState(); }

    std::string path(const std::string& name) const { return dir.path().toStdString() + "/" + name; }

    // Opens a table, expecting success; returns the handle.
    int16_t open(const std::string& name, int16_t mode = XB_OPEN + XB_KEEP_HEADER) {
        int16_t handle = 0, err = -1, level = 3;
        std::string file = name;
        DbfOpen(handle, err, file, level, mode);
        EXPECT_EQ(err, 0) << name;
        return handle;
    }

    // For opens that may fail: returns the code unchecked and, if asked, the level as DbfOpen left
    // it.
    int16_t openCode(const std::string& name, int16_t mode, int16_t* level = nullptr) {
        int16_t handle = 0, err = -1, lvl = 3;
        std::string file = name;
        DbfOpen(handle, err, file, lvl, mode);
        if (level != nullptr)
            *level = lvl;
        return err;
    }

    // Creates a table of character fields "NAME:len" through DbfCreate.
    int16_t create(const std::string& name, const std::vector<std::pair<std::string, int>>& fields,
                   int16_t mode = XB_CREATE + XB_KEEP_HEADER) {
        // Entry 0 holds only the number of fields, hence one entry more than there are fields.
        // NAME of 5 and CITY of 4 give "2" in entry 0 and the fields in entries 1 and 2.
        XbFieldList list(fields.size() + 1);
        list[0][0] = std::to_string(fields.size());
        for (size_t k = 0; k < fields.size(); ++k) {
            list[k + 1][1] = "0";
            list[k + 1][2] = std::to_string(fields[k].second);
            list[k + 1][3] = "C";
            list[k + 1][4] = fields[k].first;
        }
        std::string file = name;
        int16_t handle = 0, err = -1;
        DbfCreate(file, handle, list, mode, err);
        EXPECT_EQ(err, 0);
        return handle;
    }

    void close(int16_t handle, int16_t flag = 0) {
        int16_t err = -1;
        DbfClose(handle, err, flag);
        EXPECT_EQ(err, 0);
    }

    // Removes the directory and its files when the fixture object is destroyed, which is after
    // TearDown.
    QTemporaryDir dir;
    std::vector<std::string> messages;
};
