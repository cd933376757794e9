/*
 * Keeps a list of keys and labels beside the widgets of the bar; lookups walk it from the front,
 * so of keys differing only in case the first added wins.
 */
#include "platform/statusbar.h"

#include <QLabel>

KeyedStatusBar::KeyedStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(false);
}

void KeyedStatusBar::AddPanel(const QString& key, int widthPx, const QString& text) {
    // The bar owns the label as its parent; panels_ only points to it.
    auto* label = new QLabel(text, this);
    label->setObjectName(key);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setFixedWidth(widthPx > 0 ? widthPx : kDefaultPanelWidth);
    label->setIndent(2);
    // Keeps text that looks like HTML from being shown as formatted.
    label->setTextFormat(Qt::PlainText);
    addWidget(label);
    panels_.push_back({key, label});
}

QLabel* KeyedStatusBar::Panel(const QString& key) const {
    for (const auto& panel : panels_) {
        if (panel.key.compare(key, Qt::CaseInsensitive) == 0) return panel.label;
    }
    return nullptr;
}

QString KeyedStatusBar::PanelText(const QString& key) const {
    const QLabel* label = Panel(key);
    return label ? label->text() : QString();
}

void KeyedStatusBar::SetPanelText(const QString& key, const QString& text) {
    if (QLabel* label = Panel(key)) label->setText(text);
}
