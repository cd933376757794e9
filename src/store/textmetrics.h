#pragma once
// Text metrics of the main window's font, set once at start-up and used by layout code.
#include <cstdint>

class QFont;

constexpr int16_t kTwipsPerPixel = 15;

inline int16_t gMaxCharPx = 0;     // maximum character width, pixels
inline int16_t gMaxCharWidth = 0;  // the same in twips
inline int16_t gCharUnit = 0;      // average character width, twips
inline int16_t gLineUnit = 0;      // text height, twips
inline int16_t gLinePitch = 0;     // text height + 4 pixels, twips
inline int16_t gDlgBaseUnitX = 0;  // horizontal dialog base unit, pixels

// The main window's font: the platform's sans font (DejaVu Sans) at 8.25 pt, bold.
QFont MainWindowFont();

// Sets the metrics from MainWindowFont(), or from the font given. Needs a QGuiApplication.
void InitTextMetrics();
void InitTextMetrics(const QFont& font);
