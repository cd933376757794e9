/*
 * Carries a font from the dialog to the printer: ChoosePrinterFont has GetFont fill gFontChoice,
 * TakeFontChoice copies it into the gPrinterFont globals, and ApplyPrinterFont sends those to the
 * printer. Because the globals hold the pick, it can be applied again without the dialog.
 */
#include "store/printerfont.h"

#include "platform/printer.h"

#include <algorithm>

bool TakeFontChoice(FontChoice& choice, int32_t nameLength) {
    if (choice.PointSize == 0) {
        // Puts back the last size taken, since the same record goes into the next GetFont call.
        choice.PointSize = gPrinterFontSize;
        return false;
    }
    const auto& face = choice.Font.FaceName;
    // A length of 40 becomes 32 and -1 becomes 0; the name then ends at the first NUL if that
    // comes sooner.
    const size_t length = static_cast<size_t>(std::clamp<int32_t>(nameLength, 0, face.size()));
    gPrinterFontName.assign(face.data(), std::find(face.data(), face.data() + length, '\0'));
    gPrinterFontSize = static_cast<int16_t>(choice.PointSize);
    gPrinterFontBold = choice.Font.Weight == 700;
    gPrinterFontItalic = choice.Font.Italic != 0;
    gPrinterFontUnderline = choice.Font.Underline != 0;
    return true;
}

void resetPrinterFontState() {
    gFontChoice = FontChoice{};
    gPrinterFontName.clear();
    gPrinterFontSize = 0;
    gPrinterFontBold = false;
    gPrinterFontItalic = false;
    gPrinterFontUnderline = false;
}

void ChoosePrinterFont(QWidget* owner) {
    int32_t nameLength = 0;
    GetFont(PrinterDevice(), owner, gFontChoice.Font, gFontChoice.PointSize, nameLength);
    if (TakeFontChoice(gFontChoice, nameLength)) ApplyPrinterFont();
}

// The empty item opens the printer's page without moving it on a line, so the first
// printed line stays at the top. Printer failures reach the caller as PrinterError.
void ApplyPrinterFont() {
    if (gPrinterFontName.empty()) return;
    PrinterPrintContinue(std::string());
    PrinterSetFontName(std::string());
    PrinterSetFontName(gPrinterFontName);
    PrinterSetFontSize(gPrinterFontSize);
    PrinterSetFontBold(gPrinterFontBold);
    PrinterSetFontItalic(gPrinterFontItalic);
    PrinterSetFontUnderline(gPrinterFontUnderline);
}
