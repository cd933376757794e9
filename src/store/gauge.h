#pragma once
// The progress window of long loops. A loop calls ShowGauge before it starts, StepGauge
// at the top of each pass and HideGauge after it, whether it ended or was cancelled.
// The window appears only from 150 items on; it then advances, and lets pending window
// events run, once every hundredth of the items.
#include <cstdint>
#include <string>

class frmGauge;

inline int16_t gGaugeStep = 0;      // items per step of the bar
inline bool gGaugeShown = false;    // the progress window is open
inline int32_t gGaugeCount = 0;     // items counted so far
inline bool gGaugeCancel = false;   // Cancel was pressed; kept after the window closes

// Opens the progress window over total items with message under the bar; Cancel is
// disabled when allowCancel is false. Lets pending events run once.
void ShowGauge(float total, const std::string& message, bool allowCancel);
// Counts one item; returns true once Cancel was pressed (false at once without a window).
bool StepGauge();
// Closes the progress window when it is open.
void HideGauge();

// The open progress window, or nullptr (for tests).
frmGauge* GaugeWindow();

// Closes the window and clears the state above (used by tests).
void resetGaugeState();
