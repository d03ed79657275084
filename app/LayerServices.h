#pragma once
// Each layer fills the hooks that the layers below it call up through, with
// one install function of its own; the program installs every layer at
// launch, bottom up, before any workbook is read. Tests install the layers
// they need through tests/common/LayerGuard.h.
//
// The hooks, by the layer that fills them:
//   view/drawing   createDrawingObjects (at launch, once the fonts are
//                  known): setBorderRoutine (engine/ViewServices.h)
//   charts         installCharts: setGraphRendererFactory (engine/Graph.h),
//                  setGraphPasteRoutine, setGraphCopyRoutine
//                  (document/RangePaste.h)
//   macro          installMacro: the macro opcodes (formula/OpcodeTable.h),
//                  the scripts record (workbook/RecordOwners.h),
//                  setScriptHooks (workbook/ScriptHooks.h)
//   datatools      installDatatools: the extracts, scenarios and queries
//                  tables (workbook/RecordOwners.h), setMacroScenarioRunner
//                  (macro/MacroToolHooks.h), registerQueryCommand
//                  (workbook/QueryCommand.h)
//   reports        installReports: the report formats table
//                  (workbook/RecordOwners.h)
//   charts/render  installChartsRender: setGraphDrawRoutines
//                  (view/SheetPainter.h), setChartHitRoutine
//                  (charts/GraphAtPoint.h)
//   macro/ui       installMacroUi: setAlertManager (macro/AlertManager.h)
//   panels         installPanels: setWorkbookPanels
//                  (workbook/WorkbookPanels.h)
//   charts/ui      installChartsUi: setGraphInspectorHook
//                  (workbook/GraphInspectorHook.h)
//   reports/ui     installReportsUi: setChartPageDrawer
//                  (reports/render/PrintJob.h)
//   window         installWindow: setScriptStopPoller
//                  (workbook/ScriptHooks.h), setSheetDropRoutine
//                  (view/SheetView.h)
//   datatools/ui   installDatatoolsUi: setLoginPanel (platform/db/Adaptor.h)
//   app            the application delegate, on launching: the alerts of
//                  the workbook and of macros, the beep, the series steps,
//                  the general pasteboard, the window host, the application
//                  services, the command routes and the panels' sources

namespace vorn {

// Every layer's install function but the drawing layer's, bottom up.
void installLayers();

}  // namespace vorn
