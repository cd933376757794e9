/*
 * Runs catalog maintenance as a modal dialog between two clearings of the main window, then
 * refreshes that window from whatever catalog the globals name.
 */
#include "admin/catmaint_command.h"

#include "admin/frmCatMaint.h"
#include "mainwin/frmPYMMain.h"
#include "platform/codepage.h"
#include "store/catalog.h"
#include "store/keyindex.h"

void RunCatalogMaintenance(frmPYMMain& mainWindow) {
    mainWindow.mnuEEraseScreen_Click();
    if (mainWindow.hAlphaIndex != -1) {
        IndexClose(mainWindow.hAlphaIndex);
        mainWindow.hAlphaIndex = -1;
    }
    // The dialog takes entry counts from the catalogs' files, so the header held in memory is
    // written first.
    if (!gCurCatalog.empty() && gDatFile != 0) WriteCatHeader(gDatFile, gCatHeader);
    {
        frmCatMaint maintenance(&mainWindow);
        maintenance.exec();
    }
    mainWindow.SetPanelText(QStringLiteral("CatName"), FromAnsi(gCurCatalog));
    mainWindow.LayoutFields();
    mainWindow.mnuEEraseScreen_Click();
}
