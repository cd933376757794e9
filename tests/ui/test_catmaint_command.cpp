// The main window's Catalog Maintenance command around the maintenance window.
#include "admin/catmaint_command.h"
#include "admin/frmCatMaint.h"
#include "mainwin/frmPYMMain.h"
#include "support/modal.h"
#include "test_catmaint_support.h"

namespace {

// Drives the maintenance window against a main window and checks what a selection leaves there:
// the current catalog, the panels, the visible field boxes and the enabled commands. One test goes
// through the menu command and answers the modal window from a callback; the other builds the
// maintenance window itself and calls its handlers. Both use Select followed by OK.
class CatMaintCommandTest : public CatalogWindowTest {};

TEST_F(CatMaintCommandTest, SelectingAnotherCatalogSetsTheMainWindowUpForIt) {
    MakeCatalog(catDir, "COINS", {{0, 10}}, {{{{0, "penny"}}}});
    MakeCatalog(catDir, "BOOKS", {{3, 12}, {7, 4}}, {{}, {}});
    OpenAsCurrent(catDir, "COINS");
    gCatHeader.Count = 1;
    frmPYMMain window;
    window.CreateFieldLines();
    window.LayoutFields();
    bool mainDisabled = false;
    // Registered before the menu is triggered, because trigger does not return until the modal
    // window has closed.
    OnNextModal([&](QWidget* dialog) {
        auto* maintenance = qobject_cast<frmCatMaint*>(dialog);
        ASSERT_NE(maintenance, nullptr);
        mainDisabled = !window.isEnabled();
        maintenance->ui.lstDB->setCurrentRow(0);
        ASSERT_EQ(maintenance->HighlightedCatalog(), "BOOKS");
        maintenance->cmdSelect_Click();
        maintenance->cmdOK_Click();
    });
    window.ui.mnuFCatalogMaintenance->trigger();
    EXPECT_TRUE(msg.texts().empty());
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(gCurCatalog, "BOOKS");
    EXPECT_EQ(window.PanelText("CatName"), "BOOKS");
    EXPECT_EQ(window.PanelText("Sorted"), "UNSORTED");
    // BOOKS holds two entries, so a new one gets number 3.
    EXPECT_EQ(gEntryNo, 3);  // the screen erased for a new entry of BOOKS
    EXPECT_TRUE(window.txtFieldData(0)->isHidden());
    EXPECT_FALSE(window.txtFieldData(3)->isHidden());
    EXPECT_FALSE(window.txtFieldData(7)->isHidden());
    EXPECT_EQ(window.hAlphaIndex, -1);
}

TEST_F(CatMaintCommandTest, SelectUnderReadOnlyAccessLeavesTheEditingCommandsOff) {
    MakeCatalog(catDir, "COINS", {{0, 10}});
    frmPYMMain window;
    window.CreateFieldLines();
    // Starting with the commands off means that cmdNext and cmdPrevious can only be on later
    // because the selection enabled them.
    window.DisableCatalogCommands();
    gAppSettings.SecurityCode = kSecurityReadOnly;
    frmCatMaint maintenance(&window);
    maintenance.cmdSelect_Click();
    maintenance.cmdOK_Click();
    EXPECT_EQ(gCurCatalog, "COINS");
    for (QWidget* on : {static_cast<QWidget*>(window.ui.cmdNext), static_cast<QWidget*>(window.ui.cmdPrevious)})
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    for (QWidget* off : {window.ui.cmdSave, window.ui.cmdDelete, window.ui.cmdCopyLast, window.ui.cmdClear})
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
}

} // namespace
