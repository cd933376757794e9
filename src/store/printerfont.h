#pragma once
// The printer font the user picked in the font dialog, kept for the run only. An empty
// name leaves the printer its own font.
#include "companion/dialogs.h"

#include <cstdint>
#include <string>

class QWidget;

// The font dialog's record: the chosen point size (0 = the dialog was cancelled), then the
// logical-font description the dialog fills (face name as 32 single-byte characters).
struct FontChoice {
    int32_t PointSize = 0;
    LogFontRecord Font;
};

inline FontChoice gFontChoice;
inline std::string gPrinterFontName;   // empty = the printer's own font
inline int16_t gPrinterFontSize = 0;   // points
inline bool gPrinterFontBold = false;
inline bool gPrinterFontItalic = false;
inline bool gPrinterFontUnderline = false;

// The font dialog for the printer, owned by owner (the report-destination window, whose
// font button is the caller). A cancelled dialog changes nothing; otherwise the choice
// becomes the printer font and is put on the printer.
void ChoosePrinterFont(QWidget* owner);
// Puts the chosen font on the printer; nothing when no font was chosen.
void ApplyPrinterFont();

// Takes a dialog result into the printer-font globals: the face name cut to nameLength,
// bold only for weight 700 exactly, italic and underline when not 0. A PointSize of 0
// only puts gPrinterFontSize back into gFontChoice. Returns true when a font was taken.
bool TakeFontChoice(FontChoice& choice, int32_t nameLength);

// Clears the state above (used by tests).
void resetPrinterFontState();
