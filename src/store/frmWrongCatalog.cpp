#include "store/frmWrongCatalog.h"

#include "store/windowhelpers.h"

#include <QFontMetrics>
#include <QPalette>

frmWrongCatalog::frmWrongCatalog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    ui.setupUi(this);
    setModal(true);
    setFixedSize(size());

    // Dialog face: MS Sans Serif 8.25 pt bold stands as the platform sans font.
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setPointSizeF(8.25);
    face.setBold(true);
    setFont(face);
    QFont warningFont(QStringLiteral("DejaVu Sans"));
    warningFont.setPointSize(12);
    warningFont.setBold(true);
    ui.Label1->setFont(warningFont);
    // DejaVu Sans runs wider than the font the window was laid out for: widen the label
    // (from its designed left edge) rather than cut the warning short.
    const int textWidth = ui.Label1->fontMetrics().horizontalAdvance(ui.Label1->text());
    if (textWidth > ui.Label1->width()) ui.Label1->resize(textWidth, ui.Label1->height());

    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    setAutoFillBackground(true);
    QPalette darkRed = ui.Label1->palette();
    darkRed.setColor(QPalette::WindowText, QColor(128, 0, 0));
    ui.Label1->setPalette(darkRed);

    connect(ui.cmdOK, &QPushButton::clicked, this, &frmWrongCatalog::cmdOK_Click);
    CenterForm(*this);
}

void frmWrongCatalog::cmdOK_Click() { accept(); }
