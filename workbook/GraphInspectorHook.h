#pragma once

namespace vorn {

// The Chart Inspector as the sheet view and the workbook commands reach it.
// The inspector is built with the user interface, which installs its
// implementation; with none installed nothing is told. Header only, so the
// commands and the inspector share it without a library between them.

class Sheet;

class GraphInspectorHook {
public:
    virtual ~GraphInspectorHook() = default;
    // Creates the inspector on first use and brings it forward.
    virtual void openPanel() = 0;
    // The inspector shows graph `number` of `sheet`; -1 (or no sheet) shows none.
    // Sent when the selected graph changes and when a panel is asked to show one.
    virtual void setSheetAndNumber(Sheet* sheet, int number) = 0;
    // Graph `number` of `sheet` was removed; an inspector showing it lets go.
    virtual void graphRemoved(Sheet* sheet, int number) = 0;
    // The chart-type selection window closes (a chart command has started).
    virtual void closeSelectionWindow() = 0;
};

namespace detail {
inline GraphInspectorHook*& installedGraphInspectorHook() {
    static GraphInspectorHook* hook = nullptr;
    return hook;
}
}  // namespace detail

// Null uninstalls. The hook must outlive its installation.
inline void setGraphInspectorHook(GraphInspectorHook* hook) { detail::installedGraphInspectorHook() = hook; }
inline GraphInspectorHook* graphInspectorHook() { return detail::installedGraphInspectorHook(); }

// The calls the commands make: each does nothing when no inspector is installed.
inline void openGraphInspector() {
    if (auto* hook = graphInspectorHook()) hook->openPanel();
}
inline void showGraphInInspector(Sheet* sheet, int number) {
    if (auto* hook = graphInspectorHook()) hook->setSheetAndNumber(sheet, number);
}
inline void tellGraphInspectorRemoved(Sheet* sheet, int number) {
    if (auto* hook = graphInspectorHook()) hook->graphRemoved(sheet, number);
}
inline void closeGraphSelectionWindow() {
    if (auto* hook = graphInspectorHook()) hook->closeSelectionWindow();
}

}  // namespace vorn
