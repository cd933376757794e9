#pragma once
// Shared pieces of the window tests: a clean program state on a temporary program
// directory, scripted message boxes, a driver for modal dialogs and small catalogs.
#include "store/catalog.h"

#include <QTemporaryDir>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class QTimer;

// One field of a test catalog.
struct TestField {
    int number;          // 0 to 20
    int length;          // 1 to 64
    int16_t option = FIELD_PLAIN;
    std::string name = "";
};

// A clean program: every module's state reset, message boxes and beeps recorded (each
// box answers OK unless an answer is queued), and a temporary program directory.
class UiSession {
public:
    UiSession();
    ~UiSession();
    UiSession(const UiSession&) = delete;
    UiSession& operator=(const UiSession&) = delete;

    std::string dir() const;
    std::string path(const std::string& name) const;

    // Writes a catalog NAME (.DAT and .SET) with those fields and entries; each entry is
    // given by its field texts (index = field number) and may be marked deleted or given
    // a memo number.
    struct TestEntry {
        std::vector<std::string> fields;
        float status = ENTRY_ACTIVE;
        float memoNo = 0;
    };
    void writeCatalog(const std::string& name, const std::vector<TestField>& fields,
                      const std::vector<TestEntry>& entries = {});
    // PYM.INI values of the program directory.
    void writeIni(const std::string& section, const std::string& key, const std::string& value);
    // FENNIMOR.SET with this security code (86 bytes, the rest blank).
    void writeSecurityCode(int16_t code);
    std::vector<unsigned char> readFile(const std::string& name) const;

    std::vector<std::string> messages;
    int beeps = 0;
    // Events in order: "beep" and each message text.
    std::vector<std::string> events;

private:
    QTemporaryDir temp_;
};

// Acts on modal dialogs as they open: each queued action runs on the active modal
// widget, one per poll, in order.
class ModalDriver {
public:
    using Action = std::function<void(QWidget* modal)>;
    ModalDriver();
    ~ModalDriver();
    void then(Action action) { actions_.push_back(std::move(action)); }
    bool done() const { return actions_.empty(); }
    // Names of the classes of the dialogs acted on, in order.
    std::vector<std::string> seen;

private:
    void poll();
    std::deque<Action> actions_;
    QTimer* timer_;
};

// Actions for the common dialogs.
ModalDriver::Action PressKeyOnSplash();
ModalDriver::Action EnterNumberAndOk(const std::string& text);
ModalDriver::Action CancelDialog();

// Sets up the field lines of window for the definition in gCatHeader/gFieldDef the way
// start-up does (text metrics, lines created, laid out).
class frmPYMMain;
void DefineCatalog(const std::vector<TestField>& fields);
