/*
 * Shows one catalog entry at a time as a column of labelled text boxes and runs the commands that
 * act on it. CreateFieldLines builds the boxes, LayoutFields then sizes, shows and tabs them from
 * the catalog header and field definitions, and after that ShowEntry and GetScreenFields carry an
 * entry's data to and from them. The current entry, its number and the navigation mode are globals
 * shared with other code. An event filter on the whole application handles keys, focus and
 * painting, while menus and buttons are enabled according to the security code and the entry
 * shown.
 */
#include "mainwin/frmPYMMain.h"

#include "admin/catmaint_command.h"
#include "companion/dialogs.h"
#include "companion/mediafiles.h"
#include "mainwin/frmAbout.h"
#include "mainwin/frmPicSound.h"
#include "mainwin/mainstate.h"
#include "mainwin/resources.h"
#include "platform/codepage.h"
#include "platform/help.h"
#include "platform/keys.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/sound.h"
#include "platform/statusbar.h"
#include "store/keyindex.h"
#include "store/settings.h"
#include "store/windowhelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>

#include <algorithm>
#include <cmath>

namespace {

// The window that the hooks and instance() reach. The constructor sets it, and the destructor
// clears it; null means no main window, so the hooks test it on each call.
frmPYMMain* gMainWindow = nullptr;

// Client area below the menu bar and above the status bar, in pixels.
constexpr int kClientWidth = 634;
constexpr int kClientHeight = 407;
constexpr int kStatusBarHeight = 25;
// Gap between one field line and the next, in pixels.
constexpr int kLineGap = 3;
// Lines 0 to 19 are laid out; line 20 holds the wave and picture names and is never shown.
constexpr int kShownLines = 20;
constexpr int kBoxWidthChars = 35;

int TwipsToPx(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// The solid caret of the field boxes, 4 pixels wide.
class FieldCaretStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth) return 4;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Fixed notation without decimals keeps a large number readable: 1234567 gives "1234567", where
// Qt's default format would give "1.23457e+06".
QString EntryNumberText(float number) { return QString::number(static_cast<double>(number), 'f', 0); }

// Removes the space padding of a fixed-length field: "ab  " has its last other character at 1, so
// two characters are kept. Text of spaces alone becomes empty.
std::string TrimRight(const std::string& text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

} // namespace

frmPYMMain::frmPYMMain(QWidget* parent) : QMainWindow(parent) {
    InitPymResources();
    ui.setupUi(this);
    gMainWindow = this;
    setWindowIcon(QIcon(QStringLiteral(":/images/pym.png")));
    setFont(MainWindowFont());
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setAutoFillBackground(true);
    ui.centralwidget->setFixedSize(kClientWidth, kClientHeight);

    lblFieldName_[0] = ui.lblFieldName;
    txtFieldData_[0] = ui.txtFieldData;
    QPalette boxColours = ui.txtFieldData->palette();
    boxColours.setColor(QPalette::Base, QColor(192, 192, 192));
    ui.txtFieldData->setPalette(boxColours);
    // Created after the field boxes' parent, so the boxes are gone before it is.
    caretStyle_ = new FieldCaretStyle;
    caretStyle_->setParent(this);
    // A widget does not own the style set on it. All the field boxes share this one, and the
    // window frees it as its parent.
    ui.txtFieldData->setStyle(caretStyle_);
    ui.lblFieldName->setTextFormat(Qt::PlainText);
    speedItems_ = {ui.mnuVSpeed1, ui.mnuVSpeed2, ui.mnuVSpeed3};

    buildStatusBar();
    MMControl1 = std::make_unique<MMControl>();
    connectCommands();
    // One filter on the application sees every event once: the key preview, the focus and
    // Enter of the field boxes, and the painting of the window's surface.
    qApp->installEventFilter(this);
    // The window takes its size from the fixed central widget and the bars around it, and the user
    // cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    SetMainWindowHooks({[] {
                            if (gMainWindow) gMainWindow->DisableCatalogCommands();
                        },
                        [](bool enabled) {
                            if (gMainWindow) gMainWindow->setEnabled(enabled);
                        }});
}

