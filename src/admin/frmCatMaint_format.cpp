// Change Format: the highlighted catalog's definition edited in catalog setup, and its
// data file rebuilt when a field length changed.
#include "admin/catrebuild.h"
#include "admin/frmCatMaint.h"
#include "admin/frmCatSetup.h"
#include "mainwin/mainstate.h"
#include "platform/codepage.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "store/catalog.h"
#include "store/windowhelpers.h"

void frmCatMaint::cmdChangeFormat_Click() {
    const std::string name = HighlightedCatalog();
    if (name.empty()) return;
    FieldDefs oldDefs;
    CatHeader oldHeader;
    ReadCatalogDefinition(sCatDir, name, oldDefs, oldHeader);
    gNewFieldDef = oldDefs;
    gNewHeader = oldHeader;
    {
        frmCatSetup setup(this);
        setup.setWindowTitle(FromAnsi("Catalog Setup  (" + name + ")"));
        setup.exec();
    }
    if (gCancel != 0) return;
    DoEvents();
    const bool wasOpen = IsOpenCatalog(name);
    if (wasOpen) {
        CloseCatalogFile(gDatFile);
        gDatFile = 0;
        // The header just written holds the count the rebuild must carry over.
        ReadCatalogDefinition(sCatDir, name, oldDefs, oldHeader);
        gNewHeader.Count = oldHeader.Count;
    }
    if (gNewHeader.Length == oldHeader.Length) {
        WriteCatalogDefinition(JoinPath(sCatDir, name), gNewFieldDef, gNewHeader);
    } else {
        MsgBox("Field lengths were changed. About to rebuild catalog.");
        SetHourglass();
        // The new definition reaches NAME.SET and NAME.DAT only together with entries of
        // the new layout: a failed rebuild leaves the catalog wholly as it was.
        RebuildCatalog(sCatDir, name, oldHeader, gNewFieldDef, gNewHeader);
        SetNormalPointer();
    }
    if (wasOpen) gDatFile = OpenCatalog(sCatDir, name);
}
