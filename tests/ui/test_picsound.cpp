// Pictures and the picture/sound names: the name editor, the picture window, the
// thumbnail switch and the thumbnail click.
#include "test_edit_support.h"

#include "mainwin/frmPicSound.h"
#include "mainwin/frmPicture.h"
#include "platform/vbfile.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>

namespace {

// A 32-bit image saved as BMP loses nothing, so tests can compare this colour exactly.
const QColor kRed(200, 10, 10);

class Pictures : public EditWindowTest {
protected:
    void SetUp() override {
        // Width and height differ, so the window size test would notice if they were swapped.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(kRed);
        ASSERT_TRUE(picture.save(QString::fromStdString(session.path("PIC.BMP")), "BMP"));
        // One entry for each situation: both names with the picture on disk, a picture name
        // without a file, and no names at all.
        open({{0, 10}, {20, 25}}, {{Fields({{0, "named"}, {20, "BELL.WAV PIC.BMP"}})},
                                   {Fields({{0, "gone"}, {20, "GONE.BMP"}})},
                                   {Fields({{0, "none"}})}});
    }
    // Without a pixmap the image is null and pixelColor gives an invalid colour, so a missing
    // thumbnail fails the comparison instead of crashing.
    QColor thumbnailColour() const { return window->ui.Image1->pixmap().toImage().pixelColor(5, 5); }
    bool pictureEnabled() const { return window->ui.mnuVShowBMP->isEnabled(); }
    bool soundEnabled() const { return window->ui.mnuVPlayWav->isEnabled(); }
};

TEST_F(Pictures, EditorShowsTheNamesAndCancelChangesNothing) {
    showEntry(1);
    ModalDriver driver;
    driver.then([](QWidget* modal) {
        auto* names = qobject_cast<frmPicSound*>(modal);
        ASSERT_NE(names, nullptr);
        EXPECT_EQ(names->ui.txtWavFile->text(), QStringLiteral("BELL.WAV"));
        EXPECT_EQ(names->ui.txtBmpFile->text(), QStringLiteral("PIC.BMP"));
        // Two names of 12 characters and the blank between them just fill the 25 characters of
        // field 20.
        EXPECT_EQ(names->ui.txtWavFile->maxLength(), 12);
        names->ui.btnCancel->click();
    });
    window->mnuEPicSound_Click();
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(line(20), QStringLiteral("BELL.WAV PIC.BMP"));
    // The stored field is padded to its width, so only the 16 characters of the two names are
    // compared.
    EXPECT_EQ(stored(1).Fields[20].substr(0, 16), "BELL.WAV PIC.BMP");
}

TEST_F(Pictures, OnlyAPictureNameStoresABlankAndTheName) {
    showEntry(3);
    ModalDriver driver;
    driver.then([](QWidget* modal) {
        auto* names = qobject_cast<frmPicSound*>(modal);
        ASSERT_NE(names, nullptr);
        EXPECT_TRUE(names->ui.txtWavFile->text().isEmpty());
        names->ui.txtBmpFile->setText("PIC.BMP");
        names->ui.btnOK->click();
    });
    window->mnuEPicSound_Click();
    EXPECT_TRUE(driver.done());
    // The blank separates the sound name from the picture name. It stays in front when there is no
    // sound, which keeps PIC.BMP from being taken for the sound. The 8 characters are then padded
    // to 25.
    std::string expected = " PIC.BMP";
    expected.resize(25, ' ');
    EXPECT_EQ(stored(3).Fields[20], expected);
    EXPECT_EQ(gEntryNo, 3);
    EXPECT_EQ(line(0), QStringLiteral("none"));
    // The menu items and the thumbnail follow the new names at once, without showing the entry
    // again.
    EXPECT_TRUE(pictureEnabled());
    EXPECT_FALSE(soundEnabled());
    EXPECT_EQ(thumbnailColour(), kRed);
    EXPECT_TRUE(session.messages.empty());
}

TEST_F(Pictures, AFailedSaveKeepsTheNewNamesAndTheTypedTextsOnScreen) {
    showEntry(3);
    type(0, "edited");
    // Closed only after showEntry, which has to read the entry from this file.
    vb::Close(gDatFile);  // the save's write fails
    ModalDriver driver;
    driver.then([](QWidget* modal) {
        auto* names = qobject_cast<frmPicSound*>(modal);
        ASSERT_NE(names, nullptr);
        names->ui.txtBmpFile->setText("PIC.BMP");
        names->ui.btnOK->click();
    });
    window->mnuEPicSound_Click();
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(session.messages.size(), 1u);  // the write error, and no read after it
    // Reading the entry back after the failed write would have replaced the typed text with the
    // stored one.
    EXPECT_EQ(line(0), QStringLiteral("edited"));
    EXPECT_EQ(line(20), QStringLiteral(" PIC.BMP"));
    EXPECT_EQ(gEntryNo, 3);
}

TEST_F(Pictures, PictureWindowTakesThePicturesSizeAndClosesOnAKeyOrAClick) {
    showEntry(1);
    // Two rounds cover both ways in and both ways out: the command closed by a key, then the
    // thumbnail click closed by a click.
    for (bool byKey : {true, false}) {
        ModalDriver driver;
        driver.then([byKey](QWidget* modal) {
            auto* picture = qobject_cast<frmPicture*>(modal);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->size(), QSize(40, 30));
            EXPECT_EQ(picture->ui.Image1->pixmap().toImage().pixelColor(1, 1), kRed);
            if (byKey) QTest::keyClick(picture, Qt::Key_X);
            else QTest::mouseClick(picture->ui.Image1, Qt::LeftButton);
        });
        // A click on the thumbnail opens it as the Picture command does.
        if (byKey) window->mnuVShowBMP_Click();
        else QTest::mouseClick(window->ui.Image1, Qt::LeftButton);
        EXPECT_TRUE(driver.done()) << byKey;
    }
    EXPECT_TRUE(session.messages.empty());
}

