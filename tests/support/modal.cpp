/*
 * Polls every 10 ms from a timer, which keeps firing inside a dialog's own event loop and so can
 * act while the caller is blocked.
 */
#include "modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

void OnNextModal(std::function<void(QWidget*)> action, int timeoutMs) {
    // A QPointer turns null if that dialog is deleted meanwhile.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto timer = new QTimer();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [=, action = std::move(action)]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != before.data() && modal->isVisible()) {
            // Stopped before the action, which may itself run a nested event loop.
            timer->stop();
            timer->deleteLater();
            action(modal);
            return;
        }
        if (clock->elapsed() > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal dialog appeared within " << timeoutMs << " ms";
        }
    });
    timer->start();
}
