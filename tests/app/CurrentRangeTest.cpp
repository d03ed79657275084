// The range the Scenario, Label and Report inspectors propose is the one the
// window shows selected, however the selection was made: a mouse sweep, a
// click and the arrow keys, the Select All command, and a selection the
// workbook makes itself (as Go To and the range commands do).

#include "datatools/ui/ScenarioInspector.h"
#include "engine/CellAddress.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "panels/InspectorController.h"
#include "panels/LabelPanel.h"
#include "reports/ui/Report.h"
#include "tests/app/AppTestSupport.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {

namespace {

class CurrentRangeTest : public AppFixture {
protected:
    CurrentRangeTest() {
        LabelPanel::destroyShared();
        Report::releaseShared();
        window = newWorkbook();
        window->show();
        delegate->setTopManager(window);
        settle();
    }
    ~CurrentRangeTest() override {
        LabelPanel::destroyShared();
        Report::releaseShared();
        InspectorController::destroyShared();
    }

    QPoint onCell(std::uint32_t row, std::uint32_t column) const {
        VRect r;
        window->theSheet()->getRectForCell(&r, makeAddress(row, column));
        return QPoint(int(r.x + r.width / 2), int(r.y + r.height / 2));
    }
    void sweep(std::uint32_t r0, std::uint32_t c0, std::uint32_t r1, std::uint32_t c1) {
        QWidget* view = window->sheetView();
        QTest::mousePress(view, Qt::LeftButton, {}, onCell(r0, c0));
        QTest::mouseMove(view, onCell(r1, c1));
        QTest::mouseRelease(view, Qt::LeftButton, {}, onCell(r1, c1));
        settle();
    }
    void choose(const char* menu, const char* item) {
        QAction* action = menuItem(window, QString::fromUtf8(menu), QString::fromUtf8(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
        settle();
    }

    // What each inspector proposes, opened from its menu item.
    std::string scenarioTable() {
        choose("&Data", "S&cenario Inspector...");
        return ScenarioInspector::shared().nib().table->text().toStdString();
    }
    // The panel keeps its fields while it stays on one workbook, so each
    // proposal is the first opening of a new panel.
    std::string labelAddress() {
        LabelPanel::destroyShared();
        choose("&Tools", "&Label Inspector");
        LabelPanel* panel = LabelPanel::existing();
        return panel ? panel->addressField()->text().toStdString() : "no panel";
    }
    std::string reportRange() {
        choose("F&ormat", "Rep&ort...");
        Report* panel = Report::existing();
        if (!panel) return "no panel";
        panel->newRange();
        return panel->rangeList().empty() ? "none" : panel->rangeList().back().name();
    }
    void expectProposals(const std::string& range, const char* how) {
        const std::string sheet = *window->theSheet()->name;
        EXPECT_EQ(scenarioTable(), "\"" + sheet + "\"!" + range) << how;
        EXPECT_EQ(labelAddress(), "\"" + sheet + "\"!" + range) << how;
        // A report range is always written as a range.
        const std::string asRange = range.find(':') == std::string::npos ? range + ":" + range : range;
        EXPECT_EQ(reportRange(), "\"" + sheet + "\"::" + asRange) << how;
    }

    WorkbookWindow* window = nullptr;
};

}  // namespace

TEST_F(CurrentRangeTest, EveryInspectorProposesTheSelectionTheWindowShows) {
    sweep(1, 1, 4, 3);
    expectProposals("B2:D5", "a sweep");

    QTest::mouseClick(window->sheetView(), Qt::LeftButton, {}, onCell(6, 5));
    settle();
    expectProposals("F7", "a click");

    window->sheetView()->setFocus();
    QTest::keyClick(window->sheetView(), Qt::Key_Right);
    QTest::keyClick(window->sheetView(), Qt::Key_Down);
    settle();
    expectProposals("G8", "the arrow keys");

    choose("&Edit", "Select &All");
    std::string all;
    rangeToStr(window->sheetView()->upperLeftCorner(), window->sheetView()->lowerRightCorner(), all);
    ASSERT_NE(all.find(':'), std::string::npos);
    expectProposals(all, "Select All");

    sweep(2, 0, 2, 2);
    window->selectRange(makeAddress(9, 1), makeAddress(11, 4));
    settle();
    expectProposals("B10:E12", "a selection the workbook makes");
}

}  // namespace vorn
