// The Data menu's series fill and the sort command in a real window, each
// undone through the Edit menu.
#include "AppTestSupport.h"

#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "panels/NextNib.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"
#include "workbook/SortPanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <optional>
#include <string>

namespace vorn {

namespace {

using DataMenuTest = AppFixture;

CellAddress ref(const char* text) {
    CellAddress address = CellAddress::none();
    isCellNum(text, address, 0);
    return address;
}

struct AscendingSort : SortPanel {
    AscendingSort() { setSortPanel(this); }
    ~AscendingSort() override { setSortPanel(nullptr); }
    std::optional<SortRequest> sortPanel(Sheet&, CellAddress, CellAddress) override { return SortRequest{}; }
};

// Answers the step panel that the next command opens: the amount, then OK.
void answerStepPanel(const char* amount, bool* answered) {
    QTimer::singleShot(0, [amount, answered] {
        auto* panel = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!panel) return;
        auto* field = panel->findChild<QLineEdit*>();
        if (!field) return;
        field->setText(QString::fromUtf8(amount));
        for (QAbstractButton* button : panel->findChildren<QAbstractButton*>())
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("OK")) button->click();
        *answered = true;
    });
}

}  // namespace

TEST_F(DataMenuTest, FillSeriesDownAndSortAreUndoneThroughTheMenu) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Sheet& sheet = *window->theSheet();
    const auto input = [&](const char* at) { return sheet.getCellString(ref(at)); };
    sheet.setCellString("1", ref("A1"), 0, nullptr, nullptr, 0, 1);
    sheet.setCellString("3", ref("B1"), 0, nullptr, nullptr, 0, 1);
    sheet.setCellString("1", ref("B2"), 0, nullptr, nullptr, 0, 1);
    sheet.setCellString("2", ref("B3"), 0, nullptr, nullptr, 0, 1);

    window->sheetView()->setRange(ref("A1"), ref("A4"), ref("A1"), 0);
    QAction* fillDown = delegate->mainMenu().itemFor("fillSmart:", 1);
    ASSERT_NE(fillDown, nullptr);
    bool answered = false;
    answerStepPanel("2", &answered);
    fillDown->trigger();
    settle();
    EXPECT_TRUE(answered);
    // The panel took the front while it ran; the window comes back to it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(input("A2"), "=NEXT(A1, 0, 2.000000)");
    EXPECT_EQ(input("A4"), "=NEXT(A3, 0, 2.000000)");

    AscendingSort panel;
    window->sheetView()->setRange(ref("B1"), ref("B3"), ref("B1"), 0);
    ASSERT_TRUE(window->performSelector("sortRange:", nullptr));
    settle();
    EXPECT_EQ(input("B1") + input("B2") + input("B3"), "123");

    QAction* undo = delegate->mainMenu().itemFor("undo:");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->text(), "Undo Sort Range");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(delegate->topManager(), window);
    undo->trigger();
    settle();
    EXPECT_EQ(input("B1") + input("B2") + input("B3"), "312");
    EXPECT_EQ(undo->text(), "Undo Fill Smart");
    undo->trigger();
    settle();
    EXPECT_EQ(input("A1"), "1");
    for (const char* at : {"A2", "A3", "A4"}) EXPECT_EQ(sheet.cells.findCell(ref(at)), nullptr) << at;
}

TEST_F(DataMenuTest, TheDataItemsCarryTheirModes) {
    const struct {
        const char* command;
        int tag;
    } items[] = {{"fillSmart:", 0},           {"fillSmart:", 1 << 16}, {"fillSmart:", 2 << 16},
                 {"fillWithCell:", 0},        {"autosum:", 0},         {"insertLabelTable:", 0},
                 {"createLabelRange:", 0}};
    for (const auto& item : items) EXPECT_NE(delegate->mainMenu().itemFor(item.command, item.tag), nullptr) << item.command;
}

}  // namespace vorn
