#pragma once
// Catalog maintenance: the catalogs of one browsed directory with their entry counts, and
// the commands Select, New, Change Format, Delete, Rename, Backup, Import dBase and Reserve
// Space on the highlighted one. The main window stays disabled while the window is open.
#include "ui_frmCatMaint.h"

#include <QDialog>

#include <string>

class FileList;

class frmCatMaint : public QDialog {
    Q_OBJECT
public:
    explicit frmCatMaint(QWidget* parent = nullptr);
    ~frmCatMaint() override;

    Ui::frmCatMaint ui;
    FileList* filDB = nullptr;  // hidden, pattern "*.DAT"

    // The browsed directory, no trailing "/"; the root is the empty text.
    std::string sCatDir;
    bool bIgnoreDirChange = false;

    void FillCatalogList();
    void AddCatalogToList(const std::string& name);
    void EnableCatalogButtons(bool on);
    // The highlighted catalog (first eight characters of the line, trailing blanks
    // removed), empty when no line is highlighted.
    std::string HighlightedCatalog() const;
    // Whether name in sCatDir is the open catalog.
    bool IsOpenCatalog(const std::string& name) const;

    void cmdSelect_Click();
    void cmdNew_Click();
    void cmdChangeFormat_Click();
    void cmdDelete_Click();
    void cmdRename_Click();
    void cmdBackup_Click();
    void cmdReserveSpace_Click();
    // Import dBase (cmdImportDBase) is laid out here; its command comes with the dBASE import.
    void cmdOK_Click();
    void dirList_Change();
    void drvList_Change();

protected:
    void reject() override;

private:
    void Form_Load();
    // Name prompt of New and Rename; the upper-cased name, or empty after Cancel.
    std::string AskCatalogName(const QString& caption);
    // The checks a new name must pass in sCatDir; false after its message.
    bool NewNameAllowed(const std::string& name, const std::string& abortedText,
                        const std::string& renamedFrom);
    // The first file of catalog name (besides NAME.DAT) that exists in sCatDir: its
    // .SET, .MCR or .MEM, and for a rename from renamedFrom the index files it would
    // move onto. Empty when there is none.
    std::string LeftoverFileOf(const std::string& name, const std::string& renamedFrom) const;
    void RemoveHighlightedLine();
    void HighlightLine(const std::string& name);
};

// The directory as catalog maintenance holds it: the root as the empty text.
std::string CatalogDirOf(const std::string& path);
