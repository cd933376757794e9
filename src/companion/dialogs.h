#pragma once
// The printer font dialog and the printer setup dialog.
#include <array>
#include <cstdint>

class QPrinter;
class QWidget;

// A font description in the layout the program keeps for the printer font: sizes in the
// printer's device units, weight 100 to 900 (400 normal, 700 bold), flags 0 or 1, and the
// face name as Windows-1252 bytes ended by a NUL.
struct LogFontRecord {
    int32_t Height = 0;       // negative: character height (without leading)
    int32_t Width = 0;
    int32_t Escapement = 0;
    int32_t Orientation = 0;
    int32_t Weight = 400;
    uint8_t Italic = 0;
    uint8_t Underline = 0;
    uint8_t StrikeOut = 0;
    uint8_t CharSet = 0;
    uint8_t OutPrecision = 0;
    uint8_t ClipPrecision = 0;
    uint8_t Quality = 0;
    uint8_t PitchAndFamily = 0;
    std::array<char, 32> FaceName{};
};

// Lets the user pick a font for the printer, starting from font (face and weight) and
// pointSize. On OK fills font, pointSize (whole points, at least 1) and faceNameLength,
// and returns the point size; on Cancel sets pointSize to 0, leaves font alone and
// returns 0.
int32_t GetFont(QPrinter& printer, QWidget* owner, LogFontRecord& font, int32_t& pointSize,
                int32_t& faceNameLength);

// The print setup dialog on the program's printer (platform/printer.h). Returns 1 when
// the user confirmed, 0 when cancelled; callers may ignore it.
int16_t PrintSetup(QWidget* owner);
