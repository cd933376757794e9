// The main window's field lines, marks, speed-search items, entry display and keys.
#include "ui_support.h"

#include "mainwin/frmPYMMain.h"
#include "mainwin/mainstate.h"
#include "platform/codepage.h"
#include "platform/statusbar.h"
#include "store/settings.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Converts twips to the nearest pixel at 15 twips per pixel (96 dpi): 480 gives 32, and 40 gives 3
// because 2.67 is rounded.
int Px(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

class MainWindowDisplay : public ::testing::Test {
protected:
    // The catalog is defined first, since the lines are laid out from its fields. Each test calls
    // this before it touches a field line.
    void layout(const std::vector<TestField>& fields) {
        DefineCatalog(fields);
        window.CreateFieldLines();
        window.LayoutFields();
    }
    std::vector<int> visibleLines() const {
        std::vector<int> lines;
        for (int i = 0; i < window.FieldLineCount(); ++i) {
            // Asks isHidden() because isVisible() is false for every child as long as the window
            // itself has not been shown, and several tests never show it.
            if (!window.txtFieldData(i)->isHidden()) lines.push_back(i);
        }
        return lines;
    }

    // Members are built in this order and destroyed in reverse, so the session exists for the
    // whole life of the window.
    UiSession session;
    frmPYMMain window;
};

TEST_F(MainWindowDisplay, LinesKeepTheirPlacesAndTabInLineOrder) {
    layout({{0, 10}, {5, 10}, {19, 10}});
    EXPECT_EQ(visibleLines(), (std::vector<int>{0, 5, 19}));
    const int top0 = window.txtFieldData(0)->y();
    // The 3 extra pixels between boxes leave room for the frame drawn round each one.
    const int pitch = window.txtFieldData(0)->height() + 3;
    EXPECT_EQ(top0, Px(480));
    for (int i : {5, 19}) {
        EXPECT_EQ(window.txtFieldData(i)->y(), top0 + i * pitch) << i;
        EXPECT_EQ(window.lblFieldName(i)->y(), top0 + i * pitch) << i;
        EXPECT_EQ(window.txtFieldData(i)->x(), window.txtFieldData(0)->x());
    }
    EXPECT_EQ(window.txtFieldData(0)->x(),
              window.lblFieldName(0)->x() + window.lblFieldName(0)->width() + 3);

    window.show();
    window.activateWindow();
    // Keyboard focus moves only in an active window, so the Tab checks would mean nothing without
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.txtFieldData(0)->setFocus();
    QTest::keyClick(window.txtFieldData(0), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window.txtFieldData(5));
    QTest::keyClick(window.txtFieldData(5), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), window.txtFieldData(19));
    // The current line follows the focus, also when Tab moves it.
    EXPECT_EQ(window.iCurLine, 19);
}

TEST_F(MainWindowDisplay, TwentyLinesFitAboveThePictureBoxes) {
    std::vector<TestField> fields;
    for (int i = 0; i < 20; ++i) fields.push_back({i, 10});
    layout(fields);
    QLineEdit* box0 = window.txtFieldData(0);
    EXPECT_EQ(box0->height(), QFontMetrics(box0->font()).height());
    QLineEdit* box19 = window.txtFieldData(19);
    EXPECT_LE(box19->y() + box19->height(), window.ui.Image1->y());
}

// The box stops growing at 35 characters, but the limit on typing is the field length. Of 70 typed
// characters 64 stay, and the text scrolls inside the box. A field of 8 gets a box of 8.
TEST_F(MainWindowDisplay, LongFieldGetsThirtyFiveCharacterBoxThatTakesAllCharacters) {
    layout({{2, 64}, {3, 8}});
    EXPECT_EQ(window.txtFieldData(2)->width(), Px(35 * gMaxCharWidth));
    EXPECT_EQ(window.txtFieldData(3)->width(), Px(8 * gMaxCharWidth));
    window.txtFieldData(2)->setFocus();
    QTest::keyClicks(window.txtFieldData(2), QString(70, 'x'));
    EXPECT_EQ(window.txtFieldData(2)->text().size(), 64);
    EXPECT_EQ(window.lblFieldName(2)->text(), QStringLiteral("Field 2       "));
}

