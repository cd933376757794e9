/*
 * Drives the font and printer dialogs without a user. A callback handed to OnNextModal plays the
 * user's part: it checks that the modal widget is of the expected Qt class, then accepts or
 * rejects it. Control comes back from GetFont or PrintSetup once the dialog is closed, and the
 * test then checks the result and the values written through the reference arguments.
 */
#include "companion/dialogs.h"

#include "support/modal.h"

#include <gtest/gtest.h>

#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <cmath>
#include <cstring>

namespace {

std::string Face(const LogFontRecord& font) { return std::string(font.FaceName.data()); }

TEST(GetFont, ReturnsTheChosenFont) {
    QPrinter printer;
    LogFontRecord font;
    int32_t pointSize = 10;
    int32_t faceLength = -1;
    // Must be set before GetFont, which does not return until the callback has closed the dialog.
    OnNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        QFont chosen("DejaVu Sans", 14, QFont::Bold, true);
        chosen.setUnderline(true);
        dialog->setCurrentFont(chosen);
        dialog->accept();
    });
    EXPECT_EQ(GetFont(printer, nullptr, font, pointSize, faceLength), 14);
    EXPECT_EQ(pointSize, 14);
    EXPECT_EQ(Face(font), "DejaVu Sans");
    EXPECT_EQ(faceLength, 11);
    EXPECT_EQ(font.Weight, 700);
    EXPECT_EQ(font.Italic, 1);
    EXPECT_EQ(font.Underline, 1);
    EXPECT_EQ(font.StrikeOut, 0);
    // The height is the point size in printer pixels, made negative: at 600 dots per inch 14
    // points are 116.67, so -117.
    EXPECT_EQ(font.Height, -static_cast<int32_t>(std::nearbyint(14 * printer.resolution() / 72.0)));
}

TEST(GetFont, StartsFromTheGivenFontAndCancelGivesZero) {
    QPrinter printer;
    LogFontRecord font;
    std::strcpy(font.FaceName.data(), "DejaVu Serif");
    font.Weight = 400;
    const LogFontRecord before = font;
    int32_t pointSize = 9;
    int32_t faceLength = -1;
    QFont shown;
    OnNextModal([&shown](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->currentFont();
        dialog->reject();
    });
    EXPECT_EQ(GetFont(printer, nullptr, font, pointSize, faceLength), 0);
    // Cancelling zeroes the point size, but the font and the face length keep what the caller had
    // in them.
    EXPECT_EQ(pointSize, 0);
    EXPECT_EQ(faceLength, -1);
    EXPECT_EQ(Face(font), Face(before));
    EXPECT_EQ(shown.family(), "DejaVu Serif");
    EXPECT_EQ(shown.pointSize(), 9);
}

TEST(PrintSetup, ShowsThePrintDialogOnTheProgramsPrinter) {
    for (bool accept : {true, false}) {
        OnNextModal([accept](QWidget* modal) {
            auto* dialog = qobject_cast<QPrintDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            accept ? dialog->accept() : dialog->reject();
        });
        EXPECT_EQ(PrintSetup(nullptr), accept ? 1 : 0);
    }
}

} // namespace
