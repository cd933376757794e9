#pragma once
// The main window: one labelled line per used field of the open catalog, the command
// buttons, the menus, the keyed status bar, the picture thumbnail and the sound symbol.
// Start-up (Form_Load) and exit (Form_Unload) run the program around it.
#include "ui_frmPYMMain.h"

#include "store/catalog.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class KeyedStatusBar;
class MMControl;
class QLabel;
class QLineEdit;
class QProxyStyle;

// Where a 16 x 16 key or sum mark is painted beside a field line (client pixels).
struct BitmapMark {
    int16_t X = 0;
    int16_t Y = 0;
    bool Shown = false;
};

class frmPYMMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmPYMMain(QWidget* parent = nullptr);
    ~frmPYMMain() override;

    // The one main window, or nullptr when none exists.
    static frmPYMMain* instance();

    // Start-up after the window is shown. Returns false when access was denied: the
    // window has then been closed and the program ends.
    bool Form_Load();
    // The program's exit; runs once when the window closes.
    void Form_Unload();

    // ---- Display ----------------------------------------------------------------
    void CreateFieldLines();
    void LayoutFields();
    void ShowEntry(const Entry& e);
    void GetScreenFields(Entry& e) const;
    void mnuEEraseScreen_Click();
    void EnablePictureMenu();
    void DisablePictureMenu();
    void EnableSoundMenu();
    void DisableSoundMenu();
    void HideSpeedSearch();
    void DisableCatalogCommands();
    // Undoes DisableCatalogCommands once a catalog is open again. Under read-only access
    // the commands that change entries stay off; the Picture and Sound items are left to
    // the entry shown.
    void EnableCatalogCommands();
    // Makes every field box refuse typing (read-only access).
    void SetFieldsReadOnly();

    // Field line i (0 to 20); element 0 is the designed one.
    QLabel* lblFieldName(int i) const { return lblFieldName_[static_cast<size_t>(i)]; }
    QLineEdit* txtFieldData(int i) const { return txtFieldData_[static_cast<size_t>(i)]; }
    int FieldLineCount() const { return lineCount_; }
    // Text of a status panel by key.
    QString PanelText(const QString& key) const;
    void SetPanelText(const QString& key, const QString& text);

    // ---- Commands -----------------------------------------------------------------
    void mnuVNext_Click();
    void mnuVPrevious_Click();
    void mnuVSelNumber_Click();
    void mnuFCatalogMaintenance_Click();
    void mnuFPrintSetup_Click();
    void mnuFEjectPage_Click();
    void mnuFExit_Click();
    void mnuUSetSecurityCode_Click();
    void mnuHContents_Click();
    void mnuHAbout_Click();
    void cmdAlpha_Click();
    void cmdSequential_Click();

    // ---- Entry editing (frmPYMMain_edit.cpp) ----------------------------------------
    void mnuESaveEntry_Click();
    void mnuEDeleteEntry_Click();
    void mnuEUndeleteEntry_Click();
    void mnuECopyLast_Click();
    void mnuECopyPrev_Click();
    // Ctrl+F3: the field of the line that last had the focus, from the entry before.
    void DittoField();

    // ---- Memos, pictures and sounds (frmPYMMain_media.cpp) ----------------------------
    void mnuEMemo_Click();
    void mnuERemoveMemo_Click();
    void mnuEPicSound_Click();
    void mnuVShowBMP_Click();
    void mnuVPlayWav_Click();
    void mnuVThumbnail_Click();
    // The sound device finished a playing (ended, stopped or failed to open).
    void MMControl1_Done();
    // Plays a wave file without waiting for it (only when the device was prepared).
    void PlaySoundFile(const std::string& path);

    // ---- Keyboard macros (frmPYMMain_macro.cpp) ----------------------------------------
    // Alt plus the key of that designed key code: types the key's macro into the focused
    // control (after this returns).
    void PlayKeyMacro(int16_t keyCode);
    void mnuUSetupMacro_Click();

    // ---- Focus and keys ---------------------------------------------------------
    void txtFieldData_GotFocus(int index);
    // Enter moves to the next visible line; returns true when the key was swallowed.
    bool txtFieldData_KeyPress(int index, int keyChar);
    // keyCode: the designed key code (platform/keys.h KeyCodeOf).
    void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift);
    void Form_Activate();
    void Form_Paint(QPainter& painter);

    Ui::frmPYMMain ui;
    KeyedStatusBar* StatusBar1 = nullptr;
    std::unique_ptr<MMControl> MMControl1;

    int16_t hAlphaIndex = -1;
    int16_t iCurLine = 0;
    std::array<int16_t, 3> SpeedField{-1, -1, -1};
    std::array<BitmapMark, kFieldCount> KeyMark{};
    std::array<BitmapMark, kFieldCount> SumMark{};
    std::string sPlayingSound;
    std::string sAsciiExportName;
    std::string sDbfExportName;

    // When set, start-up uses this program directory instead of the executable's (tests
    // run the start-up on a prepared directory).
    static inline std::string ProgramDirOverride;

    // The window's title at start-up: it begins with the product's name.
    static QString ProgramTitle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void connectCommands();
    void buildStatusBar();
    void showBlankPictures();
    void showEntryPicture(const std::string& name);
    void showEntryNumber();
    void showCandidate(const Entry& found, float candidate);
    int minimumBoxHeight(QLineEdit& box) const;
    int fieldLineOf(const QObject* object) const;
    QLabel* cloneLabel(const QLabel& from);
    QLineEdit* cloneBox(const QLineEdit& from);
    void applyReadOnlyAccess();
    bool isNewEntry() const;
    // Save Entry; false when the entry could not be written (the screen is kept).
    bool saveEntry();
    void focusFirstShownLine();
    void showCopyOf(float entryNo);
    std::string namesLine() const;  // line 20 as Windows-1252 text

    std::array<QLabel*, kFieldCount> lblFieldName_{};
    std::array<QLineEdit*, kFieldCount> txtFieldData_{};
    int lineCount_ = 1;
    QProxyStyle* caretStyle_ = nullptr;  // owned by the window
    std::array<QAction*, 3> speedItems_{};
    bool unloaded_ = false;
};
