// Entry editing: Save, Delete, Undelete, Copy Last, Copy Any Previous and the one-line
// ditto. Save is the only command that takes the screen's texts into the catalog; it keeps
// every key index in step with the stored entry.
#include "mainwin/frmBldIndex.h"
#include "mainwin/frmPYMMain.h"
#include "mainwin/mainstate.h"
#include "mainwin/navigation.h"
#include "platform/codepage.h"
#include "platform/events.h"
#include "store/keyindex.h"

#include <QLineEdit>

#include <memory>

namespace {

// The saving window lets pending events run this many times before it goes.
constexpr int kSavePauseEvents = 100;

QString NumberText(float number) { return QString::number(static_cast<double>(number), 'f', 0); }

std::string TrimRight(const std::string& text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The key indexes of every key field, open for one command.
class OpenedKeyIndexes {
public:
    OpenedKeyIndexes() { OpenKeyIndexes(list_); }
    ~OpenedKeyIndexes() { CloseKeyIndexes(list_); }
    OpenedKeyIndexes(const OpenedKeyIndexes&) = delete;
    OpenedKeyIndexes& operator=(const OpenedKeyIndexes&) = delete;
    const IndexSlots& list() const { return list_; }

private:
    IndexSlots list_{};
};

} // namespace

bool frmPYMMain::isNewEntry() const { return gEntryNo == gCatHeader.Count + 1; }

void frmPYMMain::focusFirstShownLine() {
    for (int i = 0; i < 20 && i < FieldLineCount(); ++i) {
        if (gCatHeader.Length[static_cast<size_t>(i)] > 0) {
            txtFieldData(i)->setFocus();
            return;
        }
    }
}

void frmPYMMain::mnuESaveEntry_Click() { saveEntry(); }

bool frmPYMMain::saveEntry() {
    if (gDatFile == 0) return false;
    auto saving = std::make_unique<frmBldIndex>(this);
    saving->setWindowTitle(QStringLiteral("Saving..."));
    saving->ui.lblFieldName->clear();
    saving->ui.lblRecNum->setText(NumberText(gEntryNo));
    // The main window keeps the focus, so that it goes back to the first line afterwards.
    saving->setAttribute(Qt::WA_ShowWithoutActivating);
    saving->show();
    saving->repaint();

    const float n = gEntryNo;
    const bool isNew = isNewEntry();
    bool written = false;
    {
        OpenedKeyIndexes indexes;
        // gEntry still holds the entry as it was read: its keys are the ones stored.
        const Entry before = gEntry;
        if (!isNew) DeleteEntryKeys(indexes.list(), gEntry, n);
        GetScreenFields(gEntry);
        gEntry.Status = ENTRY_ACTIVE;
        written = WriteEntry(gEntry, gCatHeader, gEntryNo, gDatFile);
        if (written) {
            if (before.Status == ENTRY_DELETED) SetPanelText(QStringLiteral("Deleted"), QString());
            AddEntryKeys(indexes.list(), gEntry, n);
        } else {
            // The write has been reported; the catalog and its indexes stay as they were
            // and the typed texts stay on the screen for another try.
            gEntry = before;
            if (!isNew && gEntry.Status == ENTRY_ACTIVE) AddEntryKeys(indexes.list(), gEntry, n);
        }
    }
    if (isNew && written) {
        gCatHeader.Count = n;
        WriteCatHeader(gDatFile, gCatHeader);
        mnuEEraseScreen_Click();
    }
    for (int i = 0; i < kSavePauseEvents; ++i) DoEvents();
    saving.reset();
    // As an owned window closes, its owner becomes the active window again.
    if (isVisible() && !isActiveWindow()) activateWindow();
    focusFirstShownLine();
    return written;
}

void frmPYMMain::mnuEDeleteEntry_Click() {
    if (gDatFile == 0) return;
    if (gEntry.Status == ENTRY_DELETED) {
        mnuESaveEntry_Click();
        return;
    }
    // The screen is not read: unsaved edits stay on the screen only. The keys go only once
    // the entry is stored as deleted, so a failed write leaves entry and index matching.
    const int16_t status = gEntry.Status;
    gEntry.Status = ENTRY_DELETED;
    if (!WriteEntry(gEntry, gCatHeader, gEntryNo, gDatFile)) {
        gEntry.Status = status;
        return;
    }
    SetPanelText(QStringLiteral("Deleted"), QStringLiteral("DELETED"));
    if (!isNewEntry()) {
        OpenedKeyIndexes indexes;
        DeleteEntryKeys(indexes.list(), gEntry, gEntryNo);
    }
}

void frmPYMMain::mnuEUndeleteEntry_Click() {
    if (gDatFile == 0 || gEntry.Status != ENTRY_DELETED) return;
    gEntry.Status = ENTRY_ACTIVE;
    if (!WriteEntry(gEntry, gCatHeader, gEntryNo, gDatFile)) {
        gEntry.Status = ENTRY_DELETED;
        return;
    }
    SetPanelText(QStringLiteral("Deleted"), QString());
    if (!isNewEntry()) {
        OpenedKeyIndexes indexes;
        AddEntryKeys(indexes.list(), gEntry, gEntryNo);
    }
}

// Shows a stored entry without making it the current one: Save then stores the copied
// texts as the current entry.
void frmPYMMain::showCopyOf(float entryNo) {
    Entry copy;
    if (ReadEntry(copy, gCatHeader, entryNo, gDatFile) == -1) ShowEntry(copy);
}

void frmPYMMain::mnuECopyLast_Click() {
    if (gDatFile == 0 || gEntryNo == 1) return;
    showCopyOf(gEntryNo - 1);
}

void frmPYMMain::mnuECopyPrev_Click() {
    if (gDatFile == 0) return;
    if (const auto number = AskEntryNumber(*this, QStringLiteral("Copy Any Previous"),
                                           QStringLiteral("Enter the number of the entry you wish to copy.")))
        showCopyOf(*number);
}

void frmPYMMain::DittoField() {
    if (gDatFile == 0 || gEntryNo == 1) return;
    if (iCurLine < 0 || iCurLine >= FieldLineCount()) return;
    Entry previous;
    if (ReadEntry(previous, gCatHeader, gEntryNo - 1, gDatFile) != -1) return;
    txtFieldData(iCurLine)->setText(FromAnsi(TrimRight(previous.Fields[static_cast<size_t>(iCurLine)])));
}
