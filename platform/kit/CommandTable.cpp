/*
 * Holds the fixed list of command names and sends a command along a chain of responders.
 * sendCommand checks the name against the list, then stops at the first responder that returns
 * true, so the order of the chain decides who performs a command that several could.
 */
#include "platform/kit/CommandTable.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <array>

namespace vorn {

namespace {

// Sorted, so that a lookup is a binary search.
constexpr std::array<std::string_view, 109> kCommands = {
    "addSheet:", "addToolShelf:", "alignRange:", "anotherWindow:", "autosum:", "bestSize:", "blankCell:",
    "bringToFront:", "cellBorderInspector:", "cellFormat:", "cellStyleInspector:", "changeFont:", "changeView:",
    "clear:", "clearBreaks:", "clearData:", "clearFormat:", "clearFormulaValues:", "clearNumericInput:",
    "clearStringInput:", "close:", "convertCase:", "convertFormulaToValue:", "convertNumStr:", "copy:", "copyDown:",
    "copyRight:", "createBarGraph:", "createLabelRange:", "cut:", "defaultToolbar:", "deleteCells:", "doInfoPanel:",
    "doPrefs:", "doPreviewReport:", "doPrintReport:", "doRecalc:", "doRegression:", "eventInspector:",
    "exportTabText:", "extract:", "extractInspector:", "fillSmart:", "fillWithCell:", "findNext:", "findPrevious:",
    "fontPanel:", "formulaBuilder:", "globalFormatInspector:", "gotoCell:", "graphInspector:", "hideStuff:",
    "importTabText:", "insertCells:", "insertLabelTable:", "invertMatrix:", "labelInspector:", "layerInspector:",
    "move:", "movePage:", "newDocument:", "noBorder:", "open:", "openFindPanel:", "orderFrontColorPanel:", "paste:",
    "pasteAdd:", "pasteFormat:", "pasteValue:", "print:", "query:", "queryInspector:", "rangeDisplayFormat:",
    "recalcRange:", "redo:", "redrawAll:", "removeSheet:", "removeToolShelf:", "reportSetup:", "resetColumnSize:",
    "resetRowSize:", "retile:", "revertToSaved:", "runPageLayout:", "runScenario:", "save:", "saveAs:",
    "scenarioInspector:", "scriptInspector:", "selectAll:", "selectGraph:", "sendFeedback:", "sendToBack:",
    "setBreaks:", "setToDefaults:", "setUnderline:", "showHideRulers:", "showStuff:", "sortRange:",
    "startInspector:", "styleFontRange:", "terminate:", "thickBorder:", "thinBorder:", "toolbar:", "traceMacros:",
    "transpose:", "undo:", "wrapRange:",
};

}  // namespace

// The span points into static storage, so it stays valid for as long as the program runs.
std::span<const std::string_view> commandNames() { return kCommands; }

// The match is exact, case and colon included: "copy:" is found, "copy" is not. The search relies
// on byte order, where a colon comes before letters, so "copy:" stands ahead of "copyDown:"; a
// name added out of order could be missed.
bool isCommandName(std::string_view name) { return std::binary_search(kCommands.begin(), kCommands.end(), name); }

CommandResponder::~CommandResponder() = default;

bool sendCommand(std::span<CommandResponder* const> chain, const std::string& name, QObject* sender) {
    if (!isCommandName(name)) return false;
    for (CommandResponder* responder : chain)
        if (responder && responder->performCommand(name, sender)) return true;
    // An empty chain, or one of null entries alone, also ends here. The caller gets the same false
    // as for a name outside the table; only this case leaves a log line.
    vornLog("%s: command not recognised", name.c_str());
    return false;
}

}  // namespace vorn
