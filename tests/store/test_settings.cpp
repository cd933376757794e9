// Program directory, PYM.INI values, the last catalog and FENNIMOR.SET.
#include "support/scripted_msgbox.h"
#include "support/temp_dirs.h"

#include "platform/profile.h"
#include "platform/vbfile.h"
#include "store/catalog.h"
#include "store/fileopen.h"
#include "store/settings.h"

#include <QDir>
#include <QTemporaryDir>

#include <filesystem>
#include <optional>

namespace {

// Sets (or, with nullopt, removes) an environment variable for one scope.
class ScopedEnv {
public:
    // Keeps the name as a pointer, so it must outlive the object; the tests pass literals. The old
    // value is copied before the change because setenv or unsetenv may invalidate what getenv
    // returned.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) setenv(name, value->c_str(), 1); else unsetenv(name);
    }
    // A variable that was not set before is removed again rather than left empty, since the two
    // cases can mean different things to the code that reads it.
    ~ScopedEnv() {
        if (saved_) setenv(name_, saved_->c_str(), 1); else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// Turns a Linux path into the form a Windows program would have stored; the callers add the drive
// letter themselves.
std::string Backslashed(std::string path) {
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

// Points the global program directory, INI path and catalog directory at temporary ones, so no
// test here reads or writes real settings. The catalog directory starts as the program directory,
// which is what the failing lookups are expected to leave.
class SettingsTest : public TempDirsTest {
protected:
    void SetUp() override {
        TempDirsTest::SetUp();
        resetSettingsState();
        gAppDir = progDir;
        gIniFile = progFile("PYM.INI");
        gCatalogDir = progDir;
    }
    void TearDown() override {
        resetSettingsState();
        TempDirsTest::TearDown();
    }
    void setCurrentDb(const std::string& value) {
        // A failed assertion here ends only this helper, not the test that called it, but the test
        // is still marked as failed.
        ASSERT_TRUE(WriteProfileString(gIniFile, "Database", "CurrentDB", value));
    }
};

} // namespace

// Runs without the fixture, on the real directory of the test executable, so that directory must
// be writable for the test to pass. It finds the executable through /proc and therefore needs
// Linux.
TEST(InitPathsTest, ProgramDirectoryIsTheExecutablesWhenWritable) {
    // InitPaths overwrites this global, so it is kept and put back by hand at the end.
    const std::string savedCatalogDir = gCatalogDir;
    InitPaths();
    const std::string exeDir = std::filesystem::canonical("/proc/self/exe").parent_path();
    EXPECT_EQ(gAppDir, exeDir);
    EXPECT_EQ(gIniFile, exeDir + "/PYM.INI");
    EXPECT_EQ(gCatalogDir, exeDir);
    EXPECT_EQ(gMacroLetterMap[25], 28);  // the macro keys are set up too
    resetSettingsState();
    gCatalogDir = savedCatalogDir;
}

// Covers the choice of program directory through ProgramDirectoryFor, whose second argument says
// whether the given directory is writable. Each block sets its own environment, which is restored
// when the block ends.
TEST(InitPathsTest, ReadOnlyProgramDirectoryFallsBackToTheUserDataDirectory) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::string root = home.path().toStdString();
    {
        ScopedEnv xdg("XDG_DATA_HOME", root + "/data");
        EXPECT_EQ(ProgramDirectoryFor("/opt/pym", false), root + "/data/pym");
        // The fallback directory is created by the call, not merely named.
        EXPECT_TRUE(std::filesystem::is_directory(root + "/data/pym"));
        // A writable directory wins even though XDG_DATA_HOME is set.
        EXPECT_EQ(ProgramDirectoryFor("/opt/pym", true), "/opt/pym");
    }
    {
        // Without XDG_DATA_HOME the path is built from HOME as .local/share, so HOME is redirected
        // into the temporary directory as well.
        ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
        ScopedEnv homeEnv("HOME", root);
        EXPECT_EQ(ProgramDirectoryFor("/opt/pym", false), root + "/.local/share/pym");
    }
    {
        // A per-user directory that cannot be made: the program keeps its own directory.
        WriteFileBytes(root + "/file", "x");
        // A regular file stands where the parent directory should be, so creating pym below it
        // must fail.
        ScopedEnv xdg("XDG_DATA_HOME", root + "/file");
        EXPECT_EQ(ProgramDirectoryFor("/opt/pym", false), "/opt/pym");
    }
}

// Both kinds of slash count, even mixed in one path, and a path that ends in a separator has an
// empty name part.
TEST(FileNamePartTest, TextAfterTheLastSeparator) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\CATS\\COINS", "COINS"}, {"/home/u/cats/COINS", "COINS"}, {"COINS", "COINS"},
        {"C:\\DIR/MIXED\\NAME", "NAME"}, {"/ends/with/", ""}, {"", ""},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(FileNamePart(path), expected) << path;
}

