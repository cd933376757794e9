/*
 * Drives the progress bar of long loops: ShowGauge turns the total into a step size and opens the
 * window only when that step exceeds 1, StepGauge counts passes and moves the bar at multiples of
 * the step, and HideGauge destroys the window. They share one window and the header's globals, so
 * a second ShowGauge replaces the first gauge.
 */
#include "store/gauge.h"

#include "platform/codepage.h"
#include "platform/events.h"
#include "store/frmGauge.h"
#include "ui_frmGauge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<frmGauge> gGaugeWindow;

// Total / 100 as a 16-bit count, rounded to the nearest with halves to the even one
// (149 -> 1, 150 -> 2, 250 -> 2, 350 -> 4); totals too large for 16 bits take the
// largest step, so the bar still moves in at most 100 or so steps.
int16_t GaugeStepFor(float total) {
    const double step = std::nearbyint(static_cast<double>(total) / 100.0);
    // The negated test also sends a NaN total to 0, which opens no window.
    if (!(step > 0)) return 0;
    if (step > INT16_MAX) return INT16_MAX;
    return static_cast<int16_t>(step);
}

}  // namespace

void ShowGauge(float total, const std::string& message, bool allowCancel) {
    gGaugeCancel = false;
    gGaugeStep = GaugeStepFor(total);
    gGaugeWindow.reset();
    if (gGaugeStep > 1) {
        gGaugeWindow = std::make_unique<frmGauge>();
        QProgressBar& bar = *gGaugeWindow->ui->Gauge1;
        bar.setMinimum(1);
        // With 250 items the step is 2 and the maximum 125.
        bar.setMaximum(static_cast<int>(std::nearbyint(static_cast<double>(total) / gGaugeStep)));
        bar.setValue(bar.minimum());
        gGaugeWindow->ui->lblMessage->setText(FromAnsi(message));
        gGaugeWindow->ui->cmdCancel->setEnabled(allowCancel);
        gGaugeWindow->show();
        gGaugeShown = true;
        gGaugeCount = 0;
    } else {
        gGaugeShown = false;
    }
    DoEvents();
}

bool StepGauge() {
    // Guards the modulo below too: a shown gauge has a step of at least 2.
    if (!gGaugeShown) return false;
    ++gGaugeCount;
    if (gGaugeCount % gGaugeStep == 0) {
        QProgressBar& bar = *gGaugeWindow->ui->Gauge1;
        bar.setValue(std::min(gGaugeCount / gGaugeStep, bar.maximum()));
        // A Cancel click handled here is returned by this same pass.
        DoEvents();
    }
    return gGaugeCancel;
}

void HideGauge() {
    if (gGaugeShown) gGaugeWindow.reset();
    gGaugeShown = false;
}

frmGauge* GaugeWindow() { return gGaugeWindow.get(); }

void resetGaugeState() {
    gGaugeWindow.reset();
    gGaugeStep = 0;
    gGaugeShown = false;
    gGaugeCount = 0;
    gGaugeCancel = false;
}
