// Memos, pictures and sounds of the current entry: the memo editor and Remove Memo (they
// write gEntry, not the screen), the picture and sound names on line 20, the picture
// window, the thumbnail switch and the playing of the entry's wave file.
#include "companion/mediafiles.h"
#include "mainwin/frmMemo.h"
#include "mainwin/frmPicSound.h"
#include "mainwin/frmPicture.h"
#include "mainwin/frmPYMMain.h"
#include "mainwin/mainstate.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/sound.h"
#include "platform/vbfile.h"
#include "store/catalog_bytes.h"
#include "store/fileopen.h"
#include "store/memo.h"

#include <QLineEdit>

namespace {

// Writes 1420 blanks over memo record memoNo. False (after the message) when the file
// could not be opened or written.
bool BlankMemoRecord(int64_t memoNo) {
    const int16_t memFile =
        OpenFileChecked(storefile::FilePath(gCatalogDir, gCurCatalog + ".MEM"), vb::ModeBinary);
    if (memFile == 0) return false;
    const std::string blanks(static_cast<size_t>(kMemoBytes), ' ');
    try {
        vb::PutBytes(memFile, (memoNo - 1) * kMemoBytes, blanks.data(), blanks.size());
        vb::Close(memFile);
        return true;
    } catch (const vb::FileError& error) {
        try {
            vb::Close(memFile);
        } catch (const vb::FileError&) {
            // The write error is the one reported.
        }
        storefile::ReportFileFailure(error);
        return false;
    }
}

} // namespace

std::string frmPYMMain::namesLine() const {
    return FieldLineCount() > 20 ? ToAnsi(txtFieldData(20)->text()) : std::string();
}

void frmPYMMain::mnuEMemo_Click() {
    if (gDatFile == 0) return;
    frmMemo memo(this);
    if (memo.exec() == QDialog::Accepted) SetPanelText(QStringLiteral("Deleted"), QStringLiteral("SEE MEMO"));
}

void frmPYMMain::mnuERemoveMemo_Click() {
    if (gDatFile == 0) return;
    if (!(gEntry.MemoNo >= 1)) {
        MsgBox("No memo to delete.");
        return;
    }
    // When the memo file cannot be opened or written the entry keeps its memo number.
    if (!BlankMemoRecord(storefile::WholeNumber(gEntry.MemoNo))) return;
    const float memoNo = gEntry.MemoNo;
    gEntry.MemoNo = 0;
    // The entry as stored still names the (now blank) record: keep its number.
    if (!WriteEntry(gEntry, gCatHeader, gEntryNo, gDatFile)) {
        gEntry.MemoNo = memoNo;
        return;
    }
    SetPanelText(QStringLiteral("Deleted"), QString());
}

void frmPYMMain::mnuEPicSound_Click() {
    if (gDatFile == 0 || FieldLineCount() <= 20) return;
    {
        frmPicSound names(*txtFieldData(20), this);
        if (names.exec() != QDialog::Accepted) return;
    }
    // A save that failed leaves the screen as it is, the new names included, for another try.
    if (!saveEntry()) return;
    ReadEntry(gEntry, gCatHeader, gEntryNo, gDatFile);
    ShowEntry(gEntry);
}

void frmPYMMain::mnuVShowBMP_Click() {
    frmPicture picture(this);
    if (picture.Form_Load(namesLine())) picture.exec();
}

void frmPYMMain::mnuVThumbnail_Click() {
    // The thumbnail box's visibility is the state; the menu check follows it (a checkable
    // item has already changed its check when it is triggered).
    if (!ui.Image1->isHidden()) {
        ui.mnuVThumbnail->setChecked(false);
        ui.Image1->hide();
        ui.Image1->setPixmap(ui.Image3->pixmap());
        return;
    }
    ui.mnuVThumbnail->setChecked(true);
    ui.Image1->show();
    if (const std::string name = NamedFile(&GetBMPName, namesLine()); !name.empty()) showEntryPicture(name);
}

void frmPYMMain::mnuVPlayWav_Click() {
    if (!sPlayingSound.empty()) {
        MMControl1->Command(QStringLiteral("Stop"));
        return;
    }
    const std::string name = NamedFile(&GetWAVName, namesLine());
    if (name.empty()) {
        MsgBox("No Sound File");
        return;
    }
    sPlayingSound = name;
    PlaySoundFile(ResolvePath(JoinPath(gCatalogDir, name)));
}

void frmPYMMain::PlaySoundFile(const std::string& path) {
    // Without a prepared device no completion will come to end the playing, so the sound
    // counts as finished at once and the next Sound tries again.
    if (!gSoundOK) {
        sPlayingSound.clear();
        return;
    }
    MMControl1->FileName = FromPathBytes(path);
    // A failed Open signals Done too, which clears the playing state.
    MMControl1->Command(QStringLiteral("Open"));
    if (MMControl1->Error() == 0) MMControl1->Command(QStringLiteral("Play"));
}

void frmPYMMain::MMControl1_Done() {
    sPlayingSound.clear();
    MMControl1->Command(QStringLiteral("Close"));
}
