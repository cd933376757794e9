// Select Number: jump to an entry by its number.
#include "mainwin/navigation.h"

#include "mainwin/frmEnterNumber.h"
#include "mainwin/frmPYMMain.h"
#include "platform/msgbox.h"

void SelectNumber(frmPYMMain& window) {
    double number = 0;
    {
        frmEnterNumber prompt(&window);
        prompt.setWindowTitle(QStringLiteral("Select Number"));
        prompt.ui.lblUserAction->setText(QStringLiteral("Enter the number of the entry you wish to display."));
        prompt.exec();
        if (gCancel != 0) return;
        // Digits only: a text too long to be a number reads as out of range.
        bool ok = false;
        number = prompt.ui.txtNumber->text().toDouble(&ok);
        if (!ok) number = -1;
    }
    if (number < 1 || number > gCatHeader.Count) {
        MsgBox("Entry number is out of range.");
        return;
    }
    gEntryNo = static_cast<float>(number);
    ReadEntry(gEntry, gCatHeader, gEntryNo, gDatFile);
    window.ShowEntry(gEntry);
    window.SetPanelText(QStringLiteral("Entry"),
                        QStringLiteral("Entry # ") + QString::number(static_cast<double>(gEntryNo), 'f', 0));
    gNavMode = NAV_EDIT;
    window.SetPanelText(QStringLiteral("SearchMode"), QString::fromStdString(NavModeText(NAV_EDIT)));
}
