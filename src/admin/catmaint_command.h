#pragma once
// The main window's Catalog Maintenance command (File menu).
class frmPYMMain;

// Erases the screen (closing the index of alphabetical browsing), writes the open
// catalog's header, shows catalog maintenance modally, then shows the catalog now open in
// the "CatName" panel, lays the field lines out again and erases the screen.
void RunCatalogMaintenance(frmPYMMain& mainWindow);
