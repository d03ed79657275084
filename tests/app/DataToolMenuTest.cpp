// The Data menu's inspector items open the Query, Extract and Scenario
// Inspectors on the front workbook.

#include "datatools/ui/DataToolInspectors.h"
#include "datatools/ui/ExtractInspector.h"
#include "datatools/ui/QueryInspector.h"
#include "datatools/ui/ScenarioInspector.h"
#include "panels/InspectorController.h"
#include "panels/InspectorMatrix.h"
#include "tests/app/AppTestSupport.h"
#include "window/WorkbookWindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <cstdint>

namespace vorn {

namespace {

// The inspector panels and their window are shared objects that outlive a single test, so they are
// destroyed here. A derived destructor runs before that of AppFixture, so they go while the base
// fixture still stands.
class DataToolMenuTest : public AppFixture {
protected:
    ~DataToolMenuTest() override {
        destroyDataToolPanels();
        InspectorController::destroyShared();
    }
};

// Looks at the direct entries of the Data menu and does not go into submenus. Titles must match
// exactly, ampersands and dots included, and the result is null if none does.
QAction* dataItem(QMenuBar* bar, const QString& title) {
    for (QAction* top : bar->actions()) {
        if (top->text() != QStringLiteral("&Data") || !top->menu()) continue;
        for (QAction* item : top->menu()->actions())
            if (item->text() == title) return item;
    }
    return nullptr;
}

}  // namespace

TEST_F(DataToolMenuTest, EachInspectorItemShowsItsPageOnTheFrontWorkbook) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* item;
        const char* title;
        std::uint32_t tag;
    };
    const Case cases[] = {
        {"&Query Inspector...", "Query Inspector", 0x01000055u},
        {"&Extract Inspector...", "Extract Inspector", 0x010000A1u},
        {"S&cenario Inspector...", "Scenario Inspector", 0x01000056u},
    };
    for (const Case& c : cases) {
        // The inspector window took the focus from the workbook last time.
        window->activateWindow();
        settle();
        QAction* item = dataItem(window->menuBar(), QString::fromUtf8(c.item));
        ASSERT_NE(item, nullptr) << c.item;
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        settle();
        EXPECT_EQ(InspectorController::inspectorWindow()->windowTitle().toStdString(), c.title);
        // One inspector window serves all three items, so its title and the matrix's selected tag
        // both have to change on every pass of the loop.
        EXPECT_EQ(InspectorController::inspectorMatrix()->selectedTag(), c.tag);
    }
    // Checked after the loop, so it also shows that opening a later inspector leaves the earlier
    // ones on this workbook. The loop has to open all three first, as the pointers are
    // dereferenced.
    EXPECT_EQ(QueryInspector::existing()->mgr(), &window->mgr());
    EXPECT_EQ(ExtractInspector::existing()->mgr(), &window->mgr());
    EXPECT_EQ(ScenarioInspector::existing()->mgr(), &window->mgr());
}

}  // namespace vorn
