/*
 * Lists the catalogs of a chosen directory and makes one of them the program's open catalog. A new
 * drive moves the directory list, and a change of directory refills the catalog list through the
 * hidden filDB; bIgnoreDirChange holds both handlers back while code sets those lists itself. The
 * highlighted line supplies the catalog name, and cmdSelect_Click then replaces the global name,
 * directory, file number and settings. Form_Load disables the main window and cmdOK_Click enables
 * it again.
 */
#include "admin/frmCatMaint.h"

#include "admin/catnames.h"
#include "mainwin/frmPYMMain.h"
#include "mainwin/promptstyle.h"
#include "platform/codepage.h"
#include "platform/filelist.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "store/appsettings.h"
#include "store/catalog.h"
#include "store/fileopen.h"
#include "store/macros.h"
#include "store/reportformat.h"
#include "store/settings.h"
#include "store/windowhelpers.h"

#include <QPalette>

#include <array>
#include <filesystem>
#include <system_error>

namespace {

bool ReadOnlyAccess() { return gAppSettings.SecurityCode == kSecurityReadOnly; }

// Catalog names are shown and compared in upper case.
std::string Upper(const std::string& name) { return AnsiUpper(name); }

// The same directory, also when one of the two names reaches it through a link or a
// different spelling.
bool SameDirectory(const std::string& a, const std::string& b) {
    // Equal spellings need no disk access. Otherwise the file system decides, and directories it
    // cannot examine count as different.
    if (a == b) return true;
    std::error_code error;
    return std::filesystem::equivalent(a.empty() ? "/" : a, b.empty() ? "/" : b, error) && !error;
}

} // namespace

// The root is held as an empty text, which is turned back into "/" where a real path is needed.
std::string CatalogDirOf(const std::string& path) { return path == "/" ? std::string() : path; }

frmCatMaint::frmCatMaint(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    ApplyDialogLook(*this);
    // With only the title hint given, the title bar carries no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    QPalette grey = palette();
    grey.setColor(QPalette::Base, QColor(192, 192, 192));
    for (QWidget* list : {static_cast<QWidget*>(ui.drvList), static_cast<QWidget*>(ui.dirList),
                          static_cast<QWidget*>(ui.lstDB)})
        list->setPalette(grey);
    filDB = new FileList(this);
    filDB->hide();
    ui.lstDB->setSortingEnabled(true);

    connect(ui.cmdSelect, &QPushButton::clicked, this, &frmCatMaint::cmdSelect_Click);
    connect(ui.lstDB, &QListWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });
    connect(ui.cmdNew, &QPushButton::clicked, this, &frmCatMaint::cmdNew_Click);
    connect(ui.cmdChangeFormat, &QPushButton::clicked, this, &frmCatMaint::cmdChangeFormat_Click);
    connect(ui.cmdDelete, &QPushButton::clicked, this, &frmCatMaint::cmdDelete_Click);
    connect(ui.cmdRename, &QPushButton::clicked, this, &frmCatMaint::cmdRename_Click);
    connect(ui.cmdBackup, &QPushButton::clicked, this, &frmCatMaint::cmdBackup_Click);
    connect(ui.cmdReserveSpace, &QPushButton::clicked, this, &frmCatMaint::cmdReserveSpace_Click);
    connect(ui.cmdOK, &QPushButton::clicked, this, &frmCatMaint::cmdOK_Click);
    connect(ui.dirList, &DirList::Change, this, &frmCatMaint::dirList_Change);
    connect(ui.drvList, &DriveList::Change, this, &frmCatMaint::drvList_Change);
    // Comes last because loading uses filDB, and because the handlers connected above can already
    // run while it sets the lists.
    Form_Load();
}

frmCatMaint::~frmCatMaint() = default;

