// The file commands of catalog maintenance: New, Delete, Rename, Backup, Reserve Space.
#include "admin/catnames.h"
#include "admin/frmCatMaint.h"
#include "admin/frmCatSetup.h"
#include "companion/runprogram.h"
#include "mainwin/frmEnterName.h"
#include "mainwin/frmEnterNumber.h"
#include "mainwin/mainstate.h"
#include "platform/codepage.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/vbfile.h"
#include "store/catalog.h"
#include "store/fileopen.h"
#include "store/keyindex.h"
#include "store/settings.h"
#include "store/windowhelpers.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// gCatalogDir pointed elsewhere for the length of one call: the store writes a new
// catalog's default settings into gCatalogDir, and they belong beside the catalog's other
// files in the browsed directory.
class CatalogDirFor {
public:
    explicit CatalogDirFor(const std::string& dir) : saved_(std::exchange(gCatalogDir, dir)) {}
    ~CatalogDirFor() { gCatalogDir = saved_; }
    CatalogDirFor(const CatalogDirFor&) = delete;
    CatalogDirFor& operator=(const CatalogDirFor&) = delete;

private:
    std::string saved_;
};

std::string ExistingPath(const std::string& dir, const std::string& file) {
    return ResolvePath(JoinPath(dir, file));
}

// The catalog's files that exist, each with the name it would have under newName (empty
// newName: the files alone). Index files are those of the key fields.
std::vector<std::pair<std::string, std::string>> CatalogFiles(const std::string& dir,
                                                              const std::string& name,
                                                              const std::vector<int16_t>& keyFields,
                                                              const std::string& newName) {
    std::vector<std::pair<std::string, std::string>> files;
    auto add = [&](const std::string& from, const std::string& to) {
        const std::string path = ExistingPath(dir, from);
        if (FileExists(path)) files.emplace_back(path, to.empty() ? std::string() : JoinPath(dir, to));
    };
    for (int ext = 1; ext <= 4; ++ext) {
        add(name + gCatExt[ext], newName.empty() ? std::string() : newName + gCatExt[ext]);
    }
    for (const int16_t field : keyFields) {
        add(IndexFileName(field, name), newName.empty() ? std::string() : IndexFileName(field, newName));
    }
    return files;
}

} // namespace

// The key fields of a catalog before its files change: the definition in memory for the
// open catalog, otherwise the one its files hold.
static std::vector<int16_t> KeyFieldsOf(const frmCatMaint& window, const std::string& name) {
    FieldDefs defs = gFieldDef;
    if (!window.IsOpenCatalog(name)) {
        CatHeader header;
        ReadCatalogDefinition(window.sCatDir, name, defs, header);
    }
    std::vector<int16_t> fields;
    for (int16_t f = 0; f < kFieldCount; ++f) {
        if (IsKeyOption(defs[static_cast<size_t>(f)].Option)) fields.push_back(f);
    }
    return fields;
}

std::string frmCatMaint::AskCatalogName(const QString& caption) {
    frmEnterName prompt(this);
    prompt.setWindowTitle(caption);
    prompt.ui.lblUserAction->setText(QStringLiteral("Enter New Catalog Name"));
    prompt.Tag = QStringLiteral("0");
    prompt.exec();
    repaint();
    if (gCancel != 0) return std::string();
    return AnsiUpper(ToAnsi(prompt.ui.txtName->text()));
}

bool frmCatMaint::NewNameAllowed(const std::string& name, const std::string& abortedText,
                                 const std::string& renamedFrom) {
    if (!IsValidCatalogName(name)) {
        Beep();
        MsgBox("A catalog name is 1 to 8 letters and digits. " + abortedText);
        return false;
    }
    if (FileExists(JoinPath(sCatDir, name + gCatExt[1]))) {
        Beep();
        MsgBox("Catalog already exists. " + abortedText);
        return false;
    }
    // Index file names carry only six characters of the catalog's name: two catalogs of
    // one directory must not come to share them.
    const std::string clash = IndexNameClash(name, CatalogNamesIn(sCatDir), renamedFrom);
    if (!clash.empty()) {
        Beep();
        MsgBox("Catalog " + clash + " uses the same index files (the first six characters of "
               "the name are the same). " + abortedText);
        return false;
    }
    // Files left under the new name without its NAME.DAT would be written over by a
    // rename, or taken over as the new catalog's settings, macros and memos.
    const std::string leftover = LeftoverFileOf(name, renamedFrom);
    if (!leftover.empty()) {
        Beep();
        MsgBox("Catalog files named " + name + " exist already (" + leftover + "). " + abortedText);
        return false;
    }
    return true;
}

