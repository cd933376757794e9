// Select Number: jump to an entry by its number.
#include "mainwin/navigation.h"

#include "mainwin/frmEnterNumber.h"
#include "mainwin/frmPYMMain.h"
#include "platform/msgbox.h"

// gCancel tells whether the prompt was confirmed; the text box is read only after that.
std::optional<float> AskEntryNumber(QWidget& parent, const QString& caption, const QString& prompt) {
    double number = 0;
    {
        // The inner block destroys the dialog before the range message below can appear.
        frmEnterNumber dialog(&parent);
        dialog.setWindowTitle(caption);
        dialog.ui.lblUserAction->setText(prompt);
        dialog.exec();
        if (gCancel != 0) return std::nullopt;
        // Digits only: a text too long to be a number reads as out of range.
        bool ok = false;
        number = dialog.ui.txtNumber->text().toDouble(&ok);
        // An empty box fails the conversion too, so it ends in the range message.
        if (!ok) number = -1;
    }
    if (number < 1 || number > gCatHeader.Count) {
        MsgBox("Entry number is out of range.");
        return std::nullopt;
    }
    return static_cast<float>(number);
}

void SelectNumber(frmPYMMain& window) {
    const std::optional<float> number =
        AskEntryNumber(window, QStringLiteral("Select Number"),
                       QStringLiteral("Enter the number of the entry you wish to display."));
    if (!number) return;
    // Nothing global changes before this point, so a cancelled or refused number leaves the entry
    // shown and the mode as they were.
    gEntryNo = *number;
    ReadEntry(gEntry, gCatHeader, gEntryNo, gDatFile);
    window.ShowEntry(gEntry);
    window.SetPanelText(QStringLiteral("Entry"),
                        QStringLiteral("Entry # ") + QString::number(static_cast<double>(gEntryNo), 'f', 0));
    // In this mode NextStep and PreviousStep return 0, which ends any search or list walk that was
    // being continued.
    gNavMode = NAV_EDIT;
    window.SetPanelText(QStringLiteral("SearchMode"), QString::fromStdString(NavModeText(NAV_EDIT)));
}
