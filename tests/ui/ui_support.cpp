/*
 * Gives a window test a program that starts from reset state and does not wait for a person. A
 * session resets the modules' global state, points the program at a temporary directory and puts
 * in message and input handlers that answer at once; its destructor takes the handlers out and
 * resets again. Catalog and settings files are written straight into that directory. Modal dialogs
 * that run their own event loop are served by a timer, which takes queued actions one at a time.
 */
#include "ui_support.h"

#include "mainwin/criteria.h"
#include "mainwin/frmEnterNumber.h"
#include "mainwin/frmPYMMain.h"
#include "mainwin/frmStart.h"
#include "mainwin/mainstate.h"
#include "mainwin/navigation.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/vbfile.h"
#include "store/keyindex.h"
#include "store/macros.h"
#include "store/reportformat.h"
#include "store/settings.h"
#include "store/windowhelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <iterator>

namespace {

// Runs at both ends of a session, so that nothing left in the globals reaches the next test. It
// also clears ProgramDirOverride, which is why the constructor sets that only afterwards.
void ResetAll() {
    vb::CloseAll();
    resetCatalogState();
    resetSettingsState();
    resetKeyIndexState();
    resetMacroState();
    resetReportFormatState();
    resetWindowHelpersState();
    resetMainState();
    resetCriteriaState();
    resetNavigationState();
    frmPYMMain::ProgramDirOverride.clear();
}

} // namespace

UiSession::UiSession() {
    ResetAll();
    frmPYMMain::ProgramDirOverride = dir();
    MsgBoxHandler handler;
    handler.msgBox = [this](const std::string& text, int, const std::string&) {
        messages.push_back(text);
        events.push_back(text);
        return static_cast<int>(IDOK);
    };
    handler.inputBox = [](const std::string&, const std::string&, const std::string&) {
        return std::string();
    };
    handler.beep = [this] {
        ++beeps;
        events.push_back("beep");
    };
    SetMsgBoxHandler(handler);
}

// The handlers hold this session's address, so the default ones go back in before the members they
// write to are destroyed.
UiSession::~UiSession() {
    SetMsgBoxHandler(DefaultMsgBoxHandler());
    ResetAll();
}

std::string UiSession::dir() const { return temp_.path().toStdString(); }

std::string UiSession::path(const std::string& name) const { return JoinPath(dir(), name); }

// Writes the definition, then the settings, then the entries, and last the header again, because
// the entry count is known only after the loop.
void UiSession::writeCatalog(const std::string& name, const std::vector<TestField>& fields,
                             const std::vector<TestEntry>& entries) {
    FieldDefs defs;
    CatHeader header;
    SetBlankDefinition(defs, header);
    for (const TestField& f : fields) {
        header.Length[static_cast<size_t>(f.number)] = static_cast<int16_t>(f.length);
        std::string fieldName = f.name.empty() ? "Field " + std::to_string(f.number) : f.name;
        fieldName.resize(kFieldNameLen, ' ');
        defs[static_cast<size_t>(f.number)] = {fieldName, f.option};
    }
    header.RecLen = ComputeRecLen(header);
    WriteCatalogDefinition(path(name), defs, header);
    // WriteCatSettings gets only the catalog name, so gCatalogDir points at the temporary
    // directory for this call and gets its old value back at the end.
    const std::string savedDir = gCatalogDir;
    gCatalogDir = dir();
    CatSettings settings;
    WriteCatSettings(name, settings);
    const int16_t file = vb::FreeFile();
    vb::Open(file, path(name + ".DAT"), vb::ModeBinary);
    float number = 0;
    for (const TestEntry& t : entries) {
        Entry e;
        e.Status = t.status;
        e.MemoNo = t.memoNo;
        for (size_t i = 0; i < t.fields.size(); ++i) e.Fields[i] = t.fields[i];
        // Each text is fitted to its field: with length 5, "ABC" becomes "ABC" and two blanks, and
        // a longer text is cut.
        for (size_t i = 0; i < e.Fields.size(); ++i) e.Fields[i].resize(static_cast<size_t>(header.Length[i]), ' ');
        // The number is raised before the write, so entries count from 1 and its final value is
        // the entry count.
        WriteEntry(e, header, ++number, file);
    }
    header.Count = number;
    WriteCatHeader(file, header);
    vb::Close(file);
    gCatalogDir = savedDir;
}

void UiSession::writeIni(const std::string& section, const std::string& key, const std::string& value) {
    ASSERT_TRUE(WriteProfileString(path("PYM.INI"), section, key, value));
}

void UiSession::writeSecurityCode(int16_t code) {
    std::string bytes(86, ' ');
    bytes[82] = bytes[83] = 0;
    // The code is stored low byte first: 0x1234 gives 0x34 at offset 84 and 0x12 at 85.
    bytes[84] = static_cast<char>(code & 0xFF);
    bytes[85] = static_cast<char>((code >> 8) & 0xFF);
    std::ofstream out(path("FENNIMOR.SET"), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good());
}

std::vector<unsigned char> UiSession::readFile(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ModalDriver::ModalDriver() : timer_(new QTimer) {
    QObject::connect(timer_, &QTimer::timeout, [this] { poll(); });
    timer_->start(5);
}

ModalDriver::~ModalDriver() { delete timer_; }

// An action stays queued until a modal widget is visible. It leaves the queue before it runs, so
// it cannot run twice, and the class name is noted first because the action may close the dialog.
void ModalDriver::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || actions_.empty() || !modal->isVisible()) return;
    Action action = std::move(actions_.front());
    actions_.pop_front();
    seen.push_back(modal->metaObject()->className());
    action(modal);
}

ModalDriver::Action PressKeyOnSplash() {
    return [](QWidget* modal) {
        EXPECT_NE(qobject_cast<frmStart*>(modal), nullptr) << modal->metaObject()->className();
        QTest::keyClick(modal, Qt::Key_A);
    };
}

// The text is captured by value, since the action runs after this function has returned.
ModalDriver::Action EnterNumberAndOk(const std::string& text) {
    return [text](QWidget* modal) {
        auto* prompt = qobject_cast<frmEnterNumber*>(modal);
        ASSERT_NE(prompt, nullptr) << modal->metaObject()->className();
        prompt->ui.txtNumber->setText(QString::fromStdString(text));
        prompt->ui.cmdOK->click();
    };
}

ModalDriver::Action CancelDialog() {
    return [](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    };
}

// Builds the same definition as writeCatalog, but in the program's globals and without touching a
// file.
void DefineCatalog(const std::vector<TestField>& fields) {
    SetBlankDefinition(gFieldDef, gCatHeader);
    for (const TestField& f : fields) {
        gCatHeader.Length[static_cast<size_t>(f.number)] = static_cast<int16_t>(f.length);
        std::string fieldName = f.name.empty() ? "Field " + std::to_string(f.number) : f.name;
        fieldName.resize(kFieldNameLen, ' ');
        gFieldDef[static_cast<size_t>(f.number)] = {fieldName, f.option};
    }
    gCatHeader.RecLen = ComputeRecLen(gCatHeader);
    InitTextMetrics();
}
