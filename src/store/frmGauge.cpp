/*
 * Shows a fixed-size dialog whose Cancel button only raises the shared flag gGaugeCancel. Nothing
 * here stops the work or closes the window.
 */
#include "store/frmGauge.h"

#include "store/gauge.h"
#include "store/windowhelpers.h"
#include "ui_frmGauge.h"

#include <QCloseEvent>
#include <QFont>
#include <QPalette>

frmGauge::frmGauge(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint),
      ui(std::make_unique<Ui::frmGauge>()) {
    ui->setupUi(this);
    setFixedSize(size());
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setAutoFillBackground(true);
    QFont font(QStringLiteral("Sans"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmGauge::cmdCancel_Click);
    CenterForm(*this);
}

frmGauge::~frmGauge() = default;

void frmGauge::cmdCancel_Click() { gGaugeCancel = true; }

// Qt calls this for Escape, which thus acts as Cancel while the button is enabled. The base
// version is not called, because it would hide the dialog.
void frmGauge::reject() {
    if (ui->cmdCancel->isEnabled()) cmdCancel_Click();
}

void frmGauge::closeEvent(QCloseEvent* event) { event->ignore(); }
