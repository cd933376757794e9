// Text metrics of the main window's font, in pixels and twips (15 twips per pixel).
#include "store/textmetrics.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>

namespace {

int16_t Twips(int pixels) { return static_cast<int16_t>(pixels * kTwipsPerPixel); }

// The widest letter or digit of the font, standing in for the font's maximum character
// width. QFontMetrics::maxWidth() covers every glyph of the font, and DejaVu Sans has
// glyphs (ligatures, symbols, and even the 1252 extras such as the per-mille sign) far
// wider than the letters; the field lines, sized at 14 + 35 maximum widths, were
// designed to fit the window with the width of a capital W.
int WidestTextCharacter(const QFontMetrics& metrics) {
    int widest = 0;
    for (char c = 0x20; c < 0x7F; ++c) {
        widest = std::max(widest, metrics.horizontalAdvance(QChar::fromLatin1(c)));
    }
    return widest;
}

} // namespace

QFont MainWindowFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

void InitTextMetrics() { InitTextMetrics(MainWindowFont()); }

void InitTextMetrics(const QFont& font) {
    const QFontMetrics metrics(font);
    const int widest = WidestTextCharacter(metrics);
    gMaxCharPx = static_cast<int16_t>(widest);
    gMaxCharWidth = Twips(widest);
    gCharUnit = Twips(metrics.averageCharWidth());
    gLineUnit = Twips(metrics.height());
    gLinePitch = Twips(metrics.height() + 4);
    // The dialog base unit is the average character width of the system font; the
    // platform's general font stands in for it.
    const QFontMetrics system(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    gDlgBaseUnitX = static_cast<int16_t>(system.averageCharWidth());
}
