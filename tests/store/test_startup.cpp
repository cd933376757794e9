// Start-up pieces: the macro key maps, the text metrics and the single-instance title test.
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

#include <algorithm>
#include <cstdlib>
#include <optional>

TEST(MacroKeyMapsTest, AltKeysGiveTheirMacros) {
    InitMacroKeyMaps();
    const std::pair<char, int16_t> cases[] = {
        {'1', 0}, {'9', 8}, {'0', 9}, {'A', 10}, {'D', 13}, {'G', 14}, {'N', 20},
        {'P', 21}, {'Q', 22}, {'S', 23}, {'T', 24}, {'W', 25}, {'Z', 28}, {'z', 28},
        {'E', -1}, {'F', -1}, {'H', -1}, {'O', -1}, {'R', -1}, {'U', -1}, {'V', -1},
        {'r', -1}, {'#', -1},
    };
    for (const auto& [key, macro] : cases) EXPECT_EQ(MacroForAltKey(key), macro) << key;

    // Every macro but 29 has exactly one key.
    std::vector<int16_t> all(gMacroDigitMap.begin(), gMacroDigitMap.end());
    all.insert(all.end(), gMacroLetterMap.begin(), gMacroLetterMap.end());
    std::erase(all, kNoMacro);
    std::sort(all.begin(), all.end());
    std::vector<int16_t> expected(29);
    for (int16_t i = 0; i < 29; ++i) expected[i] = i;
    EXPECT_EQ(all, expected);
}

TEST(TextMetricsTest, MainWindowFontInTwips) {
    const QFont font = MainWindowFont();
    EXPECT_TRUE(QFontInfo(font).bold());
    EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans");
    InitTextMetrics();
    // DejaVu Sans Bold at 8.25 pt on a 96 dpi screen: 6 px average, 13 px high.
    EXPECT_EQ(gCharUnit, 6 * 15);
    EXPECT_EQ(gLineUnit, 13 * 15);
    EXPECT_EQ(gLinePitch, 17 * 15);
    EXPECT_GT(gMaxCharPx, 6);
    // The widest character the program shows, not the widest glyph of the font: a field
    // line (a 14-character name and a 35-character box) must fit the 634-pixel window.
    EXPECT_LE(49 * gMaxCharPx, 634);
    EXPECT_EQ(gMaxCharWidth, gMaxCharPx * 15);
    EXPECT_GT(gDlgBaseUnitX, 0);
    resetSettingsState();
}

TEST(SingleInstanceTest, TitleMustContinueAfterTheProductName) {
    struct Case {
        std::string title;
        bool matches;
    };
    const Case cases[] = {
        {"Quillery", false},            // exactly the name: not the main window
        {"qUILLERY - X", true},         // any case, continuing after the name
        {"QUILLERY for Linux 1.0", true},
        {"Quill", false},
        {"", false},
        {"The Quillery - COINS", false},
        {"Quillery\xE9", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TitleMatches(c.title, kProductTitle), c.matches) << c.title;
    }
    // Windows-1252 letters compare without regard to case too.
    EXPECT_TRUE(TitleMatches("\xC9" "COLE - 1", "\xE9" "cole"));
}

TEST(SingleInstanceTest, NoDisplayFindsNoWindow) {
    std::optional<std::string> saved;
    if (const char* display = std::getenv("DISPLAY")) saved = display;
    for (const char* display : {static_cast<const char*>(nullptr), "", ":4711"}) {
        if (display) setenv("DISPLAY", display, 1); else unsetenv("DISPLAY");
        EXPECT_EQ(FindWindowByTitle(kProductTitle), 0u);
        EXPECT_EQ(GetWindowTitle(1), "");
    }
    if (saved) setenv("DISPLAY", saved->c_str(), 1); else unsetenv("DISPLAY");
}