// ---- The last catalog -------------------------------------------------------------

struct LastCatalogCase {
    // Also becomes the test's name, so it must be unique and use only characters that GoogleTest
    // allows in names.
    const char* label;
    std::string currentDb;     // "<cats>" stands for the catalog directory
    std::string datFile;       // created before the call, "" for none
    std::string name;          // expected result
    std::string catalogDir;    // expected gCatalogDir ("<prog>" or "<cats>")
};

// GoogleTest finds this by argument type and prints the label instead of the raw bytes of the
// struct.
void PrintTo(const LastCatalogCase& c, std::ostream* out) { *out << c.label; }

// Runs one lookup per row of the table below: store a CurrentDB value, maybe create a data file,
// then compare the name returned and the catalog directory chosen.
class LastCatalogTest : public SettingsTest,
                        public ::testing::WithParamInterface<LastCatalogCase> {
protected:
    // Replaces the first occurrence of each token with the real directory, which is known only at
    // run time. With windows set, that directory gets a C: prefix and backslashes; a text without
    // tokens, such as the bare COINS, is returned unchanged.
    std::string expand(std::string text, bool windows) const {
        for (const auto& [token, dir] : {std::pair{std::string("<cats>"), catDir},
                                         std::pair{std::string("<prog>"), progDir}}) {
            if (auto at = text.find(token); at != std::string::npos) {
                text.replace(at, token.size(), windows ? "C:" + Backslashed(dir) : dir);
            }
        }
        return text;
    }
};

TEST_P(LastCatalogTest, NameAndCatalogDirectory) {
    const LastCatalogCase& c = GetParam();
    // Decided from the unexpanded text: a backslash in the table row marks a Windows-style path.
    const bool windows = c.currentDb.find('\\') != std::string::npos;
    if (!c.datFile.empty()) {
        // The file to create always uses the real Linux path, even when CurrentDB is written in
        // Windows form.
        const std::filesystem::path dat = expand(c.datFile, false);
        // Needed for the long-path row, whose directory of 100 letters does not exist yet.
        std::filesystem::create_directories(dat.parent_path());
        WriteFileBytes(dat, "data");
    }
    setCurrentDb(expand(c.currentDb, windows));
    EXPECT_EQ(GetLastCatalog(), c.name);
    EXPECT_EQ(gCatalogDir, expand(c.catalogDir, false));
}

// A value counts only if its data file is found. Several rows put COINS.DAT where a wrong lookup
// would pick it up: a bare name must not be searched for in the catalog directory, a pattern must
// not match, and an empty value must not open anything. In the rows that find no catalog, the
// expected directory is the program directory.
INSTANTIATE_TEST_SUITE_P(
    CurrentDb, LastCatalogTest,
    ::testing::Values(
        LastCatalogCase{"LinuxPath", "<cats>/COINS", "<cats>/COINS.DAT", "COINS", "<cats>"},
        LastCatalogCase{"WindowsPath", "<cats>\\COINS", "<cats>/COINS.DAT", "COINS", "<cats>"},
        LastCatalogCase{"FileNameCaseIgnored", "<cats>\\COINS", "<cats>/coins.dat", "COINS",
                        "<cats>"},
        LastCatalogCase{"BareNameInProgramDirectory", "COINS", "<prog>/COINS.DAT", "COINS",
                        "<prog>"},
        LastCatalogCase{"BareNameElsewhere", "COINS", "<cats>/COINS.DAT", "", "<prog>"},
        LastCatalogCase{"VanishedCatalog", "<cats>/GONE", "<cats>/COINS.DAT", "", "<prog>"},
        LastCatalogCase{"VanishedWindowsPath", "<cats>\\GONE", "", "", "<prog>"},
        LastCatalogCase{"Pattern", "<cats>/*", "<cats>/COINS.DAT", "", "<prog>"},
        LastCatalogCase{"PathLongerThan97", "<cats>/" + std::string(100, 'd') + "/COINS",
                        "<cats>/" + std::string(100, 'd') + "/COINS.DAT", "COINS",
                        "<cats>/" + std::string(100, 'd')},
        LastCatalogCase{"Empty", "", "<prog>/COINS.DAT", "", "<prog>"}),
    [](const auto& info) { return std::string(info.param.label); });

