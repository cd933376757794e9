// Text metrics of the main window's font, in pixels and twips (15 twips per pixel).
#include "store/textmetrics.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>

namespace {

int16_t Twips(int pixels) { return static_cast<int16_t>(pixels * kTwipsPerPixel); }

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
    gMaxCharPx = static_cast<int16_t>(metrics.maxWidth());
    gMaxCharWidth = Twips(metrics.maxWidth());
    gCharUnit = Twips(metrics.averageCharWidth());
    gLineUnit = Twips(metrics.height());
    gLinePitch = Twips(metrics.height() + 4);
    // The dialog base unit is the average character width of the system font; the
    // platform's general font stands in for it.
    const QFontMetrics system(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    gDlgBaseUnitX = static_cast<int16_t>(system.averageCharWidth());
}
