/*
 * Checks how paths are resolved, joined, split and matched against wildcards. ResolvePath is
 * tested on real files and needs a case-sensitive file system, while the other helpers are given
 * plain strings that need not exist on disk. Ignoring case is a shared rule of resolving and
 * matching, but resolving prefers an exact name.
 */
#include "platform/paths.h"
#include "support/temp_dirs.h"

#include <sys/stat.h>

namespace {

class ResolvePathTest : public TempDirsTest {
protected:
    void SetUp() override {
        TempDirsTest::SetUp();
        ASSERT_EQ(::mkdir(catFile("Sub").c_str(), 0755), 0);
        WriteFileBytes(catFile("Sub/coins.dat"), "1");
        // This name and the next differ only in case, so a lookup has two candidates to choose
        // from.
        WriteFileBytes(catFile("Sub/Both.dat"), "2");
        WriteFileBytes(catFile("Sub/BOTH.DAT"), "3");
    }
};

TEST_F(ResolvePathTest, FindsEachComponentWithoutRegardToCase) {
    EXPECT_EQ(ResolvePath(catFile("SUB/COINS.DAT")), catFile("Sub/coins.dat"));
    EXPECT_EQ(ResolvePath(catFile("sub/Coins.Dat")), catFile("Sub/coins.dat"));
    EXPECT_EQ(ResolvePath(catFile("SUB")), catFile("Sub"));
}

TEST_F(ResolvePathTest, ExactMatchWins) {
    EXPECT_EQ(ResolvePath(catFile("Sub/BOTH.DAT")), catFile("Sub/BOTH.DAT"));
    EXPECT_EQ(ResolvePath(catFile("Sub/Both.dat")), catFile("Sub/Both.dat"));
    // The rule holds for each component: SUB has no exact match and becomes Sub, then BOTH.DAT is
    // taken as it stands although Both.dat fits too.
    EXPECT_EQ(ResolvePath(catFile("SUB/BOTH.DAT")), catFile("Sub/BOTH.DAT"));
}

TEST_F(ResolvePathTest, MissingComponentsKeepTheGivenNames) {
    // The existing directory is still corrected, so a new file would land in Sub under the name
    // given.
    EXPECT_EQ(ResolvePath(catFile("SUB/NEW.DAT")), catFile("Sub/NEW.DAT"));
    EXPECT_EQ(ResolvePath(catFile("NEWDIR/COINS.DAT")), catFile("NEWDIR/COINS.DAT"));
    EXPECT_EQ(ResolvePath(""), "");
}

struct JoinCase {
    const char* dir;
    const char* name;
    const char* joined;
};

TEST(Paths, JoinAndSplit) {
    // A trailing slash is not doubled, and an empty directory or a bare drive letter stands for
    // the root.
    const JoinCase joins[] = {
        {"/cats", "COINS.DAT", "/cats/COINS.DAT"},
        {"/cats/", "COINS.DAT", "/cats/COINS.DAT"},
        {"", "COINS.DAT", "/COINS.DAT"},
        {"C:", "COINS.DAT", "/COINS.DAT"},
    };
    for (const JoinCase& c : joins) EXPECT_EQ(JoinPath(c.dir, c.name), c.joined) << c.dir;

    EXPECT_EQ(PathDirectory("/a/b/NAME.DAT"), "/a/b");
    // The root gives an empty directory, which JoinPath turns back into "/NAME.DAT".
    EXPECT_EQ(PathDirectory("/NAME.DAT"), "");
    EXPECT_EQ(PathFileName("/a/b/NAME.DAT"), "NAME.DAT");
    EXPECT_EQ(PathFileName("NAME.DAT"), "NAME.DAT");
    // The dot in the directory b.c must not be taken for the start of an extension. PathExtension
    // includes its dot, so base name plus extension give the file name again.
    EXPECT_EQ(PathBaseName("/a/b.c/NAME.DAT"), "NAME");
    EXPECT_EQ(PathExtension("/a/b.c/NAME.DAT"), ".DAT");
    EXPECT_EQ(PathExtension("/a/b.c/NAME"), "");
    EXPECT_EQ(PathBaseName("/a/b.c/NAME"), "NAME");
}

struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};

class PatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternTest, Matches) {
    EXPECT_EQ(MatchesPattern(GetParam().name, GetParam().pattern), GetParam().matches);
}

// Notable rows: "*.*" accepts a name without a dot, an empty pattern does not match "x", and
// accented ANSI letters match across case (E9 with C9). In "a*c*" the first star takes "b" and the
// last one nothing.
INSTANTIATE_TEST_SUITE_P(
    Wildcards, PatternTest,
    ::testing::Values(PatternCase{"coins.dat", "*.DAT", true}, PatternCase{"COINS.DAT", "*.dat", true},
                      PatternCase{"coins.set", "*.DAT", false}, PatternCase{"A.DAT", "?.DAT", true},
                      PatternCase{"AB.DAT", "?.DAT", false}, PatternCase{"COINSXX01.WDX", "COINSXX*.WDX", true},
                      PatternCase{"README", "*.*", true}, PatternCase{"a.b.c", "*.c", true},
                      PatternCase{"\xE9t\xE9.DAT", "\xC9T\xC9.*", true}, PatternCase{"", "*", true},
                      PatternCase{"x", "", false}, PatternCase{"abc", "a*c*", true}));

TEST(Paths, HasWildcards) {
    EXPECT_TRUE(HasWildcards("*.DAT"));
    EXPECT_TRUE(HasWildcards("A?.DAT"));
    EXPECT_FALSE(HasWildcards("/a/COINS.DAT"));
}

} // namespace