// The fixture sets the INI path but does not create the file, so this reads from a file that does
// not exist.
TEST_F(SettingsTest, MissingIniGivesNoLastCatalog) {
    EXPECT_EQ(GetLastCatalog(), "");
    EXPECT_EQ(gCatalogDir, progDir);
}

TEST_F(SettingsTest, OpenLastCatalogOpensAndReadsSettings) {
    // The catalog is written with its own directory current, because WriteCatSettings is given
    // only the bare name.
    gCatalogDir = catDir;
    FieldDefs defs;
    CatHeader header;
    header.Length[0] = 10;
    header.RecLen = ComputeRecLen(header);
    WriteCatalogDefinition(catFile("COINS"), defs, header);
    CatSettings stored;
    stored.PageLength = 44;
    WriteCatSettings("COINS", stored);
    // Moves the directory away and clears the settings, so that OpenLastCatalog has to restore
    // both from CurrentDB and the files.
    gCatalogDir = progDir;
    gCatSettings = CatSettings{};
    setCurrentDb(Backslashed("C:" + catFile("COINS")));

    OpenLastCatalog();
    EXPECT_EQ(gCurCatalog, "COINS");
    EXPECT_GT(gDatFile, 0);
    EXPECT_EQ(gCatalogDir, catDir);
    EXPECT_EQ(gCatSettings.PageLength, 44);
    // The file was opened through a global handle, so it is closed before the state is reset.
    CloseCatalogFile(gDatFile);
    resetCatalogState();
}

TEST_F(SettingsTest, OpenLastCatalogWithoutCatalogLeavesNoneOpen) {
    // A name left from before shows that a failed open clears it rather than keeping it.
    gCurCatalog = "OLD";
    setCurrentDb(catFile("GONE"));
    OpenLastCatalog();
    EXPECT_EQ(gCurCatalog, "");
    EXPECT_EQ(gDatFile, 0);
}

// ---- Report destination and search mode -----------------------------------------

TEST_F(SettingsTest, DefaultsWhenMissing) {
    // Destination 0 and mode 1 are the defaults, both without an INI file and with one that lacks
    // the two sections.
    EXPECT_EQ(GetReportDest(), 0);
    EXPECT_EQ(GetSearchMode(), 1);
    WriteFileBytes(gIniFile, "[Database]\r\nCurrentDB=X\r\n");
    EXPECT_EQ(GetReportDest(), 0);
    EXPECT_EQ(GetSearchMode(), 1);
}

TEST_F(SettingsTest, StoredValuesReadBack) {
    struct Case {
        std::string reportDest, searchMode;
        int16_t dest, mode;
    };
    // Blanks around a digit are accepted. Values out of range, negative, not numeric or empty fall
    // back to 0 for the destination and 1 for the mode.
    const Case cases[] = {
        {"3", "0", 3, 0}, {"4", "1", 4, 1}, {" 2 ", "0 ", 2, 0},
        // Damaged values read as the defaults.
        {"9", "7", 0, 1}, {"-1", "x", 0, 1}, {"", "", 0, 1},
    };
    for (const Case& c : cases) {
        // Rewrites the whole INI file for each case, so nothing carries over from the case before.
        WriteFileBytes(gIniFile, "[Reports]\r\nReportDest=" + c.reportDest +
                                     "\r\n[Search]\r\nSearchMode=" + c.searchMode + "\r\n");
        EXPECT_EQ(GetReportDest(), c.dest) << "ReportDest=" << c.reportDest;
        EXPECT_EQ(GetSearchMode(), c.mode) << "SearchMode=" << c.searchMode;
    }
}

TEST_F(SettingsTest, SavedValuesAreWrittenAsDigits) {
    SaveReportDest(4);
    SaveSearchMode(0);
    // The raw text is read with "?" as the fallback, which tells a missing key apart from a stored
    // value.
    EXPECT_EQ(GetProfileString(gIniFile, "Reports", "ReportDest", "?"), "4");
    EXPECT_EQ(GetProfileString(gIniFile, "Search", "SearchMode", "?"), "0");
    EXPECT_EQ(GetReportDest(), 4);
    EXPECT_EQ(GetSearchMode(), 0);
    // Saving one value again replaces it and leaves the value in the other section alone.
    SaveReportDest(1);
    EXPECT_EQ(GetReportDest(), 1);
    EXPECT_EQ(GetSearchMode(), 0);
}

// ---- FENNIMOR.SET -----------------------------------------------------------------

