// Tools > New Chart in the running program: one item per chart type, each
// making a chart of its type over the selected range, shown on the sheet.
#include "AppTestSupport.h"

#include "engine/Cells.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QTest>

#include <set>

namespace vorn {

namespace {

using ChartMenuTest = AppFixture;

}  // namespace

// The fourteen items share one command name and differ by type, which is why the lookup takes the
// type as well.
TEST_F(ChartMenuTest, NewChartListsTheFourteenTypesAndToolsReordersGraphs) {
    const char* names[] = {"Scatter Chart",        "Column Chart",      "Bar Chart",       "Pie Chart",
                           "Stacked Column Chart", "Stacked Bar Chart", "Area Chart",      "Closed High-Low Chart",
                           "High-Low Chart",       "X-Y Chart",         "3D Column Chart", "Ribbon Chart",
                           "Pyramid Chart",        "3D Area Chart"};
    for (int type = 2; type <= 15; ++type) {
        QAction* item = delegate->mainMenu().itemFor("createBarGraph:", type);
        ASSERT_NE(item, nullptr) << type;
        // Types start at 2, so type 2 is names[0], "Scatter Chart", and type 15 is names[13], "3D
        // Area Chart". The order of the table is therefore part of the test.
        EXPECT_EQ(item->text().toStdString(), names[type - 2]);
        // The item's tag carries the type in its upper half: type 5 gives 5 << 16, or 327680.
        EXPECT_EQ(item->property("tag").toInt(), type << 16);
    }
    EXPECT_NE(delegate->mainMenu().itemFor("bringToFront:"), nullptr);
    EXPECT_NE(delegate->mainMenu().itemFor("sendToBack:"), nullptr);
}

TEST_F(ChartMenuTest, APieChartFromTheMenuShowsOverItsRange) {
    WorkbookWindow* window = newWorkbook();
    ASSERT_NE(window, nullptr);
    // The item comes from the main menu and not from this window, so the window has to be active
    // before the command is triggered.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Sheet& sheet = *window->theSheet();
    const char* labels[] = {"North", "South", "East", "West", "Centre"};
    for (std::uint32_t row = 0; row < 5; ++row) {
        sheet.enterCellString(labels[row], makeAddress(row, 0), 0, nullptr, nullptr);
        // The values are 10, 15, 20, 25 and 30: all positive, so each row gets a visible slice.
        sheet.enterCellString(std::to_string(10 + 5 * row).c_str(), makeAddress(row, 1), 0, nullptr, nullptr);
    }
    SheetView* view = window->sheetView();
    view->setRange(makeAddress(0, 0), makeAddress(4, 1), makeAddress(0, 0), 0);

    QAction* pie = delegate->mainMenu().itemFor("createBarGraph:", kGraphPie);
    ASSERT_NE(pie, nullptr);
    pie->trigger();
    settle();
    ASSERT_EQ(sheet.cells.graphCount(), 1);
    const Graph& chart = sheet.cells.graphs()[0];
    EXPECT_EQ(chart.type, kGraphPie);
    EXPECT_EQ(chart.dataStart, makeAddress(0, 0));
    EXPECT_EQ(chart.dataEnd, makeAddress(4, 1));
    // Creating a chart also selects it.
    EXPECT_EQ(view->selectedGraphNumber(), chart.graphNumber);
    EXPECT_EQ(delegate->mainMenu().itemFor("undo:")->text(), "Undo Create Graph");

    view->repaint();
    const VRect f = chart.frame;
    // Grabs only the chart's frame, so cells and grid lines around it add no colours to the count.
    const QImage image = view->grab(QRect(int(f.x), int(f.y), int(f.width), int(f.height))).toImage();
    // The slices: several colours that are not grey, the middle among them.
    std::set<QRgb> slices;
    // Every third pixel in both directions is enough to meet each slice. The mask drops the alpha
    // byte, and pixels with equal red, green and blue are skipped, which leaves out white, black
    // and grey parts such as the background and text.
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            const QRgb c = image.pixel(x, y) & 0xffffff;
            if (!(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c))) slices.insert(c);
        }
    // One colour for each of the five rows is the minimum; blended pixels at the edges may add
    // more.
    EXPECT_GE(slices.size(), 5u);
    // Four pixels left of and below the centre, to keep off the point where the slices meet. The
    // colour found must be one already sampled, so a grey or empty middle fails.
    const QRgb middle = image.pixel(image.width() / 2 - 4, image.height() / 2 + 4) & 0xffffff;
    EXPECT_TRUE(slices.count(middle)) << std::hex << middle;
}

}  // namespace vorn
