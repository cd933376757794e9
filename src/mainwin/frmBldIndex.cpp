#include "mainwin/frmBldIndex.h"

#include "mainwin/promptstyle.h"
#include "store/windowhelpers.h"

frmBldIndex::frmBldIndex(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    ApplyDialogLook(*this);
    // Fixed border without a control box: a title bar and nothing to close it with.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(size());
    QFont large = font();
    large.setPointSizeF(9.75);
    ui.lblFieldName->setFont(large);
    ui.lblRecNum->setFont(large);
    CenterForm(*this);
}
