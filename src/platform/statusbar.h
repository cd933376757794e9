#pragma once
// A status bar of keyed panels: each panel is a sunken text box of a fixed width (or the
// default width) found by its key, in the order the panels were added.
#include <QStatusBar>
#include <QString>

#include <vector>

class QLabel;

class KeyedStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // Default panel width in pixels (one inch at 96 dots per inch).
    static constexpr int kDefaultPanelWidth = 96;

    explicit KeyedStatusBar(QWidget* parent = nullptr);

    // Adds a panel at the right end; width 0 gives the default width.
    void AddPanel(const QString& key, int widthPx = 0, const QString& text = QString());
    // The panel's text, or an empty text for an unknown key.
    QString PanelText(const QString& key) const;
    // Sets the panel's text; an unknown key is ignored.
    void SetPanelText(const QString& key, const QString& text);
    // The panel's label (nullptr for an unknown key), for tests and layout checks.
    QLabel* Panel(const QString& key) const;
    int PanelCount() const { return static_cast<int>(panels_.size()); }

private:
    struct KeyedPanel {
        QString key;
        QLabel* label;
    };
    std::vector<KeyedPanel> panels_;
};