void frmCatMaint::Form_Load() {
    EnableMainWindow(false);
    CenterForm(*this);
    bIgnoreDirChange = true;
    // A catalog directory that is gone leaves the lists where they were.
    ui.dirList->SetPath(gCatalogDir.empty() ? "/" : gCatalogDir);
    // The path is read back from the list, not taken from gCatalogDir, so that sCatDir, the drive
    // and filDB agree with what is shown even if the catalog directory is gone.
    sCatDir = CatalogDirOf(ui.dirList->Path());
    ui.drvList->SetDrive(ui.dirList->Path());
    filDB->SetPath(ui.dirList->Path());
    bIgnoreDirChange = false;
    if (gDlgBaseUnitX <= 0) InitTextMetrics();
    // A horizontal dialog unit is a quarter of the base unit, hence the 4. With gMaxCharPx 12 and
    // gDlgBaseUnitX 8 the stop is 480 / 8 = 60. The max keeps the divisor above zero.
    const std::array<int16_t, 1> stops{
        static_cast<int16_t>((gMaxCharPx * 10 * 4) / std::max<int>(gDlgBaseUnitX, 1))};
    SetListTabStops(*ui.lstDB, stops);
    if (ui.lstDB->count() == 0) FillCatalogList();
    // This also covers cmdNew and cmdImportDBase, which EnableCatalogButtons leaves alone.
    if (ReadOnlyAccess()) {
        for (QPushButton* button : {ui.cmdNew, ui.cmdChangeFormat, ui.cmdDelete, ui.cmdReserveSpace,
                                    ui.cmdRename, ui.cmdImportDBase})
            button->setEnabled(false);
    }
}

// Lines are added to what the list already holds, so it must be empty beforehand.
void frmCatMaint::FillCatalogList() {
    filDB->SetPattern("*.DAT");
    const std::string current = Upper(gCurCatalog);
    for (int i = 0; i < filDB->ListCount(); ++i) {
        const std::string file = filDB->List(i);
        const std::string name = Upper(file.substr(0, file.size() - 4));
        // The commands address a catalog by its name of 1 to 8 letters and digits; other
        // files that end in .DAT are not catalogs of this program and are passed over.
        if (!IsValidCatalogName(name)) continue;
        if (!FileExists(JoinPath(sCatDir, name + ".SET"))) {
            MsgBox("Error loading catalog " + name);
            continue;
        }
        AddCatalogToList(name);
        if (name == current) {
            HighlightLine(name);
            ui.lblCurCatalog->setText(FromAnsi(name));
        }
    }
    const bool any = ui.lstDB->count() > 0;
    EnableCatalogButtons(any);
    if (any && ui.lstDB->currentRow() < 0) ui.lstDB->setCurrentRow(0);
}

// The line is the name padded to 8 characters, a tab and the entry count. HighlightedCatalog and
// HighlightLine cut the name out of the first 8 characters, so the three must change together.
void frmCatMaint::AddCatalogToList(const std::string& name) {
    FieldDefs defs;
    CatHeader header;
    ReadCatalogDefinition(sCatDir, name, defs, header);
    std::string line = name;
    line.resize(std::max<size_t>(8, line.size()), ' ');
    line += '\t';
    line += std::to_string(static_cast<long long>(header.Count));
    ui.lstDB->addItem(FromAnsi(line));
}

void frmCatMaint::EnableCatalogButtons(bool on) {
    for (QPushButton* button : {ui.cmdBackup, ui.cmdChangeFormat, ui.cmdRename, ui.cmdDelete,
                                ui.cmdReserveSpace, ui.cmdSelect})
        button->setEnabled(on);
    // Runs after the general switch, so read-only access wins even when on is true; backup and
    // select stay available.
    if (ReadOnlyAccess()) {
        for (QPushButton* button : {ui.cmdChangeFormat, ui.cmdRename, ui.cmdDelete, ui.cmdReserveSpace})
            button->setEnabled(false);
    }
}

std::string frmCatMaint::HighlightedCatalog() const {
    const QListWidgetItem* item = ui.lstDB->currentItem();
    // A list can have a current item that is not selected; that counts as no catalog.
    if (!item || !item->isSelected()) return std::string();
    std::string name = ToAnsi(item->text()).substr(0, 8);
    // For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    name.erase(name.find_last_not_of(" \t") + 1);
    return name;
}

