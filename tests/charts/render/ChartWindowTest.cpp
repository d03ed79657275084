// Charts on the sheet of a document window, offscreen: both charts of a
// sheet are shown, and editing a cell of one renders that chart again and
// leaves the other painted from its picture.

#include "tests/window/WindowTestSupport.h"

#include "charts/ChartServices.h"
#include "charts/render/GraphDraw.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "tests/common/LayerGuard.h"
#include "view/SheetPainter.h"
#include "view/SheetView.h"

#include <QApplication>
#include <QImage>

#include <vector>

namespace vorn {

namespace {

// Drawing a chart calls countRender, which appends that chart's number to this list, while shot()
// grabs the sheet view as an image whose pixels show each chart's background. The test needs both:
// a chart whose colour is still there but whose number is missing from the list was painted
// without being rendered again. The list sits at file level because the observer is a plain
// function with no fixture to write to, so the fixture empties it for each test.
std::vector<int> renders;
void countRender(const Graph& graph) { renders.push_back(graph.graphNumber); }

class ChartWindowTest : public WindowTest {
    // As members, the guards are built in this order before the constructor's body and destroyed
    // in reverse after the destructor's body, so the observer is cleared while both still stand.
    LayerGuard<installCharts, uninstallCharts> charts_;
    LayerGuard<installChartsRender, uninstallChartsRender> chartsRender_;

protected:
    ChartWindowTest() {
        setChartRenderObserver(&countRender);
        renders.clear();
    }
    ~ChartWindowTest() override {
        setChartRenderObserver(nullptr);
        setGraphDrawRoutines({});
    }

    static QImage shot(WorkbookWindow* window) {
        window->sheetView()->repaint();
        return window->sheetView()->grab(QRect(0, 0, 420, 260)).toImage();
    }
    // The background, three points in from the frame's upper-left corner.
    static QRgb colorAt(const QImage& image, const VRect& frame) {
        // The mask drops the alpha byte, so the result compares directly with a literal such as
        // 0x00ff00.
        return image.pixel(int(frame.x + 3), int(frame.y + 3)) & 0xffffff;
    }
};

}  // namespace

TEST_F(ChartWindowTest, BothChartsOfASheetShowAndAnEditRendersOnlyTheChartOfItsCell) {
    WorkbookWindow* window = newWindow();
    Sheet* sheet = window->theSheet();
    ASSERT_NE(sheet, nullptr);
    // Two separate blocks, columns 0 to 1 and 4 to 5, give each chart its own cells; row 1, column
    // 4 starts as 15.
    for (std::uint32_t row = 0; row < 3; ++row)
        for (std::uint32_t col : {0u, 1u, 4u, 5u})
            sheet->enterCellString(std::to_string(row * 10 + col + 1).c_str(), makeAddress(row, col), 0, nullptr,
                                   nullptr);
    const VRect leftFrame{20, 90, 150, 100}, rightFrame{220, 90, 150, 100};
    Graph* left = sheet->createGraphWithRect(leftFrame, kGraphColumn, makeAddress(0, 0), makeAddress(2, 1), 1);
    ASSERT_NE(left, nullptr);
    left->bkgColor = 0x00ff00;
    const int leftNumber = left->graphNumber;
    Graph* right = sheet->createGraphWithRect(rightFrame, kGraphColumn, makeAddress(0, 4), makeAddress(2, 5), 1);
    ASSERT_NE(right, nullptr);
    right->bkgColor = TbColorFromRGB(0, 0, 255, 0);
    const int rightNumber = right->graphNumber;
    QApplication::processEvents();

    QImage image = shot(window);
    EXPECT_EQ(colorAt(image, leftFrame), 0x00ff00u);
    EXPECT_EQ(colorAt(image, rightFrame), 0x0000ffu);
    ASSERT_NE(std::find(renders.begin(), renders.end(), leftNumber), renders.end());
    ASSERT_NE(std::find(renders.begin(), renders.end(), rightNumber), renders.end());

    renders.clear();
    sheet->enterCellString("99", makeAddress(1, 4), 0, nullptr, nullptr);
    QApplication::processEvents();
    image = shot(window);
    // Comparing the whole list also rules out a second render of the right chart.
    EXPECT_EQ(renders, std::vector<int>{rightNumber});
    EXPECT_EQ(colorAt(image, leftFrame), 0x00ff00u);
    EXPECT_EQ(colorAt(image, rightFrame), 0x0000ffu);
}

}  // namespace vorn
