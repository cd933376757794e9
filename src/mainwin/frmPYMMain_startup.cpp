// Start-up and exit of the program, and the Set Security Code command.
#include "mainwin/frmPYMMain.h"

#include "mainwin/frmEnterName.h"
#include "mainwin/frmEnterNumber.h"
#include "mainwin/frmStart.h"
#include "mainwin/mainstate.h"
#include "mainwin/promptstyle.h"
#include "mainwin/security.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/sound.h"
#include "store/catalog.h"
#include "store/fileopen.h"
#include "store/macros.h"
#include "store/reportformat.h"
#include "store/settings.h"
#include "store/windowhelpers.h"

#include <QLabel>
#include <QLineEdit>

#include <exception>

namespace {

// The program's version as the title shows it.
constexpr const char* kProgramVersion = "1.0";

// From the splash on, a failing step of start-up is passed over and the next one runs.
template <typename Step>
void RunIgnoringErrors(Step step) {
    // The rest of a step is lost once it throws, so work that must survive a failure belongs in a
    // call of its own. Exceptions not derived from std::exception still leave Form_Load.
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Asks for the security code; returns the access the session gets.
Access AskSecurityCode(QWidget* owner, int16_t stored) {
    frmEnterNumber prompt(owner);
    prompt.setWindowTitle(QStringLiteral("Security Check"));
    prompt.ui.lblUserAction->setText(QStringLiteral("Please Enter Password"));
    SetPasswordChar(*prompt.ui.txtNumber);
    prompt.ui.txtNumber->setMaxLength(3);
    prompt.exec();
    // gCancel is shared by the prompts, so it is read straight after exec, before another dialog
    // can change it. A cancelled prompt passes kSecurityCancelled instead of its text; otherwise
    // leading zeros drop out, and "042" is compared as 42.
    const bool cancelled = gCancel != 0;
    // The prompt takes one to three digits only, so the text is a small whole number.
    const int16_t entered = cancelled ? kSecurityCancelled
                                      : static_cast<int16_t>(prompt.ui.txtNumber->text().toInt());
    return DecideAccess(stored, entered, cancelled);
}

} // namespace

QString frmPYMMain::ProgramTitle() {
    return QString::fromStdString(kProductTitle) + QStringLiteral(" for Linux ") +
           QString::fromLatin1(kProgramVersion);
}

// Reached from Form_Load before the field lines are created, so it deals with menu items and
// buttons only; the boxes are locked later through SetFieldsReadOnly. Setting the code to
// kSecurityReadOnly changes the settings in memory and is not saved here.
void frmPYMMain::applyReadOnlyAccess() {
    for (QAction* item : {ui.mnuESaveEntry, ui.mnuEDeleteEntry, ui.mnuEUndeleteEntry,
                          ui.mnuECopyPrev, ui.mnuECopyLast, ui.mnuERemoveMemo,
                          ui.mnuUtilities->menuAction(), ui.mnuEMemo, ui.mnuVReplace,
                          ui.mnuVFindDeleted, ui.mnuEPicSound}) {
        item->setEnabled(false);
    }
    // The whole Utilities menu goes, its items' shortcuts included.
    for (QAction* item : ui.mnuUtilities->actions()) item->setEnabled(false);
    for (QPushButton* button : {ui.cmdClear, ui.cmdDelete, ui.cmdCopyLast, ui.cmdSave}) {
        button->setEnabled(false);
    }
    gAppSettings.SecurityCode = kSecurityReadOnly;
}

bool frmPYMMain::Form_Load() {
    setWindowTitle(ProgramTitle());
    for (QLabel* box : {ui.Image1, ui.Image2}) box->resize(ui.Image4->size());
    showBlankPictures();
    gAlphaStartCount = 0;
    gAlphaEndCount = 0;
    gSearchCritCount = 0;
    gPaperType = 0;
    hAlphaIndex = -1;
    HideSpeedSearch();
    CenterForm(*this);

    // The override comes after InitPaths so that its three paths are the ones that stay, and
    // before the printer directory is taken from gAppDir.
    InitPaths();
    if (!ProgramDirOverride.empty()) {
        gAppDir = ProgramDirOverride;
        gIniFile = JoinPath(gAppDir, "PYM.INI");
        gCatalogDir = gAppDir;
    }
    SetPrinterPdfDirectory(gAppDir);
    gRptDest = GetReportDest();
    InitTextMetrics();
    InitCatExtensions();
    LoadAppSettings();

    // Remembers the decision for two later steps: locking the boxes once CreateFieldLines has made
    // them, and moving to an existing entry at the end.
    bool readOnly = false;
    if (NeedsSecurityPrompt(gAppSettings.SecurityCode)) {
        switch (AskSecurityCode(this, gAppSettings.SecurityCode)) {
        case Access::Full:
            break;
        case Access::Denied:
            Beep();
            MsgBox("ACCESS DENIED!!!");
            // Access is settled before the sound device, the splash and the catalog, so a denied
            // start never reaches OpenLastCatalog.
            close();
            return false;
        case Access::ReadOnly:
            applyReadOnlyAccess();
            readOnly = true;
            break;
        }
    }

    MMControl1->Notify = false;
    MMControl1->Wait = true;
    MMControl1->Shareable = false;
    MMControl1->DeviceType = QStringLiteral("WaveAudio");
    // PlaySoundFile opens the device only while this flag is set; without it a sound counts as
    // finished at once.
    gSoundOK = true;
    gSearchMode = GetSearchMode();

    RunIgnoringErrors([this] {
        frmStart splash(this);
        splash.exec();
    });
    SetHourglass();
    // The lines must exist before LayoutFields runs in a later step. Locking shares this step with
    // their creation, so it is skipped if creation throws.
    RunIgnoringErrors([this, readOnly] {
        CreateFieldLines();
        if (readOnly) SetFieldsReadOnly();
    });
    RunIgnoringErrors([] { OpenLastCatalog(); });
    RunIgnoringErrors([this] {
        // This return leaves only the lambda: without a catalog the layout, report and macros are
        // skipped, but the status panels and the erased screen still follow.
        if (gCurCatalog.empty()) {
            DisableCatalogCommands();
            SetPanelText(QStringLiteral("Sorted"), QString());
            return;
        }
        // An unusable report does not stop the catalog from opening. The pointer turns normal for
        // the message, and the cleared name leaves no report selected.
        if (!gReportName.empty() && !LoadReportFormat(gReportName, gActiveLayout, gActiveLayoutOpts)) {
            Beep();
            SetNormalPointer();
            MsgBox("Report " + gReportName + " is missing or invalid. No report selected.",
                   MB_ICONEXCLAMATION);
            gReportName.clear();
        }
        if (FileExists(JoinPath(gCatalogDir, gCurCatalog + ".MCR"))) LoadMacros();
        LayoutFields();
        SetPanelText(QStringLiteral("Sorted"), gCatSettings.IsSorted == 1 ? QStringLiteral("SORTED")
                                                                         : QStringLiteral("UNSORTED"));
    });
    RunIgnoringErrors([this] {
        SetPanelText(QStringLiteral("CatName"), QString::fromStdString(gCurCatalog));
        const std::string destination = ReportDestText(gRptDest);
        if (!destination.empty()) SetPanelText(QStringLiteral("RptDest"), QString::fromStdString(destination));
    });
    RunIgnoringErrors([this] { mnuEEraseScreen_Click(); });
    // A read-only user cannot save a new entry, so the session steps back to a stored one. In Make
    // Entries, Previous also switches the mode to Edit: from number 12 it shows entry 11, and at
    // number 1 it only reports the start of the list.
    if (readOnly) RunIgnoringErrors([this] { mnuVPrevious_Click(); });
    SetNormalPointer();
    DoEvents();
    return true;
}

// The flag is set before any work, so a second call returns at once and the settings are written
// only once. The catalog file is closed before its settings are written, and gDatFile becomes 0,
// the value by which the editing commands know that no catalog is open.
void frmPYMMain::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    try {
        PrinterEndDoc();
    } catch (const PrinterError&) {
        // The program ends all the same.
    }
    MMControl1->Command(QStringLiteral("Close"));
    if (!gCurCatalog.empty() && gDatFile > 0) {
        CloseCatalogFile(gDatFile);
        gDatFile = 0;
        WriteCatSettings(gCurCatalog, gCatSettings);
    }
}

void frmPYMMain::mnuUSetSecurityCode_Click() {
    frmEnterName prompt(this);
    prompt.setWindowTitle(QStringLiteral("Set Security Code"));
    prompt.ui.lblUserAction->setText(QStringLiteral("Enter 3-Digit Number"));
    prompt.ui.txtName->setMaxLength(3);
    prompt.Tag = QStringLiteral("0");
    prompt.exec();
    // Cancel leaves both the code in memory and the saved one unchanged. The digits are stored as
    // a number, so "007" becomes 7 and the range is 0 to 999. Access for the running session was
    // already decided in Form_Load and is not decided again here.
    if (gCancel != 0) return;
    // The dialog lets only one to three digits through.
    gAppSettings.SecurityCode = static_cast<int16_t>(prompt.ui.txtName->text().toInt());
    SaveAppSettings();
}
