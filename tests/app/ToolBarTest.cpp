// The personal and default tool bars: their sets, names, saving at quit and
// a command parked on a shelf that runs on the front workbook.
#include "AppTestSupport.h"
#include "app/toolbar/RyShelf2.h"
#include "app/toolbar/ToolBar.h"
#include "platform/foundation/UserDefaults.h"
#include "view/InspectorView.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vorn {
namespace {

namespace fs = std::filesystem;

class ToolBarTest : public AppFixture {
protected:
    // Points the data folder at the fixture's temporary one, so the personal tool bar is read and
    // saved there. The old value is copied into a string first, because setenv may invalidate the
    // pointer from getenv.
    ToolBarTest() {
        const char* old = std::getenv("XDG_DATA_HOME");
        if (old) oldDataHome = old;
        ::setenv("XDG_DATA_HOME", folder.path().toUtf8().constData(), 1);
    }
    // The shared tool bars go while the variable still names the temporary folder. A variable that
    // was unset before is unset again, not left empty, which is why the old value is optional.
    ~ToolBarTest() override {
        ToolBar::discardShared();
        if (oldDataHome) ::setenv("XDG_DATA_HOME", oldDataHome->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }
    fs::path personalFolder() const { return fs::path(folder.path().toStdString()) / "Vorn" / "Toolbar.vorn"; }
    // Goes through the real main menu, so the command must have an item there; its pointer is used
    // unchecked.
    void menu(const char* command) {
        delegate->mainMenu().itemFor(command)->trigger();
        settle();
    }
    // The program ends and starts again.
    void quitAndRelaunch() {
        // Termination has to come before the relaunch, as it is what puts the sets on disk for the
        // next start to find.
        delegate->applicationWillTerminate();
        relaunch();
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> list;
        for (const AlertRequest& alert : alerts.alerts()) list.push_back(alert.message);
        return list;
    }

    std::optional<std::string> oldDataHome;
};

TEST_F(ToolBarTest, NewToolBarCountsItsSetsAcrossSavesAndTheDefault) {
    menu("toolbar:");
    ToolBar* bar = ToolBar::personal();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->window()->isVisible());
    // The first set is "Tool Set1" with a space, while added ones are "Toolset" and a number.
    EXPECT_EQ(bar->names(), std::vector<std::string>{"Tool Set1"});
    EXPECT_EQ(bar->shelf(0).rows(), 5);
    EXPECT_EQ(bar->shelf(0).columns(), 6);
    menu("addToolShelf:");
    menu("addToolShelf:");
    EXPECT_EQ(bar->names(), (std::vector<std::string>{"Tool Set1", "Toolset2", "Toolset3"}));
    // Adding a set also selects it.
    EXPECT_EQ(bar->sheetIndex(), 2);
    EXPECT_EQ(bar->shelf(2).rows(), 5);

    quitAndRelaunch();
    // A relaunch does not open the tool bar by itself here; the menu command does, and then the
    // names and the selection come back.
    EXPECT_EQ(ToolBar::personal(), nullptr);
    menu("toolbar:");
    bar = ToolBar::personal();
    EXPECT_EQ(bar->names(), (std::vector<std::string>{"Tool Set1", "Toolset2", "Toolset3"}));
    EXPECT_EQ(bar->sheetIndex(), 2);
    // The default tool bar's own counter is not taken over, and adding a
    // set is the personal tool bar's alone.
    menu("defaultToolbar:");
    ToolBar* shipped = ToolBar::shipped();
    ASSERT_NE(shipped, nullptr);
    // Noted instead of fixed, since the test only needs the number to stay the same after a set is
    // added.
    const int shippedSets = shipped->shelfCount();
    EXPECT_GE(shippedSets, 1);
    EXPECT_GT(shipped->shelf(0).slot(0, 0).tag(), 0);
    menu("addToolShelf:");
    // Numbering goes on from the three sets that were read back, even with the default tool bar
    // open.
    EXPECT_EQ(bar->names().back(), "Toolset4");
    EXPECT_EQ(shipped->shelfCount(), shippedSets);
}

TEST_F(ToolBarTest, RemovingSelectsTheNeighbourAndRefusesTheLast) {
    ToolBar& bar = ToolBar::openPanelShared();
    bar.addTab(nullptr);
    bar.addTab(nullptr);
    bar.addTab(nullptr);  // Tool Set1, Toolset2, Toolset3, Toolset4
    // Removal acts on the selected set. Taking the first leaves index 0 selected, now holding the
    // next set.
    bar.selectSheet(0);
    bar.removeTab(nullptr);
    EXPECT_EQ(bar.names(), (std::vector<std::string>{"Toolset2", "Toolset3", "Toolset4"}));
    EXPECT_EQ(bar.sheetIndex(), 0);
    EXPECT_EQ(bar.tabStrip().contentView(), &bar.shelf(0));
    // Index 2 is the last of the three left, so there is no set after it and the selection falls
    // back to 1.
    bar.selectSheet(2);
    bar.removeTab(nullptr);
    EXPECT_EQ(bar.sheetIndex(), 1);
    EXPECT_EQ(bar.tabStrip().lastTab(), 1);
    // This goes from two sets to one without an alert. The next call would leave none, so it is
    // refused and the set stays.
    bar.removeTab(nullptr);
    EXPECT_TRUE(alerts.alerts().empty());
    bar.removeTab(nullptr);
    EXPECT_EQ(messages(), std::vector<std::string>{"There must be at least one Tool Shelf"});
    EXPECT_EQ(bar.names(), std::vector<std::string>{"Toolset2"});
}

TEST_F(ToolBarTest, RenamesThatMakeBadFileNamesAreRefused) {
    ToolBar& bar = ToolBar::openPanelShared();
    bar.addTab(nullptr);
    // Position 0 is being renamed, so "Toolset2" clashes with position 1. The same name passes
    // below when position 1 keeps it.
    for (const char* bad : {"Toolset2", "index", "lock", "../up", ".dot", ""})
        EXPECT_FALSE(bar.nameRefusal(0, bad).empty()) << bad;
    EXPECT_TRUE(bar.nameRefusal(0, "Numbers").empty());
    EXPECT_TRUE(bar.nameRefusal(1, "Toolset2").empty());

    // Renaming in place on the tab strip: refused, then taken and saved.
    InspectorView& strip = bar.tabStrip();
    bar.selectSheet(0);
    strip.editTab(0, QRectF(10, 0, 90, 20));
    ASSERT_TRUE(strip.isEditing());
    // A refused name raises one alert and leaves the field open for another try.
    strip.titleField()->setText("../up");
    QTest::keyClick(strip.titleField(), Qt::Key_Return);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, "Invalid Name");
    EXPECT_TRUE(strip.isEditing());
    strip.titleField()->setText("Numbers");
    QTest::keyClick(strip.titleField(), Qt::Key_Return);
    EXPECT_FALSE(strip.isEditing());
    ASSERT_EQ(bar.save(), ToolBarSaveResult::saved);
    // The set's file follows its name: the save writes the new one and removes the old.
    EXPECT_TRUE(fs::exists(personalFolder() / "Numbers"));
    EXPECT_FALSE(fs::exists(personalFolder() / "Tool Set1"));
}

