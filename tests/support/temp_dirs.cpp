/*
 * Gives a test its own directories by redirecting the program's global paths, then restores them.
 * The byte helpers report failures through GoogleTest rather than to the caller. They work in
 * binary mode, so bytes and line ends stay exactly as given.
 */
#include "temp_dirs.h"

#include "platform/vbfile.h"
#include "store/catalog.h"
#include "store/settings.h"

#include <QDir>

#include <fstream>
#include <iterator>

void TempDirsTest::SetUp() {
    ASSERT_TRUE(root_.isValid());
    const std::string root = root_.path().toStdString();
    progDir = root + "/prog";
    catDir = root + "/cats";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(progDir)));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(catDir)));
    savedAppDir_ = gAppDir;
    savedIniFile_ = gIniFile;
    savedCatalogDir_ = gCatalogDir;
    gAppDir = progDir;
    gIniFile = progDir + "/PYM.INI";
    gCatalogDir = catDir;
}

void TempDirsTest::TearDown() {
    try {
        // Files are closed while their directory still exists, since root_ is deleted only with
        // the fixture. Catching the error lets the globals be restored all the same.
        vb::CloseAll();
    } catch (const vb::FileError& e) {
        ADD_FAILURE() << "closing the files left open failed: " << e.what();
    }
    gAppDir = savedAppDir_;
    gIniFile = savedIniFile_;
    gCatalogDir = savedCatalogDir_;
}

std::string TempDirsTest::progFile(const std::string& name) const { return progDir + "/" + name; }
std::string TempDirsTest::catFile(const std::string& name) const { return catDir + "/" + name; }

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffer, so a write error that shows up only then is caught by the
    // check.
    out.close();
    EXPECT_TRUE(out.good()) << "cannot write " << path;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
