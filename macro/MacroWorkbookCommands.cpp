/*
 * Each handler pops its operand, hands a name or range to the workbook side and pushes 0. Reports
 * and ranges go to the bridge of the macro's store, queries to an installed hook and scenarios to
 * the runner kept here. Where the bridge, hook or runner is missing, nothing is run and the 0 is
 * pushed all the same.
 */
#include "macro/MacroWorkbookCommands.h"

#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/Sheet.h"
#include "formula/FormulaErrorCode.h"
#include "formula/Stack.h"
#include "macro/MacroOperands.h"
#include "macro/MacroToolHooks.h"
#include "workbook/QueryCommand.h"

namespace vorn {

namespace {

// Being a local static, the runner is ready at its first use, whatever order start-up code runs
// in.
ScenarioRunner& scenarioRunner() {
    static ScenarioRunner runner = nullptr;
    return runner;
}

CellsInterface* macroBridge() {
    Cells* cells = macroCells();
    return cells ? cells->bridge() : nullptr;
}

}  // namespace

// The old runner is returned so that a caller can put it back later.
ScenarioRunner setMacroScenarioRunner(ScenarioRunner runner) {
    const ScenarioRunner old = scenarioRunner();
    scenarioRunner() = runner;
    return old;
}

ScenarioRunner macroScenarioRunner() { return scenarioRunner(); }

void doReportScript(Stack& stack, EvalCall&) {
    OperandValue operand;
    stack.pop(operand);
    OperandValue name;
    // Any failure to get a text becomes the general error, also when the operand held an error of
    // its own.
    if (macroTextOf(operand, name)) return stack.pushError(kErrGeneral);
    if (CellsInterface* bridge = macroBridge()) bridge->printReport(name.string);
    stack.pushNumber(0);
}

void doPrintScript(Stack& stack, EvalCall& call) {
    CellAddress first = CellAddress::none();
    CellAddress last = CellAddress::none();
    if (call.count == 0) {
        if (Sheet* sheet = macroSheet()) sheet->getCurrentRange(&first, &last);
        // A current range of one cell counts as no selection: C4 to C4 is passed on as two none
        // addresses.
        if (first == last) first = last = CellAddress::none();
    } else {
        OperandValue operand;
        stack.pop(operand);
        // A text or a cell holding one names a report.
        if (operand.type == kValueString || operand.type == kValueAddress) {
            // The operand is put back because doReportScript pops it itself, then pushes the one
            // result for both.
            stack.pushMoved(operand);
            return doReportScript(stack, call);
        }
        MacroRange range;
        // A single cell has already gone the report way, so only a true range is printed here.
        if (operand.type != kValueRange || !macroRangeOf(operand, range)) return stack.pushError(kErrGeneral);
        Cells::sortRange(range.first, range.last);
        first = plainAddress(range.first);
        last = plainAddress(range.last);
    }
    if (CellsInterface* bridge = macroBridge()) bridge->printRange(first, last);
    stack.pushNumber(0);
}

void doQueryScript(Stack& stack, EvalCall&) {
    OperandValue operand;
    stack.pop(operand);
    OperandValue name;
    if (macroTextOf(operand, name)) return stack.pushError(kErrGeneral);
    Cells* cells = macroCells();
    if (cells && queryCommandHooks().performQuery) queryCommandHooks().performQuery(*cells, name.string);
    stack.pushNumber(0);
}

void doScenarioScript(Stack& stack, EvalCall&) {
    OperandValue operand;
    stack.pop(operand);
    OperandValue name;
    if (macroTextOf(operand, name)) return stack.pushError(kErrGeneral);
    CellsInterface* bridge = macroBridge();
    // The workbook is reached only through the bridge, so a store without one runs no scenario.
    WorkbookMgr* book = bridge ? bridge->getBook() : nullptr;
    if (book && scenarioRunner()) scenarioRunner()(*book, name.string);
    stack.pushNumber(0);
}

void installMacroWorkbookCommands() {
    overrideOpcode(196, {doReportScript, exactly(1)});
    overrideOpcode(271, {doPrintScript, eitherOf(0, 1)});
    overrideOpcode(197, {doQueryScript, exactly(1)});
    overrideOpcode(198, {doScenarioScript, exactly(1)});
}

}  // namespace vorn
