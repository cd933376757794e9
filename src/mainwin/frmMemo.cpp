#include "mainwin/frmMemo.h"

#include "mainwin/promptstyle.h"
#include "platform/codepage.h"
#include "platform/vbfile.h"
#include "store/catalog.h"
#include "store/catalog_bytes.h"
#include "store/fileopen.h"
#include "store/memo.h"
#include "store/windowhelpers.h"

#include <QPainter>
#include <QTextCursor>

#include <algorithm>

namespace {

std::string StoredForm(const QString& text) {
    QString crlf = text;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToAnsi(crlf);
}

QString EditorForm(const std::string& stored) {
    QString text = FromAnsi(stored);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The number a new memo takes: the record after the last one. A file whose length is not
// a whole number of records keeps its partial last record too.
int64_t NextMemoNumber(int16_t memFile) {
    const int64_t length = vb::LOF(memFile);
    return (length + kMemoBytes - 1) / kMemoBytes + 1;
}

} // namespace

frmMemo::frmMemo(QWidget* parent) : CancelFlagDialog(parent) {
    ui.setupUi(this);
    ApplyDialogLook(*this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(size());
    connect(ui.cmdOK, &QPushButton::clicked, this, &frmMemo::cmdOK_Click);
    connect(ui.cmdCancel, &QPushButton::clicked, this, &frmMemo::cmdCancel_Click);
    connect(ui.txtMemo, &QPlainTextEdit::textChanged, this, &frmMemo::txtMemo_Change);
    Form_Load();
}

void frmMemo::Form_Load() {
    CenterForm(*this);
    ui.txtMemo->setPlainText(EditorForm(ReadMemo()));
    lastText_ = ui.txtMemo->toPlainText();
}

std::string frmMemo::MemoText() const { return StoredForm(ui.txtMemo->toPlainText()); }

// Refuses a change that makes the memo longer than its record.
void frmMemo::txtMemo_Change() {
    const QString text = ui.txtMemo->toPlainText();
    if (StoredForm(text).size() <= static_cast<size_t>(kMemoBytes)) {
        lastText_ = text;
        return;
    }
    // The cursor goes back to where it stood before the refused insertion.
    const int inserted = static_cast<int>(text.size() - lastText_.size());
    const int position = std::max(0, ui.txtMemo->textCursor().position() - inserted);
    const QSignalBlocker blocker(ui.txtMemo);
    ui.txtMemo->setPlainText(lastText_);
    QTextCursor cursor = ui.txtMemo->textCursor();
    cursor.setPosition(std::min(position, static_cast<int>(lastText_.size())));
    ui.txtMemo->setTextCursor(cursor);
}

void frmMemo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ui.txtMemo->setFocus();
}

void frmMemo::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    Draw3DFrame(*this, *ui.txtMemo);
}

void frmMemo::cmdOK_Click() {
    sMemo = MemoText();
    sMemo.resize(static_cast<size_t>(kMemoBytes), ' ');
    const std::string path = storefile::FilePath(gCatalogDir, gCurCatalog + ".MEM");
    const int16_t memFile = OpenFileChecked(path, vb::ModeRandom, kMemoBytes);
    // No file (a file error the user cancelled): nothing is written and the editor stays
    // open, so the text typed is not lost.
    if (memFile == 0) return;
    const float memoNoBefore = gEntry.MemoNo;
    try {
        const int64_t memoNo =
            gEntry.MemoNo >= 1 ? storefile::WholeNumber(gEntry.MemoNo) : NextMemoNumber(memFile);
        vb::PutRecord(memFile, memoNo, sMemo.data());
        vb::Close(memFile);
        gEntry.MemoNo = static_cast<float>(memoNo);
    } catch (const vb::FileError& error) {
        if (vb::IsOpen(memFile)) {
            try {
                vb::Close(memFile);
            } catch (const vb::FileError&) {
                // The write error is the one reported.
            }
        }
        storefile::ReportFileFailure(error);
        return;
    }
    // An entry that could not be written keeps the memo number it has on disk, and the
    // editor stays open with the text (a new record written meanwhile stays unused).
    if (!WriteEntry(gEntry, gCatHeader, gEntryNo, gDatFile)) {
        gEntry.MemoNo = memoNoBefore;
        return;
    }
    confirm();
}

void frmMemo::cmdCancel_Click() { reject(); }

