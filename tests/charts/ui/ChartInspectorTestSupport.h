#pragma once
// Document windows with charts and shapes on their sheet, the Chart and
// Layer Inspectors installed as the application installs them, and the
// beeps counted.

#include "tests/window/WindowTestSupport.h"

#include "charts/ChartServices.h"
#include "charts/render/GraphDraw.h"
#include "charts/ui/GraphInspector.h"
#include "engine/CellAddress.h"
#include "tests/common/LayerGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <string>

namespace vorn {

class Graph;
class Sheet;

class ChartInspectorTest : public WindowTest {
    LayerGuard<installCharts, uninstallCharts> charts_;
    LayerGuard<installChartsRender, uninstallChartsRender> chartsRender_;
    LayerGuard<installChartsUi, uninstallChartsUi> chartsUi_;

protected:
    ChartInspectorTest();
    ~ChartInspectorTest() override;

    // A window whose sheet holds numbers in A1:B3, with A1:B3 selected.
    WorkbookWindow* windowWithData();
    // A chart of the type over A1:B3, named.
    static Graph* addChart(Sheet& sheet, int type, const std::string& name, const VRect& frame = {40, 120, 200, 140});
    static Graph* addShape(Sheet& sheet, int kind, const std::string& name);

    // The user's ways into the controls.
    static void typeInto(QLineEdit* field, const char* text);
    static void choose(QComboBox* box, int index);
    static void releaseOn(QWidget* slider);

    int beeps = 0;
};

}  // namespace vorn