TEST_F(MainWindowDisplay, FirstThreeKeyFieldsGetSpeedItemsAndMarks) {
    layout({{1, 5, FIELD_KEY, "Title"}, {2, 5, FIELD_SUM, "Price"}, {4, 5, FIELD_KEYSUM, "Year"},
            {6, 5, FIELD_KEY, "Author"}, {9, 5, FIELD_KEY, "Shelf"}});
    EXPECT_EQ(window.SpeedField, (std::array<int16_t, 3>{1, 4, 6}));
    const std::array<QAction*, 3> items{window.ui.mnuVSpeed1, window.ui.mnuVSpeed2, window.ui.mnuVSpeed3};
    const QString names[] = {"Title", "Year", "Author"};
    for (size_t s = 0; s < 3; ++s) {
        EXPECT_TRUE(items[s]->isVisible()) << s;
        // The caption carries the name padded with blanks to 14 characters, as field names are
        // stored.
        EXPECT_EQ(items[s]->text(), "Search for " + names[s].leftJustified(14));
    }
    struct Marks { int line; bool key; bool sum; };
    for (const Marks m : {Marks{1, true, false}, Marks{2, false, true}, Marks{4, true, true},
                          Marks{9, true, false}, Marks{0, false, false}}) {
        EXPECT_EQ(window.KeyMark[m.line].Shown, m.key) << m.line;
        EXPECT_EQ(window.SumMark[m.line].Shown, m.sum) << m.line;
    }
    const QLineEdit* box = window.txtFieldData(4);
    EXPECT_EQ(window.KeyMark[4].X, Px(40));
    EXPECT_EQ(window.KeyMark[4].Y, window.lblFieldName(4)->y());
    // The sum mark stands 80 twips, about 5 pixels, to the right of the box. The box edge is
    // turned into twips before the sum is rounded: an edge at 200 gives 3080 / 15, so 205.
    EXPECT_EQ(window.SumMark[4].X, Px((box->x() + box->width()) * 15 + 80));
    EXPECT_EQ(window.SumMark[4].Y, window.lblFieldName(4)->y());

    window.HideSpeedSearch();
    EXPECT_FALSE(window.ui.mnuVSpeed1->isVisible());
    // The value for an unused slot is -1, because 0 is a valid line.
    EXPECT_EQ(window.SpeedField, (std::array<int16_t, 3>{-1, -1, -1}));
}

TEST_F(MainWindowDisplay, MarksArePaintedBesideTheirLines) {
    layout({{3, 10, FIELD_KEYSUM}});
    window.show();
    const QImage shot = window.ui.centralwidget->grab().toImage();
    // Converted to the format of the screen shot so that the two images can be compared pixel by
    // pixel.
    const QImage key = window.ui.picKey->pixmap().toImage().convertToFormat(shot.format());
    const BitmapMark mark = window.KeyMark[3];
    // The mark's position is relative to the central widget, which is why that widget is grabbed
    // and not the whole window.
    EXPECT_EQ(shot.copy(mark.X, mark.Y, 16, 16), key);
    // The sunken frame: black above the box, white below it.
    const QLineEdit* box = window.txtFieldData(3);
    // These pixels lie just outside the box, in its first free row above and below.
    EXPECT_EQ(shot.pixelColor(box->x() + 2, box->y() - 1), QColor(0, 0, 0));
    EXPECT_EQ(shot.pixelColor(box->x() + 2, box->y() + box->height()), QColor(255, 255, 255));
}

struct StatusCase {
    const char* name;
    float status;
    float memoNo;
    const char* panel;
};

