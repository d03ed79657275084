// The Sheet Inspector on a real workbook window: sizes in display units,
// counts, colours, protection, and a sheet or workbook that goes.

#include "panels/GlobalPanel.h"
#include "panels/InspectorController.h"
#include "panels/TbColorWell.h"
#include "engine/Sheet.h"
#include "tests/app/AppTestSupport.h"
#include "view/SizeUnits.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {

namespace {

// Types into the Sheet Inspector, clicks its switches and compares the outcome with the global
// format held by the window's sheet. Field entries and switch clicks apply at once, whereas a
// colour is first put in the well and then applied with changeColour(). The panel and the
// inspector controller are shared objects, so the fixture destroys them around the tests. Several
// tests also look back at the panel, since it must show the value the sheet accepted and not the
// one typed.
class GlobalPanelTest : public AppFixture {
protected:
    GlobalPanelTest() {
        GlobalPanel::destroyShared();
        window = newWorkbook();
        window->show();
        delegate->setTopManager(window);
    }
    ~GlobalPanelTest() override {
        GlobalPanel::destroyShared();
        InspectorController::destroyShared();
    }

    GlobalPanel& openOnWindow() {
        EXPECT_TRUE(window->performSelector("globalFormatInspector:", nullptr));
        settle();
        GlobalPanel* panel = GlobalPanel::existing();
        EXPECT_NE(panel, nullptr);
        return *panel;
    }

