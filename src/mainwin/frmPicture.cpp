/*
 * Shows one picture in a borderless dialog exactly as large as the image. Form_Load must succeed
 * before exec, since it loads the pixmap and sets the size; afterwards a click or key ends the
 * dialog as accepted.
 */
#include "mainwin/frmPicture.h"

#include "companion/mediafiles.h"
#include "mainwin/frmPicSound.h"
#include "platform/codepage.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "store/catalog.h"
#include "store/windowhelpers.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPixmap>

frmPicture::frmPicture(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    // A single border, no caption and no control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    // The label receives the mouse presses on the picture, so the dialog watches it through
    // eventFilter.
    ui.Image1->installEventFilter(this);
}

bool frmPicture::Form_Load(const std::string& namesLine) {
    const std::string name = NamedFile(&GetBMPName, namesLine);
    if (name.empty()) {
        MsgBox("Invalid Picture");
        return false;
    }
    QPixmap picture;
    if (!picture.load(FromPathBytes(ResolvePath(JoinPath(gCatalogDir, name))))) {
        MsgBox("Error Loading Picture: " + name);
        return false;
    }
    ui.Image1->setPixmap(picture);
    ui.Image1->setGeometry(0, 0, picture.width(), picture.height());
    // The size is fixed before CenterForm, so that centring uses the picture's dimensions and not
    // the designed ones.
    setFixedSize(picture.size());
    CenterForm(*this);
    return true;
}

void frmPicture::Image1_Click() {
    hide();
    accept();
}

bool frmPicture::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui.Image1 && event->type() == QEvent::MouseButtonPress) {
        Image1_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPicture::keyPressEvent(QKeyEvent* event) {
    event->accept();
    hide();
    accept();
}