frmPYMMain::~frmPYMMain() {
    // Done first, so that no event reaches this filter while the members it uses are being
    // destroyed.
    qApp->removeEventFilter(this);
    // If a later window has taken over gMainWindow, the hooks now serve that one and must stay in
    // place.
    if (gMainWindow == this) {
        SetMainWindowHooks({});
        gMainWindow = nullptr;
    }
}

frmPYMMain* frmPYMMain::instance() { return gMainWindow; }

void frmPYMMain::buildStatusBar() {
    StatusBar1 = new KeyedStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(kStatusBarHeight);
    StatusBar1->AddPanel(QStringLiteral("Entry"), TwipsToPx(1500));
    StatusBar1->AddPanel(QStringLiteral("CatName"));
    StatusBar1->AddPanel(QStringLiteral("Deleted"), TwipsToPx(1200));
    StatusBar1->AddPanel(QStringLiteral("Sorted"), TwipsToPx(1300));
    StatusBar1->AddPanel(QStringLiteral("RptDest"), TwipsToPx(1600), QStringLiteral("MAIN WINDOW"));
    StatusBar1->AddPanel(QStringLiteral("SearchMode"));
    setStatusBar(StatusBar1);
}

void frmPYMMain::connectCommands() {
    connect(ui.cmdNext, &QPushButton::clicked, this, &frmPYMMain::mnuVNext_Click);
    connect(ui.mnuVNext, &QAction::triggered, this, &frmPYMMain::mnuVNext_Click);
    connect(ui.cmdPrevious, &QPushButton::clicked, this, &frmPYMMain::mnuVPrevious_Click);
    connect(ui.mnuVPrevious, &QAction::triggered, this, &frmPYMMain::mnuVPrevious_Click);
    connect(ui.mnuVSelNumber, &QAction::triggered, this, &frmPYMMain::mnuVSelNumber_Click);
    connect(ui.cmdClear, &QPushButton::clicked, this, &frmPYMMain::mnuEEraseScreen_Click);
    connect(ui.mnuEEraseScreen, &QAction::triggered, this, &frmPYMMain::mnuEEraseScreen_Click);
    connect(ui.cmdAlpha, &QPushButton::clicked, this, &frmPYMMain::cmdAlpha_Click);
    connect(ui.cmdSequential, &QPushButton::clicked, this, &frmPYMMain::cmdSequential_Click);
    connect(ui.mnuFCatalogMaintenance, &QAction::triggered, this,
            &frmPYMMain::mnuFCatalogMaintenance_Click);
    connect(ui.mnuFPrintSetup, &QAction::triggered, this, &frmPYMMain::mnuFPrintSetup_Click);
    connect(ui.mnuFEjectPage, &QAction::triggered, this, &frmPYMMain::mnuFEjectPage_Click);
    connect(ui.mnuFExit, &QAction::triggered, this, &frmPYMMain::mnuFExit_Click);
    connect(ui.mnuUSetSecurityCode, &QAction::triggered, this,
            &frmPYMMain::mnuUSetSecurityCode_Click);
    connect(ui.mnuHContents, &QAction::triggered, this, &frmPYMMain::mnuHContents_Click);
    connect(ui.mnuHAbout, &QAction::triggered, this, &frmPYMMain::mnuHAbout_Click);
    // The buttons share the menu commands.
    connect(ui.cmdCopyLast, &QPushButton::clicked, ui.mnuECopyLast, &QAction::trigger);
    connect(ui.cmdDelete, &QPushButton::clicked, ui.mnuEDeleteEntry, &QAction::trigger);
    connect(ui.cmdSave, &QPushButton::clicked, ui.mnuESaveEntry, &QAction::trigger);
    connect(ui.mnuESaveEntry, &QAction::triggered, this, &frmPYMMain::mnuESaveEntry_Click);
    connect(ui.mnuEDeleteEntry, &QAction::triggered, this, &frmPYMMain::mnuEDeleteEntry_Click);
    connect(ui.mnuEUndeleteEntry, &QAction::triggered, this, &frmPYMMain::mnuEUndeleteEntry_Click);
    connect(ui.mnuECopyLast, &QAction::triggered, this, &frmPYMMain::mnuECopyLast_Click);
    connect(ui.mnuECopyPrev, &QAction::triggered, this, &frmPYMMain::mnuECopyPrev_Click);
    connect(ui.mnuEMemo, &QAction::triggered, this, &frmPYMMain::mnuEMemo_Click);
    connect(ui.mnuERemoveMemo, &QAction::triggered, this, &frmPYMMain::mnuERemoveMemo_Click);
    connect(ui.mnuEPicSound, &QAction::triggered, this, &frmPYMMain::mnuEPicSound_Click);
    connect(ui.mnuVShowBMP, &QAction::triggered, this, &frmPYMMain::mnuVShowBMP_Click);
    connect(ui.mnuVPlayWav, &QAction::triggered, this, &frmPYMMain::mnuVPlayWav_Click);
    connect(ui.mnuVThumbnail, &QAction::triggered, this, &frmPYMMain::mnuVThumbnail_Click);
    connect(ui.mnuUSetupMacro, &QAction::triggered, this, &frmPYMMain::mnuUSetupMacro_Click);
    connect(MMControl1.get(), &MMControl::Done, this, &frmPYMMain::MMControl1_Done);
}

