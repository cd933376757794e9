#include "mainwin/frmAbout.h"

#include "mainwin/promptstyle.h"
#include "mainwin/resources.h"
#include "platform/codepage.h"
#include "platform/sysinfo.h"
#include "store/windowhelpers.h"

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    InitPymResources();
    ui.setupUi(this);
    ApplyDialogLook(*this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(size());
    CenterForm(*this);
    connect(ui.cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    SetHourglass();
    ui.lblVersion->setText(QString::fromStdString(PlatformVersionText()));
    // The processor as the system names it: this platform reports a model name rather
    // than a family number.
    ui.lblProcessor->setText(QString::fromStdString(ProcessorText()));
    ui.lblMemory->setText(QString::fromStdString(FormatThousands(TotalMemoryKB()) + "K"));
    SetNormalPointer();
}

void frmAbout::cmdOK_Click() { accept(); }
