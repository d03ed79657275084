/*
 * Launch runs this before it makes the drawing objects, so their hook is still unfilled here; a
 * new layer's call belongs after those of the layers it builds on.
 */
#include "app/LayerServices.h"

#include "charts/ChartServices.h"
#include "charts/render/GraphDraw.h"
#include "charts/ui/GraphInspector.h"
#include "datatools/DataTools.h"
#include "datatools/ui/LoginPanel.h"
#include "macro/MacroLanguage.h"
#include "macro/ui/PanelAlertManager.h"
#include "panels/InstalledPanels.h"
#include "reports/WorkbookMgrDoesPrint.h"
#include "reports/ui/ChartPagePrinting.h"
#include "window/WindowServices.h"

namespace vorn {

void installLayers() {
    installCharts();
    installMacro();
    // After the macro language: the data tools lend it their scenario runner.
    installDatatools();
    installReports();
    installChartsRender();
    // This alert manager stands only until applicationDidFinishLaunching sets the window one.
    installMacroUi();
    installPanels();
    installChartsUi();
    installReportsUi();
    installWindow();
    installDatatoolsUi();
}

}  // namespace vorn