QString frmPYMMain::PanelText(const QString& key) const { return StatusBar1->PanelText(key); }

void frmPYMMain::SetPanelText(const QString& key, const QString& text) {
    StatusBar1->SetPanelText(key, text);
}

// ---- Field lines ------------------------------------------------------------------

// The least height that shows one line of the box's font. The style's size hint adds the
// padding of a framed box; these boxes are frameless (the form paints the sunken frame), and
// with that padding lines 17 to 19 fall below the window.
int frmPYMMain::minimumBoxHeight(QLineEdit& box) const {
    return QFontMetrics(box.font()).height();
}

// The parent widget owns the copy. It starts hidden and without text; LayoutFields fills and shows
// it if the catalog uses the line.
QLabel* frmPYMMain::cloneLabel(const QLabel& from) {
    auto* label = new QLabel(from.parentWidget());
    label->setFont(from.font());
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(from.geometry());
    label->hide();
    return label;
}

QLineEdit* frmPYMMain::cloneBox(const QLineEdit& from) {
    auto* box = new QLineEdit(from.parentWidget());
    box->setFont(from.font());
    box->setFrame(from.hasFrame());
    box->setPalette(from.palette());
    box->setStyle(caretStyle_);
    box->setGeometry(from.geometry());
    box->hide();
    return box;
}

void frmPYMMain::CreateFieldLines() {
    QLabel& label0 = *ui.lblFieldName;
    QLineEdit& box0 = *ui.txtFieldData;
    const int top0 = label0.y();
    const int h = minimumBoxHeight(box0);
    box0.setFixedHeight(h);
    label0.resize(TwipsToPx(kFieldNameLen * gMaxCharWidth), label0.height());
    box0.move(label0.x() + label0.width() + kLineGap, top0);
    for (int i = 1; i < kFieldCount; ++i) {
        if (!lblFieldName_[static_cast<size_t>(i)]) {
            lblFieldName_[static_cast<size_t>(i)] = cloneLabel(label0);
            txtFieldData_[static_cast<size_t>(i)] = cloneBox(box0);
        }
        const int top = i * (h + kLineGap) + top0;
        lblFieldName(i)->move(label0.x(), top);
        txtFieldData(i)->setFixedHeight(h);
        txtFieldData(i)->move(box0.x(), top);
    }
    // Set last: the other methods loop up to this count without testing for null, so the lines
    // must exist by then.
    lineCount_ = kFieldCount;
}

