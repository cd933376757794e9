// Keyboard macros: Alt keys playing the catalog's macros into the focused line, and the
// macro editor with NAME.MCR.
#include "test_edit_support.h"

#include "mainwin/frmEditMacro.h"
#include "store/macrokeys.h"
#include "store/macros.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>

namespace {

class Macros : public EditWindowTest {
protected:
    // The macros get distinct texts, "m0", "m1" and so on, so the typed text tells which slot was
    // played. The window is shown last because focus and key presses need it active with its lines
    // laid out.
    void SetUp() override {
        InitMacroKeyMaps();
        open({{0, 64}, {3, 20}});
        for (int i = 0; i < kMacroCount; ++i) gMacros[static_cast<size_t>(i)] = "m" + std::to_string(i);
        showWindow();
        window->txtFieldData(0)->setFocus();
    }
    // Presses the key with Alt in line 0 and returns what the line then holds.
    QString typedBy(Qt::Key key, Qt::KeyboardModifiers more = Qt::NoModifier) {
        type(0, "");
        type(3, "");
        window->txtFieldData(0)->setFocus();
        QTest::keyClick(window->txtFieldData(0), key, Qt::AltModifier | more);
        // The macro's keystrokes are delivered after the key press has returned; reading the line
        // without waiting could find it still empty.
        deliverKeystrokes();
        return line(0);
    }
};

// Digits 1 to 9 take slots 0 to 8, and 0 takes slot 9. Letters follow from slot 10, leaving out E,
// F, H, O, R, U and V: A to D are 10 to 13, G is 14, P is 21 and Z is 28.
TEST_F(Macros, AltKeysTypeTheirMacrosIntoTheFocusedLine) {
    struct Case {
        Qt::Key key;
        const char* typed;
    };
    for (const Case& c : {Case{Qt::Key_1, "m0"}, Case{Qt::Key_9, "m8"}, Case{Qt::Key_0, "m9"},
                          Case{Qt::Key_A, "m10"}, Case{Qt::Key_G, "m14"}, Case{Qt::Key_P, "m21"},
                          Case{Qt::Key_Z, "m28"}}) {
        EXPECT_EQ(typedBy(c.key).toStdString(), c.typed) << c.typed;
    }
}

// The keys are passed straight to PlayKeyMacro, so the absence of pending keystrokes shows that
// nothing was played, without waiting for any.
TEST_F(Macros, ReservedLettersKeypadDigitsAndOtherKeysPlayNothing) {
    for (char letter : std::string("EFHOUVR")) {
        window->PlayKeyMacro(static_cast<int16_t>(letter));
        EXPECT_FALSE(KeystrokesPending()) << letter;
    }
    for (int16_t code : {int16_t{VK_NUMPAD0}, int16_t{VK_NUMPAD0 + 5}, int16_t{VK_F1}, int16_t{VK_F3}, int16_t{186}}) {
        window->PlayKeyMacro(code);
        EXPECT_FALSE(KeystrokesPending()) << code;
    }
    // The digit 1 of the keypad must not play the macro that the 1 of the main keys does.
    EXPECT_EQ(typedBy(Qt::Key_1, Qt::KeypadModifier), QString());
    // An empty macro sends nothing.
    gMacros[14].clear();
    EXPECT_EQ(typedBy(Qt::Key_G), QString());
}

TEST_F(Macros, StoredSpecialCharactersAreTypedAndEnterMovesOn) {
    gMacros[0] = "1{+}1={%}~next";
    EXPECT_EQ(typedBy(Qt::Key_1), QStringLiteral("1+1=%"));
    EXPECT_EQ(line(3), QStringLiteral("next"));
    EXPECT_EQ(QApplication::focusWidget(), window->txtFieldData(3));
}

// Here % stands for Alt, so the macro presses Alt+1 and then types x. If the sent key played the
// macro again, keystrokes would keep coming and the line would not end as a single x.
TEST_F(Macros, AMacroSendingItsOwnAltKeyDoesNotPlayItselfAgain) {
    gMacros[0] = "%1x";  // hand-made: the editor would store "{%}1x"
    EXPECT_EQ(typedBy(Qt::Key_1), QStringLiteral("x"));
    EXPECT_FALSE(KeystrokesPending());
}

// Runs the editor; the action gets it while it is open.
void EditMacros(frmPYMMain& window, const std::function<void(frmEditMacro&)>& action) {
    // The driver must be prepared before the menu command, which does not return until the editor
    // closes. A failed ASSERT inside the action leaves just the action, so OK is still clicked.
    ModalDriver driver;
    driver.then([&](QWidget* modal) {
        auto* editor = qobject_cast<frmEditMacro*>(modal);
        ASSERT_NE(editor, nullptr);
        action(*editor);
        editor->ui.cmdOK->click();
    });
    window.mnuUSetupMacro_Click();
    EXPECT_TRUE(driver.done());
}

// The 29 keys are ten digits and the 19 letters that are not reserved. The editor shows "a{+}b" as
// "a+b", without the braces of the stored form.
TEST_F(Macros, EditorListsTheTwentyNineKeysAndShowsMacroZero) {
    gMacros[0] = "a{+}b";
    EditMacros(*window, [](frmEditMacro& editor) {
        ASSERT_EQ(editor.ui.cboKeys->count(), 29);
        const std::vector<std::pair<int, QString>> items = {
            {0, "Alt + 1"}, {8, "Alt + 9"}, {9, "Alt + 0"}, {10, "Alt + A"}, {14, "Alt + G"}, {28, "Alt + Z"}};
        for (const auto& [index, caption] : items) EXPECT_EQ(editor.ui.cboKeys->itemText(index), caption);
        EXPECT_EQ(editor.ui.cboKeys->currentIndex(), 0);
        EXPECT_EQ(editor.ui.txtMacroText->text(), QStringLiteral("a+b"));
    });
}

// The limit of 64 applies to the text as typed. The braces around the + lengthen the stored form
// to 66 characters, which must still fit the record.
TEST_F(Macros, ASixtyFourCharacterMacroRoundTripsThroughTheEditorAndTheFile) {
    const QString text = QString(63, 'q') + '+';
    EditMacros(*window, [&](frmEditMacro& editor) {
        editor.ui.cboKeys->setCurrentIndex(11);  // Alt + B
        editor.ui.txtMacroText->clear();
        editor.ui.txtMacroText->setFocus();
        QTest::keyClicks(editor.ui.txtMacroText, QString(64, 'w') + 'x');
        EXPECT_EQ(editor.ui.txtMacroText->text(), QString(64, 'w'));  // a 65th cannot be typed
        editor.ui.cmdSave->click();
        editor.ui.txtMacroText->setText(text);
        editor.ui.cmdSave->click();
    });
    // The stored form puts the + in braces; it still fits the file's 68 characters.
    const std::string storedForm = std::string(63, 'q') + "{+}";
    EXPECT_EQ(gMacros[11], storedForm);
    const std::vector<unsigned char> mcr = session.readFile("CAT.MCR");
    ASSERT_EQ(mcr.size(), 2100u);
    // The 2100 bytes are 30 records of 70, so slot 11 lies at bytes 770 to 839. Its 66 characters
    // are followed by two blanks and the two closing bytes.
    std::string record(mcr.begin() + 11 * 70, mcr.begin() + 12 * 70);
    EXPECT_EQ(record, storedForm + std::string(2, ' ') + std::string("\x02\x00", 2));

    // Emptying the macros first proves that the texts come from the file. "m0" returns as well, so
    // saving one macro writes the others too.
    gMacros = {};
    LoadMacros();
    EXPECT_EQ(gMacros[11], storedForm);
    EXPECT_EQ(gMacros[0], "m0");
    EditMacros(*window, [&](frmEditMacro& editor) {
        editor.ui.cboKeys->setCurrentIndex(11);
        EXPECT_EQ(editor.ui.txtMacroText->text(), text);
    });
}

// gCurCatalog still names CAT, so a file name could be formed; it is gDatFile being 0 that
// prevents the write. The text is still kept in memory, and the number is put back afterwards
// because the catalog is in fact open.
TEST_F(Macros, WithoutAnOpenCatalogASavedTextIsNotWrittenToAFile) {
    const int16_t datFile = gDatFile;
    gDatFile = 0;  // the catalog named at start-up could not be opened
    EditMacros(*window, [](frmEditMacro& editor) {
        editor.ui.txtMacroText->setText("kept");
        editor.ui.cmdSave->click();
    });
    gDatFile = datFile;
    EXPECT_EQ(gMacros[0], "kept");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(session.path("CAT.MCR"))));
}

// An empty text gives a message and leaves the old macro "m3" in place, so clearing the box does
// not erase a macro.
TEST_F(Macros, AnEmptyTextIsNotSaved) {
    EditMacros(*window, [](frmEditMacro& editor) {
        editor.ui.cboKeys->setCurrentIndex(3);
        editor.ui.txtMacroText->clear();
        editor.ui.cmdSave->click();
    });
    EXPECT_EQ(session.messages, std::vector<std::string>{"No Macro Text Specified."});
    EXPECT_EQ(gMacros[3], "m3");
    EXPECT_TRUE(session.readFile("CAT.MCR").empty());
}

} // namespace
