/*
 * Exercises the catalog window helpers and the printer font code on real Qt widgets with no real
 * screen or printer output. A shared fixture clears the catalog, helper and printer font globals
 * on both sides of a test, so the cases can set those globals directly and run in any order. Two
 * tables of cases drive the key field combo box and the font dialog result; the printer tests add
 * a fixture that sends documents to a temporary directory. Painting is checked by drawing into an
 * image and reading single pixels back.
 */
#include "store/catalog.h"
#include "store/printerfont.h"
#include "store/windowhelpers.h"

#include "platform/events.h"
#include "platform/printer.h"
#include "support/modal.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QTemporaryDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QWidget>

#include <cstring>

namespace {

class WindowHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetCatalogState();
        resetWindowHelpersState();
        resetPrinterFontState();
    }
    void TearDown() override {
        resetCatalogState();
        resetWindowHelpersState();
        resetPrinterFontState();
        // The pointer belongs to the whole application, so a test that stops with the hourglass on
        // would pass it on to the next one.
        SetNormalPointer();
    }
};

struct ComboCase {
    const char* name;
    std::vector<int16_t> keyFields;
    int16_t keyField;
    int selected;  // -1: nothing selected
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const ComboCase& c, std::ostream* os) { *os << c.name; }

class KeyFieldComboTest : public WindowHelpersTest,
                          public ::testing::WithParamInterface<ComboCase> {};

TEST_P(KeyFieldComboTest, ListsKeyFieldsAndSelectsTheCurrentOne) {
    const ComboCase& c = GetParam();
    for (int16_t f : c.keyFields) {
        // Odd fields become key-and-sum fields and even ones plain key fields, so {2, 5, 20}
        // covers both options that must be listed.
        gFieldDef[f].Option = (f % 2) ? FIELD_KEYSUM : FIELD_KEY;
        gFieldDef[f].Name = "Name " + std::to_string(f);
        gFieldDef[f].Name.resize(kFieldNameLen, ' ');
    }
    gFieldDef[1].Option = FIELD_SUM;  // a sum field alone is no key field
    QComboBox combo;
    // The spy is attached before filling because a combo box that is not editable selects its
    // first item by itself when items arrive. That extra change would be counted here.
    QSignalSpy changes(&combo, &QComboBox::currentIndexChanged);
    FillKeyFieldCombo(combo, c.keyField);
    ASSERT_EQ(combo.count(), static_cast<int>(c.keyFields.size()));
    for (int i = 0; i < combo.count(); ++i) {
        EXPECT_EQ(combo.itemData(i).toInt(), c.keyFields[i]);
        EXPECT_EQ(combo.itemText(i).size(), kFieldNameLen);  // trailing blanks kept
    }
    EXPECT_EQ(combo.currentIndex(), c.selected);
    // The selection must move once, straight from -1 to the final index. For key field 5 in {2, 5,
    // 20} that is a single change to index 1, not one to 0 and another to 1.
    EXPECT_EQ(changes.count(), c.selected < 0 ? 0 : 1);
}

// Field 4 is not among the listed fields, so the third case expects a fall back to the first item.
// An empty list leaves nothing selected.
INSTANTIATE_TEST_SUITE_P(Combos, KeyFieldComboTest,
                         ::testing::Values(ComboCase{"NoKeyFields", {}, 0, -1},
                                           ComboCase{"CurrentKeyField", {2, 5, 20}, 5, 1},
                                           ComboCase{"CurrentNotAKey", {2, 5, 20}, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowHelpersTest, MainWindowSeamsReachTheInstalledHooks) {
    DisableCatalogCommands();  // without a main window: nothing happens
    EnableMainWindow(false);
    int disabled = 0;
    std::vector<bool> enabled;
    MainWindowHooks hooks;
    // The hooks hold references to locals of this test, so they have to be taken out again before
    // it returns.
    hooks.disableCatalogCommands = [&disabled] { ++disabled; };
    hooks.setEnabled = [&enabled](bool on) { enabled.push_back(on); };
    SetMainWindowHooks(hooks);
    DisableCatalogCommands();
    EnableMainWindow(false);
    EnableMainWindow(true);
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    // Installing an empty set hands back the one it replaces. The call after it must then do
    // nothing, which leaves the count at 1.
    const MainWindowHooks previous = SetMainWindowHooks({});
    EXPECT_TRUE(previous.disableCatalogCommands);
    DisableCatalogCommands();
    EXPECT_EQ(disabled, 1);
}

TEST_F(WindowHelpersTest, SunkenFrameStandsRoundTheControl) {
    QWidget window;
    window.resize(200, 100);
    QLineEdit box(&window);
    box.setGeometry(50, 30, 80, 20);
    QImage surface(200, 100, QImage::Format_RGB32);
    surface.fill(QColor(192, 192, 192));
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&surface);
        Draw3DFrame(painter, window, box);
    }
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255), grey = qRgb(192, 192, 192);
    // x1 = 47, x2 = 133, y1 = 29, y2 = 50.
    EXPECT_EQ(surface.pixel(90, 29), black);   // top
    // The box covers x 50 to 129 and y 30 to 49. The frame stands 3 pixels clear at the sides (50
    // - 3 = 47, 130 + 3 = 133), but directly against the box above (30 - 1 = 29) and below (30 +
    // 20 = 50).
    EXPECT_EQ(surface.pixel(47, 40), black);   // left
    EXPECT_EQ(surface.pixel(90, 50), white);   // bottom
    EXPECT_EQ(surface.pixel(133, 40), white);  // right
    // One pixel further out on each side the surface is untouched, so the frame is one pixel thick
    // outwards.
    EXPECT_EQ(surface.pixel(90, 28), grey);
    EXPECT_EQ(surface.pixel(46, 40), grey);
    EXPECT_EQ(surface.pixel(90, 51), grey);
    EXPECT_EQ(surface.pixel(134, 40), grey);
}