// Fits the lines to the catalog now described by gCatHeader and gFieldDef, and must run again when
// these change. A field of length 0 hides its line and drops out of the tab order, but the lines
// below do not move up.
void frmPYMMain::LayoutFields() {
    HideSpeedSearch();
    int s = 0;
    QLineEdit* previous = nullptr;
    for (int i = 0; i < kShownLines && i < lineCount_; ++i) {
        QLabel* label = lblFieldName(i);
        QLineEdit* box = txtFieldData(i);
        auto& keyMark = KeyMark[static_cast<size_t>(i)];
        auto& sumMark = SumMark[static_cast<size_t>(i)];
        // Cleared before the length test, so that a line this catalog does not use loses the marks
        // an earlier layout gave it.
        keyMark.Shown = false;
        sumMark.Shown = false;
        const int16_t length = gCatHeader.Length[static_cast<size_t>(i)];
        if (length == 0) {
            label->hide();
            box->hide();
            continue;
        }
        const FieldDef& def = gFieldDef[static_cast<size_t>(i)];
        label->resize(label->width(), TwipsToPx(gLinePitch));
        label->setText(FromAnsi(def.Name));
        // The drawn width is capped but the typing limit is not: a field of 60 characters gets a
        // box 35 characters wide that scrolls and accepts 60, while one of 10 gets a box 10 wide.
        box->resize(TwipsToPx(std::min<int>(length, kBoxWidthChars) * gMaxCharWidth), box->height());
        box->setMaxLength(length);
        label->show();
        box->show();
        if (def.Option != FIELD_PLAIN) {
            if (IsKeyOption(def.Option)) {
                keyMark = {static_cast<int16_t>(TwipsToPx(40)), static_cast<int16_t>(label->y()), true};
                if (s < 3) {
                    SpeedField[static_cast<size_t>(s)] = static_cast<int16_t>(i);
                    speedItems_[static_cast<size_t>(s)]->setText(QStringLiteral("Search for ") + label->text());
                    speedItems_[static_cast<size_t>(s)]->setVisible(true);
                    ++s;
                }
            }
            if (IsSumOption(def.Option)) {
                // The gap of 80 twips is added before the conversion to pixels, so the sum mark's
                // position is rounded once.
                const double rightTwips = (box->x() + box->width()) * kTwipsPerPixel + 80.0;
                sumMark = {static_cast<int16_t>(TwipsToPx(rightTwips)), static_cast<int16_t>(label->y()), true};
            }
        }
        // The used lines are tabbed in line order.
        if (previous) setTabOrder(previous, box);
        previous = box;
    }
    // Tab goes from the last used box to the Previous button. Here previous is null if the catalog
    // uses none of the lines.
    if (previous) setTabOrder(previous, ui.cmdPrevious);
    // The key and sum marks are not widgets. Form_Paint draws them, so new positions show only
    // after a repaint.
    ui.centralwidget->repaint();
}

void frmPYMMain::SetFieldsReadOnly() {
    for (int i = 0; i < lineCount_; ++i) SetReadOnly(*txtFieldData(i));
}

// ---- Entries on the screen ----------------------------------------------------------

void frmPYMMain::showBlankPictures() {
    ui.Image1->setPixmap(ui.Image3->pixmap());
    ui.Image2->setPixmap(ui.Image3->pixmap());
}

void frmPYMMain::showEntryPicture(const std::string& name) {
    SetHourglass();
    const std::string path = ResolvePath(JoinPath(gCatalogDir, name));
    QPixmap picture;
    const bool loaded = picture.load(FromPathBytes(path));
    // The pointer is restored before the outcome is handled, so the hourglass does not stay up
    // while an error message waits for an answer.
    SetNormalPointer();
    if (loaded) {
        ui.Image1->setPixmap(picture);
    } else {
        MsgBox("Error Loading Picture: " + name);
        ui.Image1->setPixmap(ui.Image3->pixmap());
    }
}

void frmPYMMain::ShowEntry(const Entry& e) {
    for (int i = 0; i < lineCount_; ++i) {
        txtFieldData(i)->setText(FromAnsi(TrimRight(e.Fields[static_cast<size_t>(i)])));
    }
    const std::string names = lineCount_ > 20 ? ToAnsi(txtFieldData(20)->text()) : std::string();
    if (!NamedFile(GetWAVName, names).empty()) {
        EnableSoundMenu();
        ui.Image2->setPixmap(ui.Image4->pixmap());
    } else {
        DisableSoundMenu();
        ui.Image2->setPixmap(ui.Image3->pixmap());
    }
    if (const std::string picture = NamedFile(GetBMPName, names); !picture.empty()) {
        EnablePictureMenu();
        // The file is read only while the thumbnail is in use. The menu command is enabled either
        // way, so the picture can still be opened.
        if (!ui.Image1->isHidden()) showEntryPicture(picture);
    } else {
        DisablePictureMenu();
        ui.Image1->setPixmap(ui.Image3->pixmap());
    }
    QString deleted;
    // A memo outranks deletion: a deleted entry whose MemoNo is 4 shows SEE MEMO, not DELETED. A
    // number below 1 means no memo.
    if (e.MemoNo >= 1) deleted = QStringLiteral("SEE MEMO");
    else if (e.Status == ENTRY_DELETED) deleted = QStringLiteral("DELETED");
    SetPanelText(QStringLiteral("Deleted"), deleted);
}