class DeletedPanel : public MainWindowDisplay, public ::testing::WithParamInterface<StatusCase> {};

// The panel has room for one text, and a memo wins over the deleted state: a deleted entry with
// memo 3 shows SEE MEMO.
TEST_P(DeletedPanel, ShowsMemoBeforeDeleted) {
    layout({{0, 10}});
    Entry e;
    e.Status = GetParam().status;
    e.MemoNo = GetParam().memoNo;
    e.Fields[0] = "  Lead     ";
    window.ShowEntry(e);
    EXPECT_EQ(window.PanelText("Deleted").toStdString(), GetParam().panel);
    // Padding at the end is dropped for display, but leading blanks belong to the text and stay.
    EXPECT_EQ(window.txtFieldData(0)->text(), QStringLiteral("  Lead"));
}

INSTANTIATE_TEST_SUITE_P(Entries, DeletedPanel,
                         ::testing::Values(StatusCase{"DeletedWithMemo", ENTRY_DELETED, 3, "SEE MEMO"},
                                           StatusCase{"Deleted", ENTRY_DELETED, 0, "DELETED"},
                                           StatusCase{"ActiveWithMemo", ENTRY_ACTIVE, 1, "SEE MEMO"},
                                           StatusCase{"Active", ENTRY_ACTIVE, 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowDisplay, ShowEntryEnablesSoundAndPictureCommandsFromLine20) {
    layout({{0, 10}, {20, 30}});
    Entry e;
    e.Fields[20] = "BELL.WAV";
    window.ShowEntry(e);
    EXPECT_TRUE(window.ui.mnuVPlayWav->isEnabled());
    EXPECT_FALSE(window.ui.mnuVShowBMP->isEnabled());
    EXPECT_EQ(window.ui.Image2->pixmap().toImage(), window.ui.Image4->pixmap().toImage());

    // A picture that is not there: the command stays on, the thumbnail goes blank.
    e.Fields[20] = "BELL.WAV NOPE.BMP";
    window.ShowEntry(e);
    EXPECT_TRUE(window.ui.mnuVShowBMP->isEnabled());
    // The session records the message text, so the failed load can be checked without a box
    // waiting for a click.
    EXPECT_EQ(session.messages, (std::vector<std::string>{"Error Loading Picture: NOPE.BMP"}));
    EXPECT_EQ(window.ui.Image1->pixmap().toImage(), window.ui.Image3->pixmap().toImage());

    // With the thumbnail off nothing is loaded, but the command is still enabled.
    session.messages.clear();
    // Hiding Image1 is what switches the thumbnail off. No message appears although NOPE.BMP is
    // still missing, which shows that no load was tried.
    window.ui.Image1->hide();
    window.ShowEntry(e);
    EXPECT_TRUE(window.ui.mnuVShowBMP->isEnabled());
    EXPECT_TRUE(session.messages.empty());
}

// Only fields defined in the catalog are written to the entry. "ab" is filled up to its length of
// 6 with four blanks, while field 3 has no definition and keeps its old value.
TEST_F(MainWindowDisplay, GetScreenFieldsPadsUsedFieldsAndLeavesOthers) {
    layout({{0, 6}, {20, 8}});
    window.txtFieldData(0)->setText("ab");
    window.txtFieldData(20)->setText("LONGNAME.WAV PIC.BMP");
    Entry e;
    e.Fields[3] = "kept";
    window.GetScreenFields(e);
    EXPECT_EQ(e.Fields[0], "ab    ");
    EXPECT_EQ(e.Fields[20], "LONGNAME");  // cut to the field's length
    EXPECT_EQ(e.Fields[3], "kept");
}

TEST_F(MainWindowDisplay, EnterOnLastVisibleLineWrapsToTheFirst) {
    layout({{2, 10}, {7, 10}});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.txtFieldData(2)->setFocus();
    QTest::keyClick(window.txtFieldData(2), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window.txtFieldData(7));
    QTest::keyClick(window.txtFieldData(7), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window.txtFieldData(2));
    EXPECT_EQ(window.iCurLine, 2);
}

TEST_F(MainWindowDisplay, EraseScreenPreparesTheNextNewEntry) {
    layout({{0, 10}, {20, 20}});
    // With 41 entries on file the next new one is number 42, which is what the panel and gEntryNo
    // must show afterwards.
    gCatHeader.Count = 41;
    gNavMode = NAV_EDIT;
    // A leftover memo number or link would tie the new entry to the memo and chain of the old one,
    // so both have to become 0.
    gEntry.MemoNo = 5;
    gEntry.NextLink = 6;
    gEntry.Fields[0] = "stays";
    window.txtFieldData(0)->setText("typed");
    window.txtFieldData(20)->setText("A.WAV");
    window.ui.mnuVPlayWav->setEnabled(true);
    window.SetPanelText("Deleted", "DELETED");
    window.mnuEEraseScreen_Click();
    EXPECT_EQ(window.PanelText("Entry"), QStringLiteral("Entry # 42"));
    EXPECT_EQ(window.PanelText("SearchMode"), QStringLiteral("Make Entries"));
    EXPECT_EQ(window.PanelText("Deleted"), QString());
    EXPECT_EQ(gNavMode, NAV_MAKE_ENTRIES);
    EXPECT_EQ(gEntryNo, 42);
    EXPECT_TRUE(window.txtFieldData(0)->text().isEmpty());
    EXPECT_TRUE(window.txtFieldData(20)->text().isEmpty());
    EXPECT_FALSE(window.ui.mnuVPlayWav->isEnabled());
    EXPECT_EQ(gEntry.MemoNo, 0);
    EXPECT_EQ(gEntry.NextLink, 0);
    // Only the boxes on the screen are emptied; the field texts held in gEntry survive.
    EXPECT_EQ(gEntry.Fields[0], "stays");
}

// Captions are compared with their & marks, which set the access keys. A double && shows as one
// plain ampersand, and an empty shortcut means that none is assigned.
TEST_F(MainWindowDisplay, DesignedMenusAndPanels) {
    struct Item { QAction* action; const char* caption; const char* shortcut; };
    for (const Item& item : {Item{window.ui.mnuESaveEntry, "&Save Entry", "F5"},
                             Item{window.ui.mnuEEraseScreen, "&Erase Screen", "F7"},
                             Item{window.ui.mnuEDeleteEntry, "&Delete Entry", "F4"},
                             Item{window.ui.mnuECopyLast, "Copy &Last", "F3"},
                             Item{window.ui.mnuVPrevious, "&Previous", "F1"},
                             Item{window.ui.mnuVNext, "Ne&xt", "F2"},
                             Item{window.ui.mnuVReplace, "Search && Rep&lace", ""},
                             Item{window.ui.mnuHContents, "Contents", ""}}) {
        EXPECT_EQ(item.action->text().toStdString(), item.caption);
        EXPECT_EQ(item.action->shortcut().toString().toStdString(), item.shortcut);
    }
    EXPECT_TRUE(window.ui.mnuVThumbnail->isChecked());
    const char* keys[] = {"Entry", "CatName", "Deleted", "Sorted", "RptDest", "SearchMode"};
    const int widths[] = {100, 96, 80, 87, 107, 96};
    for (size_t i = 0; i < 6; ++i) {
        // Stops the test on a missing panel, because the next line uses the pointer.
        ASSERT_NE(window.StatusBar1->Panel(keys[i]), nullptr) << keys[i];
        EXPECT_EQ(window.StatusBar1->Panel(keys[i])->width(), widths[i]) << keys[i];
    }
    EXPECT_EQ(window.PanelText("RptDest"), QStringLiteral("MAIN WINDOW"));
}

// Disabling has to cover the shortcuts as well as the menus. F2 works as the probe: with the
// commands on it reports "End of List" in this empty catalog, so an empty message list shows that
// the key did nothing.
TEST_F(MainWindowDisplay, CatalogCommandsOffAndTheirShortcutsDead) {
    layout({{0, 10}});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.DisableCatalogCommands();
    EXPECT_FALSE(window.ui.mnuEdit->menuAction()->isEnabled());
    EXPECT_FALSE(window.ui.mnuView->menuAction()->isEnabled());
    EXPECT_FALSE(window.ui.mnuUSort->isEnabled());
    // Setting the security code needs no open catalog, so it stays available.
    EXPECT_TRUE(window.ui.mnuUSetSecurityCode->isEnabled());
    EXPECT_FALSE(window.ui.cmdSequential->isEnabled());
    QTest::keyClick(&window, Qt::Key_F2);
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_TRUE(session.messages.empty());

    window.EnableCatalogCommands();
    EXPECT_TRUE(window.ui.mnuEdit->menuAction()->isEnabled());
    EXPECT_TRUE(window.ui.mnuESaveEntry->isEnabled());
    EXPECT_TRUE(window.ui.cmdSequential->isEnabled());
    EXPECT_FALSE(window.ui.mnuVShowBMP->isEnabled());  // follows the entry shown
    QTest::keyClick(&window, Qt::Key_F2);
    EXPECT_EQ(session.messages, (std::vector<std::string>{"End of List"}));

    // Under read-only access the commands that change entries stay off.
    gAppSettings.SecurityCode = -1;
    // The access code is taken into account when the commands are enabled, so they are switched
    // off and on again after it changes.
    window.DisableCatalogCommands();
    window.EnableCatalogCommands();
    EXPECT_TRUE(window.ui.mnuVNext->isEnabled());
    EXPECT_FALSE(window.ui.mnuESaveEntry->isEnabled());
    EXPECT_FALSE(window.ui.mnuUSort->isEnabled());
    EXPECT_FALSE(window.ui.cmdSave->isEnabled());
}

} // namespace

namespace {

// The file is saved as red.bmp but the entry asks for RED.BMP, two different names on a Linux file
// system. The load has to find the match itself.
TEST_F(MainWindowDisplay, PictureOfTheEntryIsLoadedFromTheCatalogDirectory) {
    layout({{0, 10}, {20, 30}});
    gCatalogDir = session.dir();
    QImage picture(32, 24, QImage::Format_RGB32);
    // One flat colour, so the pixel checked below has the same value however the picture is
    // scaled.
    picture.fill(QColor(200, 10, 10));
    ASSERT_TRUE(picture.save(QString::fromStdString(session.path("red.bmp")), "BMP"));
    Entry e;
    e.Fields[20] = "RED.BMP";  // names are found without regard to case
    window.ShowEntry(e);
    EXPECT_TRUE(session.messages.empty());
    EXPECT_EQ(window.ui.Image1->pixmap().toImage().pixelColor(5, 5), QColor(200, 10, 10));
    EXPECT_FALSE(window.ui.mnuVPlayWav->isEnabled());
}

// The key is pressed in a field box, which has to pass it on to the menu command. Counting the
// action's triggered signal shows whether that happened: nothing while the command is off, exactly
// once when it is on.
TEST_F(MainWindowDisplay, CtrlPageDownShowsThePictureOnlyWhenItsCommandIsOn) {
    layout({{0, 10}});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    int shown = 0;
    QObject::connect(window.ui.mnuVShowBMP, &QAction::triggered, [&shown] { ++shown; });
    window.txtFieldData(0)->setFocus();
    window.DisablePictureMenu();
    QTest::keyClick(window.txtFieldData(0), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(shown, 0);
    window.EnablePictureMenu();
    QTest::keyClick(window.txtFieldData(0), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(shown, 1);
}

} // namespace
