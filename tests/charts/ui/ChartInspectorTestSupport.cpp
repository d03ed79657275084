/*
 * Sets up and tears down what the chart inspector tests share: new inspector panels, a counted
 * beep and a sheet view list read from the open workbook windows. A test asks for a window with
 * data, adds charts or shapes to its sheet, then works the controls through the helpers, which
 * raise the signals or events that user input would. The hooks are process-wide, so the destructor
 * clears them before the next fixture is built.
 */
#include "ChartInspectorTestSupport.h"

#include "charts/ChartServices.h"
#include "charts/render/GraphDraw.h"
#include "charts/ui/GraphInspector.h"
#include "charts/ui/Layer.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "panels/FrontWorkbookCommand.h"
#include "panels/InspectorController.h"
#include "panels/WorkbookViews.h"
#include "platform/foundation/Environment.h"
#include "view/SheetPainter.h"
#include "view/SheetView.h"
#include "workbook/GraphInspectorHook.h"
#include "workbook/WorkbookMgr.h"

#include <QTest>

namespace vorn {

ChartInspectorTest::ChartInspectorTest() {
    InspectorController::destroyShared();
    Environment::shared().setBeepHandler([this] { ++beeps; });
    // The list is gathered anew on each call, so windows opened later in a test are included.
    setSheetViewList([] {
        std::vector<SheetView*> views;
        for (WorkbookWindow* window : WorkbookWindow::allWindows())
            if (window->sheetView()) views.push_back(window->sheetView());
        return views;
    });
}

ChartInspectorTest::~ChartInspectorTest() {
    // This body runs before the layer guards, which are members, uninstall the chart layers.
    GraphInspector::destroyShared();
    Layer::destroyShared();
    InspectorController::destroyShared();
    setFrontWorkbookCommandRoute(nullptr);
    setSheetViewList({});
    Environment::shared().setBeepHandler({});
}

WorkbookWindow* ChartInspectorTest::windowWithData() {
    WorkbookWindow* window = newWindow();
    Sheet* sheet = window->theSheet();
    // Gives 1, 2 in the first row, 11, 12 in the second and 21, 22 in the third.
    for (std::uint32_t row = 0; row < 3; ++row)
        for (std::uint32_t col = 0; col < 2; ++col)
            sheet->enterCellString(std::to_string(row * 10 + col + 1).c_str(), makeAddress(row, col), 0, nullptr,
                                   nullptr);
    window->sheetView()->setRange(makeAddress(0, 0), makeAddress(2, 1), makeAddress(0, 0), 0);
    return window;
}

Graph* ChartInspectorTest::addChart(Sheet& sheet, int type, const std::string& name, const VRect& frame) {
    Graph* graph = sheet.createGraphWithRect(frame, type, makeAddress(0, 0), makeAddress(2, 1), 1);
    // EXPECT does not stop the test, so a failed creation returns null to the caller.
    EXPECT_NE(graph, nullptr);
    if (graph) graph->setName(name);
    return graph;
}

Graph* ChartInspectorTest::addShape(Sheet& sheet, int kind, const std::string& name) {
    Graph* graph = sheet.addShapeAtPoint(kind, VPoint{300, 150});
    EXPECT_NE(graph, nullptr);
    if (graph) graph->setName(name);
    return graph;
}

void ChartInspectorTest::typeInto(QLineEdit* field, const char* text) {
    field->setText(QString::fromUtf8(text));
    // setText clears the modified flag and emits no editingFinished, so both are supplied here.
    field->setModified(true);
    emit field->editingFinished();
}

void ChartInspectorTest::choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex.
    emit box->activated(index);
}

void ChartInspectorTest::releaseOn(QWidget* slider) {
    QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->rect().center());
}

}  // namespace vorn