    // Types the text into the field and leaves it with Return.
    static void enter(QLineEdit* field, const char* text) {
        field->setText(QString::fromUtf8(text));
        // setText() alone does not count as finished editing in Qt; the Return key does, and so
        // commits the value.
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Clicks the switch when it is not already as wanted.
    static void turn(QCheckBox* box, bool on) {
        // Uses click() and not setChecked(), because only a click sends the clicked signal that a
        // user's action would.
        if (box->isChecked() != on) box->click();
    }

    // Fetches the sheet's format anew at each call, so a check after a change reads the current
    // values.
    const GlobalFormat& sheetFormat() const { return *window->theSheet()->getGlobalFormat(); }

    WorkbookWindow* window = nullptr;
};

TEST_F(GlobalPanelTest, SizesInInchesAreClampedAndRoundedToWholePoints) {
    // Lengths are typed in units and stored in points; 72 points to the unit makes the unit an
    // inch.
    unitToPoint = 72.0;
    GlobalPanel& panel = openOnWindow();
    struct Case {
        const char* text;
        int points;
    };
    // Heights are held between 6 and 144 points. 0.05 gives 3.6 and is raised to 6, 0.25 gives 18,
    // and 3 gives 216 and is cut to 144. Empty, negative and "nan" input ends at 6, and "1e999",
    // too large for a double, ends at 144.
    for (const Case& c : {Case{"0.05", 6}, Case{"3", 144}, Case{"0.25", 18}, Case{"", 6}, Case{"-2", 6},
                          Case{"nan", 6}, Case{"1e999", 144}}) {
        SCOPED_TRACE(c.text);
        enter(panel.vertText(), c.text);
        EXPECT_EQ(sheetFormat().hi, c.points);
    }
    // 5 times 72 is 360, beyond the height's limit of 144, so widths have a higher one. The field
    // goes on showing inches.
    enter(panel.horText(), "5");
    EXPECT_EQ(sheetFormat().wid, 360);
    EXPECT_EQ(panel.horText()->text(), QStringLiteral("5"));
}

TEST_F(GlobalPanelTest, CountsAreRaisedTo32AndHeldBelowTheLastCoordinate) {
    GlobalPanel& panel = openOnWindow();
    enter(panel.numRowsField(), "10");
    EXPECT_EQ(sheetFormat().numRows, 32);
    EXPECT_EQ(panel.numRowsField()->text(), QStringLiteral("32"));
    // The number still fits a 32-bit int, so this tests the upper limit and not a failed
    // conversion.
    enter(panel.numColsField(), "2000000000");
    EXPECT_EQ(sheetFormat().numCols, maxCoord);
    // Text that is no number gives the minimum of 32 and does not keep the former count.
    enter(panel.numColsField(), "abc");
    EXPECT_EQ(sheetFormat().numCols, 32);
}

TEST_F(GlobalPanelTest, ASheetColourClearsTheClearBackground) {
    GlobalPanel& panel = openOnWindow();
    // Switched on first, so that the sheet colour has a clear background to switch off.
    turn(panel.clearBkgCheck(), true);
    ASSERT_EQ(sheetFormat().hasClearBkg, 1);
    panel.colourWell()->setTbColor(0x0000ff);
    panel.changeColour();
    EXPECT_EQ(sheetFormat().theSheetColor, 0x0000ffu);
    EXPECT_EQ(sheetFormat().hasClearBkg, 0);
    EXPECT_FALSE(panel.clearBkgCheck()->isChecked());

    // The grid colour leaves the sheet colour alone.
    panel.colourSwitch()->setCurrentText(QStringLiteral("Grid"));
    // The switch selects which colour the well stands for, and setColour() takes up that choice
    // before a new colour is applied.
    panel.setColour();
    panel.colourWell()->setTbColor(0x00ff00);
    panel.changeColour();
    EXPECT_EQ(sheetFormat().theGridColor, 0x00ff00u);
    EXPECT_EQ(sheetFormat().theSheetColor, 0x0000ffu);
}

TEST_F(GlobalPanelTest, TheProtectedColourAndAResignedFormat) {
    GlobalPanel& panel = openOnWindow();
    panel.colourSwitch()->setCurrentText(QStringLiteral("Protected"));
    panel.setColour();
    panel.colourWell()->setTbColor(0x00ff00);
    panel.changeColour();
    EXPECT_EQ(sheetFormat()._protColor, 0x00ff00u);
    // Changes the height as well, so the reset has more than a colour to put back.
    enter(panel.vertText(), "1");

    // Everything back to a new sheet's settings, on the sheet too.
    panel.resignFormat();
    GlobalFormat fresh;
    fresh.init();
    EXPECT_EQ(sheetFormat()._protColor, fresh._protColor);
    EXPECT_EQ(sheetFormat().hi, fresh.hi);
    EXPECT_EQ(panel.workingCopy().hi, fresh.hi);
}

TEST_F(GlobalPanelTest, ProtectionSwitchesFollowAndSkipSurvivesAGridChange) {
    GlobalPanel& panel = openOnWindow();
    turn(panel.globalProt(), true);
    EXPECT_EQ(sheetFormat()._protected, 1);
    EXPECT_TRUE(panel.skipSwitch()->isEnabled());
    turn(panel.skipSwitch(), true);
    EXPECT_EQ(sheetFormat()._skipProtected, 1);
    // A change to the grid must not write back a format that has lost the skip setting.
    panel.gridCheck()->click();
    EXPECT_EQ(sheetFormat()._skipProtected, 1);
    turn(panel.globalProt(), false);
    EXPECT_EQ(sheetFormat()._protected, 0);
    EXPECT_FALSE(panel.skipSwitch()->isEnabled());
    EXPECT_FALSE(panel.colorProt()->isEnabled());
    // Turning protection off disables the skip switch but keeps its tick.
    EXPECT_TRUE(panel.skipSwitch()->isChecked());
}

TEST_F(GlobalPanelTest, AClosedPageIgnoresLoadsAndReopeningLoadsTheCurrentSheet) {
    GlobalPanel& panel = openOnWindow();
    panel.windowShouldClose();
    // A copy, so 777 never reaches the sheet and can only show up if the closed page accepts the
    // load.
    GlobalFormat other = sheetFormat();
    other.numRows = 777;
    panel.setFormat(other, window->theSheet());
    EXPECT_NE(panel.numRowsField()->text(), QStringLiteral("777"));
    openOnWindow();
    // Reopening reads the sheet again, so the field shows the sheet's own row count.
    EXPECT_EQ(panel.numRowsField()->text(), QString::number(sheetFormat().numRows));
}

TEST_F(GlobalPanelTest, AClosedWorkbookLeavesNothingToChange) {
    GlobalPanel& panel = openOnWindow();
    window->close();
    settle();
    EXPECT_EQ(panel.sheet(), nullptr);
    // With no sheet left, these actions must simply return. The test has no values to compare and
    // passes by getting to the end.
    enter(panel.vertText(), "2");
    panel.gridCheck()->click();
    panel.globalProt()->click();
    panel.skipSwitch()->click();
    panel.changeColour();
    panel.changeStepMacro();
    panel.changeDebug();
    SUCCEED();
}

}  // namespace

}  // namespace vorn