TEST_F(WindowHelpersTest, CenterFormPlacesTheWindowInTheMiddle) {
    QWidget window;
    window.resize(300, 120);
    CenterForm(window);
    const QRect screen = window.screen()->geometry();
    // One pixel of tolerance, because QRect::center() rounds to whole pixels and an even size has
    // no middle pixel.
    EXPECT_NEAR(window.frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(window.frameGeometry().center().y(), screen.center().y(), 1);
}

TEST_F(WindowHelpersTest, ReadOnlyBoxesKeepTextAndFocus) {
    QLineEdit line(QStringLiteral("kept"));
    QPlainTextEdit plain(QStringLiteral("kept"));
    SetReadOnly(line);
    SetReadOnly(plain);
    EXPECT_TRUE(line.isReadOnly());
    EXPECT_TRUE(plain.isReadOnly());
    EXPECT_EQ(line.text(), QStringLiteral("kept"));
    // A read-only box must still accept the focus, which sets it apart from a disabled one.
    EXPECT_NE(line.focusPolicy(), Qt::NoFocus);
}

TEST_F(WindowHelpersTest, PointerTogglesBetweenHourglassAndNormal) {
    SetHourglass();
    EXPECT_TRUE(IsHourglassPointer());
    SetNormalPointer();
    EXPECT_FALSE(IsHourglassPointer());
}

TEST_F(WindowHelpersTest, TabStopMovesTheSecondColumn) {
    QListWidget list;
    list.resize(300, 60);
    list.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    const int16_t stop[] = {120};
    SetListTabStops(list, stop);
    const int stopPx = TabStopPixels(list, 120);
    // A stop counts quarters of the average character width, so 120 stands for 30 characters. With
    // an average of 6 pixels that gives 180. Multiplying before dividing keeps the fraction from
    // being lost early.
    EXPECT_EQ(stopPx, 120 * QFontMetrics(list.font()).averageCharWidth() / 4);
    list.addItem(QStringLiteral("A\tB"));
    list.show();
    QImage shot = list.grab().toImage();
    // Ink of the second column starts at the stop, none between the columns.
    const int textLeft = list.visualItemRect(list.item(0)).left();
    // Tells whether a dark pixel lies in columns from up to, but not including, to. Rows 2 to 17
    // stay within the first item, and the grey limit of 100 leaves out the paler edges of smoothed
    // letters.
    auto inkIn = [&shot](int from, int to) {
        for (int x = from; x < to; ++x)
            for (int y = 2; y < 18; ++y)
                if (qGray(shot.pixel(x, y)) < 100) return true;
        return false;
    };
    const int aWidth = QFontMetrics(list.font()).horizontalAdvance(QStringLiteral("A"));
    // The margins of 8 pixels after the A and 2 before the stop allow for item padding and for
    // letter edges that spill over.
    EXPECT_FALSE(inkIn(textLeft + aWidth + 8, textLeft + stopPx - 2));
    EXPECT_TRUE(inkIn(textLeft + stopPx, textLeft + stopPx + aWidth + 8));
}

struct FontCase {
    const char* name;
    int32_t pointSize;
    int32_t weight;
    uint8_t italic;
    uint8_t underline;
    int32_t nameLength;
    bool taken;
    const char* fontName;
    bool bold;
};
void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

class PrinterFontTest : public WindowHelpersTest,
                        public ::testing::WithParamInterface<FontCase> {};

// A point size of 0 stands for a cancelled dialog: the old name and size stay, although the case
// also carries a name, bold, italic and underline.
TEST_P(PrinterFontTest, TakesTheDialogResult) {
    const FontCase& c = GetParam();
    gPrinterFontName = "Courier";
    gPrinterFontSize = 10;
    FontChoice choice;
    choice.PointSize = c.pointSize;
    choice.Font.Weight = c.weight;
    choice.Font.Italic = c.italic;
    choice.Font.Underline = c.underline;
    // Copies exactly the 16 letters without a terminating zero; the length is passed separately.
    // With a length of 6 only "DejaVu" is taken.
    std::memcpy(choice.Font.FaceName.data(), "DejaVu Sans Mono", 16);
    EXPECT_EQ(TakeFontChoice(choice, c.nameLength), c.taken);
    EXPECT_EQ(gPrinterFontName, c.fontName);
    EXPECT_EQ(gPrinterFontSize, c.taken ? c.pointSize : 10);
    // After a cancel the choice itself goes back to the size in use, from 0 to 10, ready for the
    // next time the dialog opens.
    EXPECT_EQ(choice.PointSize, c.taken ? c.pointSize : 10);
    EXPECT_EQ(gPrinterFontBold, c.bold);
    EXPECT_EQ(gPrinterFontItalic, c.taken && c.italic != 0);
    EXPECT_EQ(gPrinterFontUnderline, c.taken && c.underline != 0);
}

// Bold means a weight of exactly 700, so 800 does not count as bold.
INSTANTIATE_TEST_SUITE_P(
    Fonts, PrinterFontTest,
    ::testing::Values(FontCase{"Cancelled", 0, 700, 1, 1, 16, false, "Courier", false},
                      FontCase{"Bold", 12, 700, 0, 0, 16, true, "DejaVu Sans Mono", true},
                      FontCase{"HeavierIsNotBold", 12, 800, 1, 0, 16, true, "DejaVu Sans Mono",
                               false},
                      FontCase{"NameCutToLength", 9, 400, 0, 1, 6, true, "DejaVu", false}),
    [](const auto& info) { return std::string(info.param.name); });

class PrinterFontApplyTest : public WindowHelpersTest {
protected:
    void SetUp() override {
        // The base fixture goes first here and last in TearDown, so the printer is reset while the
        // rest of the state is still in place.
        WindowHelpersTest::SetUp();
        resetPrinterState();
        SetPrinterPdfDirectory(pdfDir_.path().toStdString());
    }
    void TearDown() override {
        resetPrinterState();
        WindowHelpersTest::TearDown();
    }
    // GoogleTest builds a new fixture object for each test, so each gets its own directory,
    // deleted after TearDown.
    QTemporaryDir pdfDir_;
};

TEST_F(PrinterFontApplyTest, WithoutAChosenFontThePrinterKeepsItsOwn) {
    ApplyPrinterFont();
    // Applying without a font must not open a document as a side effect.
    EXPECT_FALSE(PrinterDocumentOpen());
    EXPECT_EQ(PrinterFontName(), "");
}

TEST_F(PrinterFontApplyTest, ChosenFontGoesOnThePrinter) {
    gPrinterFontName = "DejaVu Serif";
    gPrinterFontSize = 14;
    ApplyPrinterFont();
    EXPECT_TRUE(PrinterDocumentOpen());
    EXPECT_EQ(PrinterFontName(), "DejaVu Serif");
    EXPECT_DOUBLE_EQ(PrinterFontSize(), 14.0);
    EXPECT_DOUBLE_EQ(PrinterCurrentY(), 0.0);  // the empty item does not move down a line
}

TEST_F(PrinterFontApplyTest, CancelledFontDialogChangesNothing) {
    gPrinterFontName = "DejaVu Serif";
    gPrinterFontSize = 11;
    // A stale size that differs from the current 11, so the check below shows that it was
    // replaced.
    gFontChoice.PointSize = 99;
    // Must be scheduled first, because ChoosePrinterFont blocks until the dialog closes.
    OnNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    ChoosePrinterFont(nullptr);
    EXPECT_EQ(gFontChoice.PointSize, 11);
    EXPECT_EQ(gPrinterFontName, "DejaVu Serif");
    EXPECT_FALSE(PrinterDocumentOpen());
}

}  // namespace
