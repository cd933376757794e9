#pragma once
// Small operations that every window shares: centring, the sunken frame round text boxes,
// the mouse pointer, read-only text boxes, list tab stops, the key-field combo box, and
// the two things the store asks of the main window.
#include <cstdint>
#include <functional>
#include <span>

class QComboBox;
class QListWidget;
class QPainter;
class QWidget;

// Places the window in the middle of its screen.
void CenterForm(QWidget& window);

// Draws the sunken frame round control on the surface of window: black top and left
// edges, white bottom and right ones, 3 pixels left and right of the control, 1 pixel
// above it and on its bottom edge. The first form paints through a painter open on the
// window (from its paintEvent); the second opens one itself, so it too must be called
// from the window's paintEvent.
void Draw3DFrame(QPainter& painter, const QWidget& window, const QWidget& control);
void Draw3DFrame(QWidget& window, const QWidget& control);

// The hourglass over all of the program's windows, and back to the normal pointer.
void SetHourglass();
void SetNormalPointer();

// Makes a text box (QLineEdit, QTextEdit or QPlainTextEdit) refuse typing; it still shows
// its text and takes the focus.
void SetReadOnly(QWidget& textBox);

// Tab stops of a list box, in dialog units (a quarter of the average character width of
// the list's font): a tab in an item's text continues at the next stop.
void SetListTabStops(QListWidget& list, std::span<const int16_t> tabStops);
// The pixel position of a stop in dialog units for the list's font.
int TabStopPixels(const QListWidget& list, int16_t dialogUnits);

// Adds the name of every key field of gFieldDef (14 characters, as held) with its field
// number as the item's data, then selects the item of keyField (the current key field,
// gKeyField of the caller) when it was added, else the first item. The selection is
// made once after the items are in, so currentIndexChanged reaches the caller's window
// exactly once, or not at all when there is no key field.
void FillKeyFieldCombo(QComboBox& combo, int16_t keyField);

// What the store asks of the main window. The main window installs these when it is
// created; until then (and in tests without one) the calls do nothing.
struct MainWindowHooks {
    // Disables the menus mnuEdit and mnuView, the items mnuUReIndex, mnuUSort and
    // mnuUEliminateDeleted and the buttons cmdPrevious, cmdNext, cmdCopyLast, cmdDelete,
    // cmdSave, cmdAlpha, cmdClear and cmdSequential.
    std::function<void()> disableCatalogCommands;
    // Enables or disables the whole main window (long loops disable it).
    std::function<void(bool enabled)> setEnabled;
};

// Installs the hooks and returns the ones they replace.
MainWindowHooks SetMainWindowHooks(MainWindowHooks hooks);

void DisableCatalogCommands();
void EnableMainWindow(bool enabled);

// Clears the hooks (used by tests).
void resetWindowHelpersState();