// The reverse of ShowEntry, putting back the padding that was trimmed for display: "ab" in a field
// of length 5 is stored as "ab" and three spaces. The length is applied after the conversion to
// ANSI because it counts stored bytes. Fields of length 0 keep what e already held.
void frmPYMMain::GetScreenFields(Entry& e) const {
    for (int i = 0; i < kFieldCount && i < lineCount_; ++i) {
        const int length = gCatHeader.Length[static_cast<size_t>(i)];
        if (length <= 0) continue;
        std::string text = ToAnsi(txtFieldData(i)->text());
        // A text longer than its field (only box 20 has no length limit) is cut to the
        // field, so the record keeps its fixed length.
        text.resize(static_cast<size_t>(length), ' ');
        e.Fields[static_cast<size_t>(i)] = text;
    }
}

void frmPYMMain::showEntryNumber() {
    SetPanelText(QStringLiteral("Entry"), QStringLiteral("Entry # ") + EntryNumberText(gEntryNo));
}

void frmPYMMain::mnuEEraseScreen_Click() {
    DisableSoundMenu();
    DisablePictureMenu();
    showBlankPictures();
    for (int i = 0; i < lineCount_; ++i) txtFieldData(i)->clear();
    // A blank screen stands for the entry after the last one: with 40 entries in the catalog the
    // panel reads Entry # 41.
    gEntryNo = gCatHeader.Count + 1;
    showEntryNumber();
    SetPanelText(QStringLiteral("Deleted"), QString());
    SetPanelText(QStringLiteral("SearchMode"), QString::fromStdString(NavModeText(NAV_MAKE_ENTRIES)));
    gNavMode = NAV_MAKE_ENTRIES;
    // A handle of -1 means that no index is open. Resetting it together with the close keeps the
    // index from being closed twice.
    if (hAlphaIndex > -1) {
        IndexClose(hAlphaIndex);
        hAlphaIndex = -1;
    }
    // The numbers of the entry shown before must not carry over. frmMemo writes to record MemoNo
    // when it is 1 or more, so a leftover value would make the new entry's memo overwrite the old
    // entry's.
    gEntry.MemoNo = 0;
    gEntry.PrevLink = 0;
    gEntry.NextLink = 0;
}

void frmPYMMain::EnablePictureMenu() { ui.mnuVShowBMP->setEnabled(true); }
void frmPYMMain::DisablePictureMenu() { ui.mnuVShowBMP->setEnabled(false); }
void frmPYMMain::EnableSoundMenu() { ui.mnuVPlayWav->setEnabled(true); }
void frmPYMMain::DisableSoundMenu() { ui.mnuVPlayWav->setEnabled(false); }

// LayoutFields calls this before handing out the commands again; -1 marks a slot with no field
// behind it.
void frmPYMMain::HideSpeedSearch() {
    for (QAction* item : speedItems_) item->setVisible(false);
    SpeedField = {-1, -1, -1};
}

void frmPYMMain::DisableCatalogCommands() {
    for (QMenu* menu : {ui.mnuEdit, ui.mnuView}) {
        menu->menuAction()->setEnabled(false);
        // A disabled menu must not leave its items' shortcuts working.
        for (QAction* item : menu->actions()) item->setEnabled(false);
    }
    for (QAction* item : {ui.mnuUReIndex, ui.mnuUSort, ui.mnuUEliminateDeleted}) item->setEnabled(false);
    for (QPushButton* button : {ui.cmdPrevious, ui.cmdNext, ui.cmdCopyLast, ui.cmdDelete, ui.cmdSave,
                                ui.cmdAlpha, ui.cmdClear, ui.cmdSequential}) {
        button->setEnabled(false);
    }
}

