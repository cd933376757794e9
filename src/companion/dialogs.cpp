/*
 * Shows two modal Qt dialogs and carries their results back to the caller. The font path turns the
 * stored record into a starting QFont, runs the dialog, then writes the choice back as whole
 * points plus a height in device units. Print setup works directly on the shared printer object.
 */
#include "companion/dialogs.h"

#include "platform/codepage.h"
#include "platform/printer.h"

#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

QFont StartingFont(const LogFontRecord& font, int32_t pointSize) {
    QFont start;
    // The name ends at the first NUL, or after all 32 bytes when there is none.
    const std::string face(font.FaceName.data(),
                           std::find(font.FaceName.begin(), font.FaceName.end(), '\0'));
    if (!face.empty()) start.setFamily(FromAnsi(face));
    if (pointSize > 0) start.setPointSize(pointSize);
    // A weight of 0 in the record becomes 100.
    start.setWeight(static_cast<QFont::Weight>(std::clamp<int32_t>(font.Weight, 100, 900)));
    start.setItalic(font.Italic != 0);
    start.setUnderline(font.Underline != 0);
    start.setStrikeOut(font.StrikeOut != 0);
    return start;
}

// Whole points of the chosen font; a font given in pixels is converted at the printer's
// resolution.
int32_t WholePoints(const QFont& chosen, const QPrinter& printer) {
    double points = chosen.pointSizeF();
    if (points <= 0 && chosen.pixelSize() > 0) {
        // At 300 dots per inch, 50 pixels give 50 * 72 / 300 = 12 points.
        points = chosen.pixelSize() * 72.0 / std::max(1, printer.resolution());
    }
    return std::max<int32_t>(1, static_cast<int32_t>(std::nearbyint(points)));
}

} // namespace

int32_t GetFont(QPrinter& printer, QWidget* owner, LogFontRecord& font, int32_t& pointSize,
                int32_t& faceNameLength) {
    QFontDialog dialog(StartingFont(font, pointSize), owner);
    // Printed text is drawn with outline fonts; the dialog offers only those.
    dialog.setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts);
    if (dialog.exec() != QDialog::Accepted) {
        pointSize = 0;
        return 0;
    }
    const QFont chosen = dialog.selectedFont();
    // Must come before the height, which is derived from it: 12 points at 600 dpi give -100.
    pointSize = WholePoints(chosen, printer);

    // Keeps at most 31 bytes, so the zero-filled array still ends in a NUL.
    const std::string face = ToAnsi(chosen.family()).substr(0, font.FaceName.size() - 1);
    font.FaceName.fill('\0');
    std::copy(face.begin(), face.end(), font.FaceName.begin());
    faceNameLength = static_cast<int32_t>(face.size());
    // The character height in printer units, negative as the record's convention has it.
    font.Height = -static_cast<int32_t>(std::nearbyint(pointSize * printer.resolution() / 72.0));
    // CharSet, PitchAndFamily and the other fields not assigned here keep the caller's values.
    font.Width = 0;
    font.Escapement = 0;
    font.Orientation = 0;
    font.Weight = chosen.weight();
    font.Italic = chosen.italic() ? 1 : 0;
    font.Underline = chosen.underline() ? 1 : 0;
    font.StrikeOut = chosen.strikeOut() ? 1 : 0;
    return pointSize;
}

int16_t PrintSetup(QWidget* owner) {
    QPrintDialog dialog(&PrinterDevice(), owner);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