std::string frmCatMaint::LeftoverFileOf(const std::string& name, const std::string& renamedFrom) const {
    std::vector<std::string> files;
    for (int ext = 2; ext <= 4; ++ext) files.push_back(name + gCatExt[ext]);
    // A rename moves the key fields' index files, unless both names give the same ones.
    if (!renamedFrom.empty() && IndexNameStem(name) != IndexNameStem(renamedFrom)) {
        for (const int16_t field : KeyFieldsOf(*this, renamedFrom)) files.push_back(IndexFileName(field, name));
    }
    for (const std::string& file : files) {
        const std::string path = ExistingPath(sCatDir, file);
        if (FileExists(path)) return PathFileName(path);
    }
    return std::string();
}

void frmCatMaint::cmdNew_Click() {
    const std::string name = AskCatalogName(QStringLiteral("New Catalog"));
    if (name.empty() || !NewNameAllowed(name, "NEW Aborted.", std::string())) return;

    const std::string setPath = JoinPath(sCatDir, name + gCatExt[2]);
    {
        CatalogDirFor browsed(sCatDir);
        InitCatalogDefinition(name, gNewFieldDef, gNewHeader);
    }
    const std::string highlighted = HighlightedCatalog();
    if (!highlighted.empty() &&
        MsgBox("Copy format from highlighted catalog " + AnsiUpper(highlighted) + "?",
               MB_YESNO | MB_ICONQUESTION) == IDYES) {
        ReadCatalogDefinition(sCatDir, highlighted, gNewFieldDef, gNewHeader);
        gNewHeader.Count = 0;
    }
    frmCatSetup setup(this);
    setup.setWindowTitle(FromAnsi("Catalog Setup  (" + name + ")"));
    setup.exec();
    // Neither file was there before (NewNameAllowed): a catalog that did not come about
    // leaves none of them behind.
    auto removeNewFiles = [&] {
        for (const std::string& path : {setPath, JoinPath(sCatDir, name + gCatExt[1])}) {
            std::error_code ignored;
            fs::remove(ResolvePath(path), ignored);
        }
    };
    if (gCancel != 0) {
        removeNewFiles();
        return;
    }
    WriteCatalogDefinition(JoinPath(sCatDir, name), gNewFieldDef, gNewHeader);
    // The store has reported a failed write; a catalog short of its definition is not listed.
    std::error_code error;
    const auto setBytes = fs::file_size(ResolvePath(setPath), error);
    const auto datBytes = error ? 0 : fs::file_size(ResolvePath(JoinPath(sCatDir, name + gCatExt[1])), error);
    if (error || setBytes < static_cast<uintmax_t>(kSetFileBytes) || datBytes < static_cast<uintmax_t>(kHeaderBytes)) {
        removeNewFiles();
        MsgBox("The catalog could not be created. NEW Aborted.", MB_ICONEXCLAMATION);
        return;
    }
    AddCatalogToList(name);
    EnableCatalogButtons(true);
    if (ui.lstDB->currentRow() < 0) ui.lstDB->setCurrentRow(0);
}