// Reverses DisableCatalogCommands, except for what a read-only security code withholds: the
// actions listed in editing, the three utilities and the last four buttons stay grey. A new Edit
// or View command that changes data must be added to editing, or it will be enabled for read-only
// users too.
void frmPYMMain::EnableCatalogCommands() {
    const bool readOnly = gAppSettings.SecurityCode == kSecurityReadOnly;
    const std::array<QAction*, 10> editing{ui.mnuESaveEntry, ui.mnuEDeleteEntry, ui.mnuEUndeleteEntry,
                                           ui.mnuECopyPrev, ui.mnuECopyLast, ui.mnuERemoveMemo,
                                           ui.mnuEMemo, ui.mnuVReplace, ui.mnuVFindDeleted,
                                           ui.mnuEPicSound};
    for (QMenu* menu : {ui.mnuEdit, ui.mnuView}) {
        menu->menuAction()->setEnabled(true);
        for (QAction* item : menu->actions()) {
            // These two depend on the entry, not on the catalog, and ShowEntry sets them. After
            // DisableCatalogCommands they stay grey until an entry with such a file is shown.
            if (item == ui.mnuVShowBMP || item == ui.mnuVPlayWav) continue;
            const bool changesData = std::find(editing.begin(), editing.end(), item) != editing.end();
            item->setEnabled(!(readOnly && changesData));
        }
    }
    for (QAction* item : {ui.mnuUReIndex, ui.mnuUSort, ui.mnuUEliminateDeleted}) item->setEnabled(!readOnly);
    for (QPushButton* button : {ui.cmdPrevious, ui.cmdNext, ui.cmdAlpha, ui.cmdSequential}) {
        button->setEnabled(true);
    }
    for (QPushButton* button : {ui.cmdCopyLast, ui.cmdDelete, ui.cmdSave, ui.cmdClear}) {
        button->setEnabled(!readOnly);
    }
}

// ---- Small commands -------------------------------------------------------------------

void frmPYMMain::mnuFCatalogMaintenance_Click() { RunCatalogMaintenance(*this); }

void frmPYMMain::mnuFPrintSetup_Click() { PrintSetup(this); }

void frmPYMMain::mnuFEjectPage_Click() {
    // Qt does not support exceptions passing through its event loop, so a printer error has to end
    // in this handler.
    try {
        PrinterEndDoc();
    } catch (const PrinterError& error) {
        MsgBox(error.what(), MB_ICONEXCLAMATION);
    }
}

// Goes through closeEvent, so leaving by the menu runs the same Form_Unload as closing the window
// directly.
void frmPYMMain::mnuFExit_Click() { close(); }

void frmPYMMain::mnuHContents_Click() { ShowHelpContents(this, gAppDir, "VIZIVIR.HLP"); }

void frmPYMMain::mnuHAbout_Click() {
    frmAbout about(this);
    about.exec();
}

// Both search buttons run the same menu command and differ only in gSearchMode, 0 here and 1 in
// cmdSequential_Click. It must be set before trigger(), which runs directly connected handlers
// before it returns.
void frmPYMMain::cmdAlpha_Click() {
    gSearchMode = 0;
    ui.mnuVSearch->trigger();
}

void frmPYMMain::cmdSequential_Click() {
    gSearchMode = 1;
    ui.mnuVSearch->trigger();
}

// ---- Focus, keys and painting --------------------------------------------------------

void frmPYMMain::txtFieldData_GotFocus(int index) { iCurLine = static_cast<int16_t>(index); }

