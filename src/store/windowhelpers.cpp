/*
 * Helpers that act on the widget passed in, and a link through which the store reaches the main
 * window without knowing its class. The link is one set of hooks kept for the whole program:
 * SetMainWindowHooks swaps it, and DisableCatalogCommands and EnableMainWindow call through it.
 * Tab stops outlive their call as well, since SetListTabStops gives the list a delegate that draws
 * the items from then on.
 */
#include "store/windowhelpers.h"

#include "platform/codepage.h"
#include "platform/events.h"
#include "store/catalog.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTextEdit>

#include <utility>
#include <vector>

namespace {

MainWindowHooks gMainWindowHooks;

// Draws a list item's text in columns: each tab moves on to the next stop.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(std::vector<int16_t> stops, QObject* parent)
        : QStyledItemDelegate(parent), stops_(std::move(stops)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // With the text emptied, the style draws the background and selection only; the columns
        // are painted over them below. The text must be copied out first.
        opt.text.clear();
        const QWidget* view = opt.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view);
        painter->save();
        painter->setFont(opt.font);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics metrics(opt.font);
        const int charWidth = metrics.averageCharWidth();
        int x = area.left();
        const QStringList columns = text.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < columns.size(); ++i) {
            // Stops count from the left edge of the text, so x is turned into an offset and back.
            // Text that has run past a stop sends the next column to a later one.
            if (i > 0) x = area.left() + NextStop(x - area.left(), charWidth);
            painter->drawText(QRect(x, area.top(), area.right() - x + 1, area.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, columns[i]);
            x += metrics.horizontalAdvance(columns[i]);
        }
        painter->restore();
    }

private:
    // The first stop right of offset; past the last stop, the next multiple of it.
    int NextStop(int offset, int averageCharWidth) const {
        // Stops must ascend: the first one beyond offset wins. With stops 20 and 60 and an average
        // width of 8 they lie at 40 and 120 pixels, so offset 40 moves to 120 and offset 130 to
        // 240.
        for (int16_t stop : stops_) {
            const int px = stop * averageCharWidth / 4;
            if (px > offset) return px;
        }
        const int last = stops_.empty() ? 0 : stops_.back() * averageCharWidth / 4;
        // Without a usable stop a tab still moves on, and the division below never meets a zero.
        if (last <= 0) return offset + averageCharWidth;
        return (offset / last + 1) * last;
    }

    std::vector<int16_t> stops_;
};

}  // namespace

void CenterForm(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    window.move(area.left() + (area.width() - window.frameGeometry().width()) / 2,
                area.top() + (area.height() - window.frameGeometry().height()) / 2);
}

void Draw3DFrame(QPainter& painter, const QWidget& window, const QWidget& control) {
    // The window must be an ancestor of the control. A control of 100 by 20 at (10, 20) gives
    // lines at x 7 and 113 and at y 19 and 40. The lines share corner pixels and the later one
    // wins: bottom left ends black, top right white.
    const QPoint topLeft = control.mapTo(&window, QPoint(0, 0));
    const int x1 = topLeft.x() - 3;
    const int x2 = topLeft.x() + control.width() + 3;
    const int y1 = topLeft.y() - 1;
    const int y2 = topLeft.y() + control.height();
    painter.save();
    painter.setPen(QColor(0, 0, 0));
    painter.drawLine(x1, y1, x2, y1);
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(x1, y2, x2, y2);
    painter.setPen(QColor(0, 0, 0));
    painter.drawLine(x1, y1, x1, y2);
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(x2, y1, x2, y2);
    painter.restore();
}

void Draw3DFrame(QWidget& window, const QWidget& control) {
    QPainter painter(&window);
    Draw3DFrame(painter, window, control);
}

void SetHourglass() { SetHourglassPointer(true); }

void SetNormalPointer() { SetHourglassPointer(false); }

void SetReadOnly(QWidget& textBox) {
    if (auto* line = qobject_cast<QLineEdit*>(&textBox)) {
        line->setReadOnly(true);
    } else if (auto* text = qobject_cast<QTextEdit*>(&textBox)) {
        text->setReadOnly(true);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(&textBox)) {
        plain->setReadOnly(true);
    }
}

int TabStopPixels(const QListWidget& list, int16_t dialogUnits) {
    // The same rounding down as in NextStop: 30 units at an average width of 7 give 52 pixels.
    return dialogUnits * QFontMetrics(list.font()).averageCharWidth() / 4;
}

void SetListTabStops(QListWidget& list, std::span<const int16_t> tabStops) {
    QAbstractItemDelegate* old = list.itemDelegate();
    list.setItemDelegate(
        new TabStopDelegate(std::vector<int16_t>(tabStops.begin(), tabStops.end()), &list));
    // The view does not own its delegate, so one parented to this list is deleted here, or
    // repeated calls would pile them up; a delegate with another parent is left alone.
    if (old && old->parent() == &list) old->deleteLater();
}

void FillKeyFieldCombo(QComboBox& combo, int16_t keyField) {
    int selected = -1;
    {
        // Adding the first item to an empty combo box selects it, which would signal too early.
        const QSignalBlocker quiet(combo);
        for (int16_t f = 0; f < kFieldCount; ++f) {
            if (!IsKeyOption(gFieldDef[f].Option)) continue;
            if (f == keyField) selected = combo.count();
            combo.addItem(FromAnsi(gFieldDef[f].Name), static_cast<int>(f));
        }
        if (selected < 0 && combo.count() > 0) selected = 0;
        // Back to no selection while signals are still blocked; otherwise choosing item 0 below
        // would change nothing and send no signal.
        combo.setCurrentIndex(-1);
    }
    if (selected >= 0) combo.setCurrentIndex(selected);
}

MainWindowHooks SetMainWindowHooks(MainWindowHooks hooks) {
    return std::exchange(gMainWindowHooks, std::move(hooks));
}

void DisableCatalogCommands() {
    // Calling an empty std::function throws, hence the test.
    if (gMainWindowHooks.disableCatalogCommands) gMainWindowHooks.disableCatalogCommands();
}

void EnableMainWindow(bool enabled) {
    if (gMainWindowHooks.setEnabled) gMainWindowHooks.setEnabled(enabled);
}

void resetWindowHelpersState() { gMainWindowHooks = MainWindowHooks{}; }