TEST_F(Pictures, MissingOrUnnamedPictureGivesItsMessageAndNoWindow) {
    struct Case {
        float entry;
        std::string message;
    };
    window->mnuVThumbnail_Click();  // off, so that showing the entry loads nothing
    for (const Case& c : {Case{2, "Error Loading Picture: GONE.BMP"}, Case{3, "Invalid Picture"}}) {
        showEntry(c.entry);
        // Cleared after the entry is shown, so the message compared below can only come from the
        // Picture command.
        session.messages.clear();
        ModalDriver driver;
        driver.then(CancelDialog());  // would close a window that should not open
        window->mnuVShowBMP_Click();
        // Here done() must be false: the queued step is still waiting because no window opened.
        EXPECT_FALSE(driver.done()) << c.message;
        EXPECT_EQ(session.messages, std::vector<std::string>{c.message});
    }
}

TEST_F(Pictures, ThumbnailOffLoadsNothingButLeavesPictureEnabled) {
    EXPECT_TRUE(window->ui.mnuVThumbnail->isChecked());
    window->mnuVThumbnail_Click();
    EXPECT_FALSE(window->ui.mnuVThumbnail->isChecked());
    EXPECT_TRUE(window->ui.Image1->isHidden());
    showEntry(2);  // its picture file is missing: nothing is loaded, so no message
    EXPECT_TRUE(session.messages.empty());
    // The command depends on the entry having a picture name, not on a loaded thumbnail or an
    // existing file.
    EXPECT_TRUE(pictureEnabled());

    // Switching back on loads the picture of the entry already shown, which is why the message for
    // entry 2 appears now.
    window->mnuVThumbnail_Click();
    EXPECT_TRUE(window->ui.mnuVThumbnail->isChecked());
    EXPECT_FALSE(window->ui.Image1->isHidden());
    EXPECT_EQ(session.messages, std::vector<std::string>{"Error Loading Picture: GONE.BMP"});

    // Through the menu item, whose check Qt flips before the command runs.
    window->ui.mnuVThumbnail->trigger();
    // The direct calls above change the check themselves, while trigger() arrives with it already
    // changed. Either way one use must end in exactly one change.
    EXPECT_FALSE(window->ui.mnuVThumbnail->isChecked());
    // The thumbnail is off while entry 1 is shown, so the colour checked at the end comes from the
    // switch and not from showEntry.
    showEntry(1);
    window->ui.mnuVThumbnail->trigger();
    EXPECT_TRUE(window->ui.mnuVThumbnail->isChecked());
    EXPECT_EQ(thumbnailColour(), kRed);
}

} // namespace