bool frmPYMMain::txtFieldData_KeyPress(int index, int keyChar) {
    if (keyChar != 13) return false;
    for (int step = 1; step <= kFieldCount; ++step) {
        const int next = (index + step) % kFieldCount;
        if (next == index) break;
        if (next < lineCount_ && !txtFieldData(next)->isHidden()) {
            txtFieldData(next)->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

// Pressing Alt itself also arrives here with the Alt modifier, so VK_MENU is excluded and only a
// second key plays a macro. Ctrl+F3 runs DittoField, and Ctrl+Page Down opens the picture if the
// entry has one.
void frmPYMMain::Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift) {
    if ((shift & Qt::AltModifier) && keyCode != VK_MENU) PlayKeyMacro(static_cast<int16_t>(keyCode));
    if (shift & Qt::ControlModifier) {
        if (keyCode == VK_F3) DittoField();
        else if (keyCode == VK_NEXT && ui.mnuVShowBMP->isEnabled()) ui.mnuVShowBMP->trigger();
    }
}

// Restores the focus to the last field line used, but only when no widget of this window holds it,
// so a button that had the focus keeps it. The line may have been hidden by a new layout since
// then.
void frmPYMMain::Form_Activate() {
    if (iCurLine < 0 || iCurLine >= lineCount_) return;
    QLineEdit* box = txtFieldData(iCurLine);
    if (!box->isHidden() && !focusWidget()) box->setFocus();
}

void frmPYMMain::Form_Paint(QPainter& painter) {
    for (int i = 0; i < lineCount_; ++i) {
        if (!txtFieldData(i)->isHidden()) Draw3DFrame(painter, *ui.centralwidget, *txtFieldData(i));
    }
    const QPixmap key = ui.picKey->pixmap();
    const QPixmap sum = ui.picSum->pixmap();
    for (size_t i = 0; i < KeyMark.size(); ++i) {
        if (KeyMark[i].Shown) painter.drawPixmap(KeyMark[i].X, KeyMark[i].Y, key, 0, 0, 16, 16);
        if (SumMark[i].Shown) painter.drawPixmap(SumMark[i].X, SumMark[i].Y - 1, sum, 0, 0, 16, 16);
    }
}

// Returns -1 for anything that is not a field box, which is the usual case because the filter sees
// the objects of the whole application.
int frmPYMMain::fieldLineOf(const QObject* object) const {
    for (int i = 0; i < lineCount_; ++i) {
        if (object == txtFieldData(i)) return i;
    }
    return -1;
}

// Each case checks the watched object before acting, since events of dialogs and other windows
// come through here too. Returning true ends the event; otherwise it goes on to its receiver.
bool frmPYMMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        if (watched == ui.centralwidget) {
            QPainter painter(ui.centralwidget);
            Form_Paint(painter);
            return true;
        }
        break;
    case QEvent::FocusIn:
        if (const int line = fieldLineOf(watched); line >= 0) txtFieldData_GotFocus(line);
        break;
    case QEvent::KeyPress: {
        if (!watched->isWidgetType()) break;
        auto* widget = static_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key preview: the window sees each key once, before the control with the focus.
        const QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        // Qt passes a key press that a widget ignores on to its parent, and each delivery comes
        // through this filter. Only the one to the focus widget counts, or a single Alt key could
        // play its macro several times. The window test leaves out keys typed in dialogs.
        if (widget == target && widget->window() == this) {
            Form_KeyDown(KeyCodeOf(key->key(), key->modifiers()), key->modifiers());
        }
        const int line = fieldLineOf(watched);
        if (line < 0) break;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && txtFieldData_KeyPress(line, 13)) {
            return true;
        }
        // A field box types no character for an Alt combination (the macro, if any, is
        // typed instead); AltGr characters come without Alt and still go in.
        if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) &&
            !key->text().isEmpty() && key->text().at(0).isPrint()) {
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // A click on the thumbnail shows the picture, one on the sound box plays the sound,
        // each while its command is enabled.
        if (watched == ui.Image1 && ui.mnuVShowBMP->isEnabled()) {
            mnuVShowBMP_Click();
            return true;
        }
        if (watched == ui.Image2 && ui.mnuVPlayWav->isEnabled()) {
            mnuVPlayWav_Click();
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmPYMMain::closeEvent(QCloseEvent* event) {
    // The close is accepted whatever Form_Unload does, so it has no way to keep the window open by
    // its result.
    Form_Unload();
    event->accept();
}

void frmPYMMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Qt sends ActivationChange when the window loses activation as well, so the second test lets
    // only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}