namespace {

// Fills with bytes from 0xA0 to 0xD1, repeating every 50. None is NUL or a blank, so overwritten
// or padded bytes stand out in a comparison.
std::string Patterned(size_t length) {
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(0xA0 + i % 50);
    return bytes;
}

} // namespace

// The text takes bytes 42 to 81, the shared value 82 and 83, and the security code 84 and 85, both
// numbers low byte first. Bytes 0 to 41 and 86 to 99 must survive a save unchanged.
TEST_F(SettingsTest, AppSettingsRoundTripTouchesOnlyBytes42To85) {
    std::string file = Patterned(100);
    // Kept byte for byte: no code-page conversion, no trimming, NUL bytes included.
    const std::string text = std::string("Shared text \xE9 ", 14) + std::string(3, '\0') +
                             "of forty bytes........ ";
    ASSERT_EQ(text.size(), 40u);
    file.replace(42, 40, text);
    file.replace(82, 4, std::string("\x34\x12\xC8\x02", 4));  // 0x1234, 712
    WriteFileBytes(AppSettingsPath(), file);

    LoadAppSettings();
    EXPECT_EQ(gAppSettings.SharedText, text);
    EXPECT_EQ(gAppSettings.SharedValue, 0x1234);
    EXPECT_EQ(gAppSettings.SecurityCode, 712);

    gAppSettings.SharedValue = -2;
    gAppSettings.SecurityCode = 300;
    ASSERT_TRUE(SaveAppSettings());
    std::string expected = file;
    // -2 is stored as FE FF, and 300 = 0x012C as 2C 01.
    expected.replace(82, 4, std::string("\xFE\xFF\x2C\x01", 4));
    EXPECT_EQ(ReadFileBytes(AppSettingsPath()), expected);
}

TEST_F(SettingsTest, MissingOrShortAppSettingsGiveFullAccessAndStayUntouched) {
    // No file, 3 bytes, and 85 bytes, which is one short of the 86 needed to reach the end of the
    // security code.
    const std::optional<std::string> files[] = {std::nullopt, std::string("abc"),
                                                Patterned(85)};
    for (const auto& file : files) {
        std::filesystem::remove(AppSettingsPath());
        if (file) WriteFileBytes(AppSettingsPath(), *file);
        // Old values are planted so that the defaults must come from the load. A short file is not
        // read in part: the text becomes 40 blanks, the value 0 and the code 712.
        gAppSettings.SharedText = "junk";
        gAppSettings.SharedValue = 5;
        gAppSettings.SecurityCode = 1;
        LoadAppSettings();
        EXPECT_EQ(gAppSettings.SharedText, std::string(40, ' '));
        EXPECT_EQ(gAppSettings.SharedValue, 0);
        EXPECT_EQ(gAppSettings.SecurityCode, 712);
        if (file) {
            // Loading must neither repair a short file nor create a missing one.
            EXPECT_EQ(ReadFileBytes(AppSettingsPath()), *file);
        } else {
            EXPECT_FALSE(std::filesystem::exists(AppSettingsPath()));
        }
    }
}

TEST_F(SettingsTest, SaveCreatesMissingFile) {
    gAppSettings.SharedText = "short";  // held shorter than 40: padded with blanks
    gAppSettings.SecurityCode = 7;
    ASSERT_TRUE(SaveAppSettings());
    // A new file gets 42 NUL bytes in front of the text, then value 0 and code 7, ending at byte
    // 85.
    const std::string expected = std::string(42, '\0') + "short" + std::string(35, ' ') +
                                 std::string("\0\0\x07\0", 4);
    EXPECT_EQ(ReadFileBytes(AppSettingsPath()), expected);
    // Clears the settings in memory so that the 7 is read back from the file.
    gAppSettings = AppSettings{};
    LoadAppSettings();
    EXPECT_EQ(gAppSettings.SecurityCode, 7);
}

// A directory with the file's name is treated like a missing file on loading, which gives the
// defaults. Saving reports failure and leaves the directory in place.
TEST_F(SettingsTest, DirectoryInPlaceOfAppSettingsIsNoFile) {
    ScriptedMsgBox boxes;
    ASSERT_TRUE(std::filesystem::create_directory(AppSettingsPath()));
    gAppSettings.SecurityCode = 300;
    LoadAppSettings();
    EXPECT_EQ(gAppSettings.SecurityCode, 712);
    gAppSettings.SecurityCode = 300;
    EXPECT_FALSE(SaveAppSettings());
    EXPECT_TRUE(std::filesystem::is_directory(AppSettingsPath()));
}