void frmCatMaint::cmdDelete_Click() {
    const std::string name = HighlightedCatalog();
    if (name.empty()) return;
    if (MsgBox("Really want to delete catalog " + name + "?", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const std::vector<int16_t> keyFields = KeyFieldsOf(*this, name);
    const bool wasOpen = IsOpenCatalog(name);
    if (wasOpen) {
        CloseCatalogFile(gDatFile);
        gDatFile = 0;
        InitCatalogDefinition(name, gFieldDef, gCatHeader);
    }
    SetHourglass();
    DoEvents();
    for (const auto& file : CatalogFiles(sCatDir, name, keyFields, std::string())) {
        std::error_code error;
        if (!fs::remove(file.first, error) || error)
            MsgBox("Could not delete " + file.first + ".", MB_ICONEXCLAMATION);
    }
    SetNormalPointer();
    if (wasOpen) {
        gCurCatalog.clear();
        ui.lblCurCatalog->clear();
        WriteProfileString(gIniFile, "Database", "CurrentDB", "");
        DisableCatalogCommands();
    }
    RemoveHighlightedLine();
    if (ui.lstDB->count() > 0) {
        ui.lstDB->setCurrentRow(0);
    } else {
        EnableCatalogButtons(false);
    }
}

void frmCatMaint::cmdRename_Click() {
    const std::string newName = AskCatalogName(QStringLiteral("Rename Catalog"));
    if (newName.empty()) return;
    const std::string oldName = HighlightedCatalog();
    if (oldName.empty() || !NewNameAllowed(newName, "Rename Aborted.", oldName)) return;
    const std::vector<int16_t> keyFields = KeyFieldsOf(*this, oldName);
    const bool wasOpen = IsOpenCatalog(oldName);
    if (wasOpen) {
        CloseCatalogFile(gDatFile);
        gDatFile = 0;
    }
    SetHourglass();
    DoEvents();
    // A file that will not move puts the ones already moved back, so the catalog is never
    // left split between two names.
    std::vector<std::pair<std::string, std::string>> moved;
    bool failed = false;
    for (const auto& file : CatalogFiles(sCatDir, oldName, keyFields, newName)) {
        std::error_code error;
        fs::rename(file.first, file.second, error);
        if (error) {
            failed = true;
            break;
        }
        moved.push_back(file);
    }
    if (failed) {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            std::error_code ignored;
            fs::rename(it->second, it->first, ignored);
        }
    }
    SetNormalPointer();
    const std::string nameNow = failed ? oldName : newName;
    if (failed) MsgBox("The catalog could not be renamed. Rename Aborted.", MB_ICONEXCLAMATION);
    if (wasOpen) {
        gDatFile = OpenCatalog(sCatDir, nameNow);
        ui.lblCurCatalog->setText(FromAnsi(nameNow));
        gCurCatalog = nameNow;
        WriteProfileString(gIniFile, "Database", "CurrentDB", JoinPath(sCatDir, nameNow));
    }
    if (failed) return;
    RemoveHighlightedLine();
    AddCatalogToList(newName);
    HighlightLine(newName);
}

void frmCatMaint::cmdBackup_Click() {
    const std::string name = HighlightedCatalog();
    if (name.empty()) return;
    const bool wasOpen = IsOpenCatalog(name);
    if (wasOpen) {
        CloseCatalogFile(gDatFile);
        gDatFile = 0;
    }
    // The backup program reports its own failures; one that cannot be started at all
    // would otherwise pass unnoticed.
    if (RunProgram("zurader.exe " + JoinPath(sCatDir, name)) != 0)
        MsgBox("The backup program could not be started.", MB_ICONEXCLAMATION);
    if (wasOpen) gDatFile = OpenCatalog(sCatDir, name);
}

void frmCatMaint::cmdReserveSpace_Click() {
    frmEnterNumber prompt(this);
    prompt.setWindowTitle(QStringLiteral("Reserve Space"));
    prompt.ui.txtNumber->setMaxLength(4);
    prompt.ui.lblUserAction->setText(
        QStringLiteral("Enter the number of additional entries for which to reserve space."));
    prompt.exec();
    if (gCancel != 0) return;
    const int count = prompt.ui.txtNumber->text().toInt();
    const std::string name = HighlightedCatalog();
    if (name.empty()) return;
    FieldDefs defs;
    CatHeader header;
    ReadCatalogDefinition(sCatDir, name, defs, header);
    const float estimate = static_cast<float>(header.RecLen) * static_cast<float>(count) / 1024.0f;
    if (MsgBox(FormatReserveEstimate(estimate) + " K will be used. Proceed?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    SetHourglass();
    Entry blank;
    blank.Status = 0;
    for (int i = 0; i < kFieldCount; ++i) {
        const int16_t length = header.Length[static_cast<size_t>(i)];
        if (length > 0) blank.Fields[static_cast<size_t>(i)] = std::string(static_cast<size_t>(length), ' ');
    }
    const int16_t file = OpenFileChecked(ResolvePath(JoinPath(sCatDir, name + gCatExt[1])), vb::ModeBinary);
    if (file != 0) {
        // WriteEntry reports a failed write (a full disk); the slots after it are not tried,
        // and the close that fails on the same cause is not reported again.
        bool written = true;
        for (int n = 1; n <= count && written; ++n)
            written = WriteEntry(blank, header, header.Count + static_cast<float>(n), file);
        try {
            vb::Close(file);
        } catch (const vb::FileError& error) {
            if (written)
                MsgBox(std::string("The space could not be reserved: ") + error.what(), MB_ICONEXCLAMATION);
        }
    }
    SetNormalPointer();
}