TEST_F(ToolBarTest, LockFollowsTheWindowAndRemovedSetsLeaveTheFolder) {
    ToolBar& bar = ToolBar::openPanelShared();
    bar.addTab(nullptr);
    // Closing records "NO" in the defaults and leads to a save without a lock file. The set files
    // are written all the same.
    bar.window()->close();
    EXPECT_EQ(UserDefaults::standard().stringForKey("ToolBar"), "NO");
    ASSERT_EQ(bar.save(), ToolBarSaveResult::saved);
    EXPECT_FALSE(fs::exists(personalFolder() / "lock"));
    EXPECT_TRUE(fs::exists(personalFolder() / "Toolset2"));

    // Opens the same shared tool bar again, so the reference stays good. The added set is still
    // selected, so it is the one removed.
    ToolBar::openPanelShared();
    bar.removeTab(nullptr);
    ASSERT_EQ(bar.save(), ToolBarSaveResult::saved);
    std::ifstream lock(personalFolder() / "lock");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(lock), {}), (personalFolder() / "lock").string());
    EXPECT_FALSE(fs::exists(personalFolder() / "Toolset2"));
}

TEST_F(ToolBarTest, MissingSetFileOpensAnEmptyShelf) {
    ToolBar& bar = ToolBar::openPanelShared();
    bar.addTab(nullptr);
    ASSERT_EQ(bar.save(), ToolBarSaveResult::saved);
    // Discarding forces the next opening to read the folder. The first reference is dangling from
    // here on.
    ToolBar::discardShared();
    fs::remove(personalFolder() / "Tool Set1");
    ToolBar& again = ToolBar::openPanelShared();
    ASSERT_EQ(again.shelfCount(), 2);
    EXPECT_EQ(again.names()[0], "Tool Set1");
    // The name is kept and gets an empty shelf that still has slots to drop on.
    EXPECT_GE(again.shelf(0).rows(), 1);
    EXPECT_FALSE(again.shelf(0).slot(0, 0).hasContents());
}

TEST_F(ToolBarTest, CommandParkedOnAShelfRunsOnTheFrontWorkbookAndComesBack) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->mgr().sheetIndex(), 0);
    menu("toolbar:");
    RyShelf2& shelf = ToolBar::personal()->shelf(0);
    VornCommandCell command("Add Sheet");
    // The variable target bit is part of the type, and the slot's tag has to return it along with
    // the number.
    command.setType(47 | kVariableTargetBit, "addSheet:");
    const QPoint slot = RyShelf2::slotRect(1, 2).center();
    ASSERT_TRUE(shelf.dropAt(slot, *command.mimeData(), nullptr));
    // The click lands on the tool bar's window, yet the command must reach the workbook in front.
    QTest::mouseClick(&shelf, Qt::LeftButton, {}, slot);
    settle();
    EXPECT_EQ(window->mgr().sheetIndex(), 1);  // a new sheet, shown

    quitAndRelaunch();
    menu("toolbar:");
    // Looked up afresh, because the shelf from before the relaunch belongs to a tool bar that is
    // gone.
    const RyShelf2Item& back = ToolBar::personal()->shelf(0).slot(1, 2);
    EXPECT_TRUE(back.hasContents());
    EXPECT_EQ(back.command().sendAction(), "addSheet:");
    EXPECT_EQ(back.tag(), long(47 | kVariableTargetBit));
}

}  // namespace
}  // namespace vorn