// Expects name in upper case. The directory is compared too, since another directory may hold a
// catalog of the same name.
bool frmCatMaint::IsOpenCatalog(const std::string& name) const {
    return !gCurCatalog.empty() && name == Upper(gCurCatalog) && SameDirectory(sCatDir, gCatalogDir);
}

void frmCatMaint::HighlightLine(const std::string& name) {
    for (int row = 0; row < ui.lstDB->count(); ++row) {
        std::string line = ToAnsi(ui.lstDB->item(row)->text()).substr(0, 8);
        line.erase(line.find_last_not_of(" \t") + 1);
        if (line == name) {
            ui.lstDB->setCurrentRow(row);
            return;
        }
    }
}

void frmCatMaint::RemoveHighlightedLine() {
    // takeItem hands the item over to the caller, who must delete it. Without a current row it
    // returns null, and the delete does nothing.
    delete ui.lstDB->takeItem(ui.lstDB->currentRow());
}

void frmCatMaint::dirList_Change() {
    if (bIgnoreDirChange) return;
    filDB->SetPath(ui.dirList->Path());
    sCatDir = CatalogDirOf(ui.dirList->Path());
    ui.lstDB->clear();
    ui.lblCurCatalog->clear();
    FillCatalogList();
}

void frmCatMaint::drvList_Change() {
    if (bIgnoreDirChange) return;
    // On success nothing more is done here: refilling the catalog list is left to dirList_Change.
    if (ui.dirList->SetPath(ui.drvList->Drive())) return;
    // A root that cannot be read: back to the directory list's, silently.
    bIgnoreDirChange = true;
    ui.drvList->SetDrive(ui.dirList->Path());
    bIgnoreDirChange = false;
}

void frmCatMaint::cmdSelect_Click() {
    const bool wasOpen = !gCurCatalog.empty();
    if (wasOpen) {
        // The old catalog's settings are saved while gCurCatalog and gCatSettings still belong to
        // it.
        WriteCatSettings(gCurCatalog, gCatSettings);
        CloseCatalogFile(gDatFile);
        gDatFile = 0;
    }
    const std::string name = HighlightedCatalog();
    // No highlighted line gives 0, the same as a failed open, so both take the path below.
    const int16_t file = name.empty() ? 0 : OpenCatalog(sCatDir, name);
    if (file == 0) {
        MsgBox("The default catalog is invalid or missing. No catalog selected.", MB_ICONEXCLAMATION);
        if (wasOpen) {
            // The global name and directory have not been changed yet, so they still lead back to
            // the catalog just closed.
            gDatFile = OpenCatalog(gCatalogDir, gCurCatalog);
            // The catalog that was open may have gone too: then none is open.
            if (gDatFile == 0) {
                gCurCatalog.clear();
                ui.lblCurCatalog->clear();
                DisableCatalogCommands();
            }
        }
        return;
    }
    frmPYMMain* main = frmPYMMain::instance();
    if (!wasOpen && main) main->EnableCatalogCommands();
    gCurCatalog = name;
    gDatFile = file;
    gCatalogDir = sCatDir;
    ReadCatSettings(name, gCatSettings);
    // The report in use is loaded again under the new catalog. If that fails only the report is
    // dropped; the catalog stays selected.
    if (!gReportName.empty() && !LoadReportFormat(gReportName, gActiveLayout, gActiveLayoutOpts)) {
        Beep();
        MsgBox("Report " + gReportName + " is missing or invalid. No report selected.", MB_ICONEXCLAMATION);
        gReportName.clear();
    }
    if (main) main->SetPanelText("Sorted", gCatSettings.IsSorted == 1 ? "SORTED" : "UNSORTED");
    if (FileExists(JoinPath(gCatalogDir, name + ".MCR"))) LoadMacros();
    WriteProfileString(gIniFile, "Database", "CurrentDB", JoinPath(sCatDir, name));
    ui.lblCurCatalog->setText(FromAnsi(name));
}

// Undoes the disabling done in Form_Load. Every way of closing the dialog has to pass through
// here, or the main window would stay disabled.
void frmCatMaint::cmdOK_Click() {
    EnableMainWindow(true);
    accept();
}

// Esc closes the window as OK does.
void frmCatMaint::reject() { cmdOK_Click(); }
