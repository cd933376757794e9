// The backup program and the Backup command that starts it.
#include "admin/frmCatMaint.h"
#include "test_catmaint_support.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Runs zurader on a small COINS catalog, directly and through the maintenance window's Backup
// command, and checks the folder it leaves under BACKUP. The fixture writes files that belong to
// COINS next to files that do not, BackupFolders finds the resulting folders, and ExpectCopies
// compares their contents with the originals. The direct runs wait for the process to end, while
// the command's result has to be polled for.
const std::string kZurader = std::string(PYM_BINARY_DIR) + "/zurader";

std::vector<fs::path> BackupFolders(const std::string& catDir) {
    std::vector<fs::path> folders;
    std::error_code error;
    // With no BACKUP folder the error code is set instead of an exception thrown, so the list
    // comes back empty, as the failing run expects.
    for (fs::directory_iterator it(catDir + "/BACKUP", error), end; !error && it != end; ++it)
        folders.push_back(it->path());
    return folders;
}

class BackupTest : public CatalogWindowTest {
protected:
    void SetUp() override {
        CatalogWindowTest::SetUp();
        if (!fs::exists(kZurader)) GTEST_SKIP() << "zurader is not built";
        MakeCatalog(catDir, "COINS", {{0, 10}, {1, 4}}, {{{{0, "penny"}}}, {}}, {{1, FIELD_KEY}});
        // The explicit length of 10 keeps the zero byte and what follows it; a plain C string
        // would end after memo.
        WriteFileBytes(catFile("COINS.MEM"), std::string("memo\0bytes", 10));
        WriteFileBytes(catFile("coins.mcr"), "macros");
        WriteFileBytes(catFile("COINSX01.WDX"), "index");
        WriteFileBytes(catFile("COINSA.DAT"), "another catalog");
        WriteFileBytes(catFile("BOOKSX01.WDX"), "another index");
    }

    void ExpectCopies(const fs::path& folder) {
        EXPECT_TRUE(fs::path(folder).filename().string().starts_with("COINS-"));
        size_t copies = 0;
        for (const auto& file : fs::directory_iterator(folder)) {
            ++copies;
            EXPECT_EQ(ReadFileBytes(file.path().string()),
                      ReadFileBytes(catFile(file.path().filename().string())))
                << file.path();
        }
        // COINS.DAT and COINS.SET from MakeCatalog, plus the MEM, mcr and COINSX01.WDX files, make
        // five; COINSA.DAT or BOOKSX01.WDX in the folder would raise the count.
        EXPECT_EQ(copies, 5u);
    }
};

TEST_F(BackupTest, CopiesEveryFileOfTheCatalogByteForByte) {
    QProcess run;
    run.start(QString::fromStdString(kZurader), {QString::fromStdString(catDir + "/COINS")});
    ASSERT_TRUE(run.waitForFinished());
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const auto folders = BackupFolders(catDir);
    ASSERT_EQ(folders.size(), 1u);
    const std::string name = folders[0].filename().string();
    EXPECT_EQ(name.size(), std::string("COINS-20261221-212854").size()) << name;
    ExpectCopies(folders[0]);
}

TEST_F(BackupTest, AMissingCatalogFailsOnStandardError) {
    QProcess run;
    run.start(QString::fromStdString(kZurader), {QString::fromStdString(catDir + "/NONE")});
    ASSERT_TRUE(run.waitForFinished());
    EXPECT_NE(run.exitCode(), 0);
    EXPECT_FALSE(run.readAllStandardError().isEmpty());
    EXPECT_TRUE(BackupFolders(catDir).empty());
}

TEST_F(BackupTest, BackupCommandStartsTheProgramAndReopensTheCatalog) {
    const char* path = std::getenv("PATH");
    const std::string savedPath = path ? path : "";
    setenv("PATH", (std::string(PYM_BINARY_DIR) + ":" + savedPath).c_str(), 1);
    OpenAsCurrent(catDir, "COINS");
    frmCatMaint window;
    // COINSA.DAT holds only a few words of text, so the window reports it while loading; clearing
    // this message leaves the later check to see just what Backup says.
    EXPECT_EQ(msg.texts(), std::vector<std::string>{"Error loading catalog COINSA"});
    msg.clear();
    ASSERT_EQ(window.HighlightedCatalog(), "COINS");
    window.cmdBackup_Click();
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_TRUE(msg.texts().empty());
    EXPECT_NE(gDatFile, 0);
    EXPECT_EQ(gCurCatalog, "COINS");
    // The program runs on its own; wait for its folder to be complete.
    std::vector<fs::path> folders;
    // 500 polls of 20 ms give the program about ten seconds.
    for (int i = 0; i < 500; ++i) {
        folders = BackupFolders(catDir);
        if (folders.size() == 1 && std::distance(fs::directory_iterator(folders[0]), fs::directory_iterator()) == 5)
            break;
        QTest::qWait(20);
    }
    ASSERT_EQ(folders.size(), 1u);
    ExpectCopies(folders[0]);
}

} // namespace
