/*
 * Shows the splash picture until a single-shot timer runs out or the user clicks or presses a key,
 * whichever comes first. Each of these ends in accept, which lets the caller's exec return. The
 * timer starts in the constructor, so exec should follow without delay.
 */
#include "mainwin/frmStart.h"
#include "mainwin/resources.h"

#include "store/windowhelpers.h"

#include <QEvent>

frmStart::frmStart(QWidget* parent) : QDialog(parent) {
    InitPymResources();
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(ui.Picture1->size());
    ui.Picture1->installEventFilter(this);
    CenterForm(*this);
    Timer1.setInterval(kSplashMs);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &frmStart::Timer1_Timer);
    Timer1.start();
}

void frmStart::Timer1_Timer() { accept(); }

bool frmStart::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui.Picture1 && event->type() == QEvent::MouseButtonPress) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmStart::keyPressEvent(QKeyEvent*) { accept(); }

void frmStart::mousePressEvent(QMouseEvent*) { accept(); }
