/*
 * Creates, places, reads, restacks and removes charts on the sheet a macro runs on. Apart from
 * creation, the commands start from a name operand resolved through macroGraphNamed, then act by
 * graph number or, for layers, by name. Creation checks name, type and range in that order, so a
 * bad operand stops it before a chart is made. doGetGraphInfo and doGraphManipulation pick their
 * action from the distance between the opcode and the first of its run, so those opcodes must stay
 * consecutive.
 */
#include "macro/MacroGraphCommands.h"

#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "formula/FormulaErrorCode.h"
#include "formula/Stack.h"
#include "macro/MacroOperands.h"

#include <cmath>

namespace vorn {

namespace {

constexpr int kSetGraphXY = 324;
constexpr int kGetGraphX = 326;
constexpr int kSendToBack = 265;

// The chart a name operand names, or the error to push.
int popGraph(Stack& stack, Graph*& graph, OperandValue& text) {
    OperandValue operand;
    stack.pop(operand);
    // The text belongs to the caller because the layer commands need the name again after the
    // chart is found.
    if (const int err = macroTextOf(operand, text)) return err;
    graph = macroGraphNamed(macroCells(), text.string);
    return graph ? 0 : kErrGeneral;
}

}  // namespace

Graph* macroGraphNamed(Cells* cells, const std::string& name) {
    return cells && !name.empty() ? cells->getGraphWithName(name) : nullptr;
}

void doGraphScript(Stack& stack, EvalCall& call) {
    Cells* cells = macroCells();
    Sheet* sheet = macroSheet();
    std::string name;
    if (call.count == 3) {
        OperandValue operand;
        stack.pop(operand);
        OperandValue text;
        int err = macroTextOf(operand, text);
        // An empty name could never be found again.
        if (!err && !*text.string) err = kErrGeneral;
        if (err) {
            // The type and the range are still below the name.
            stack.dropValues(2);
            return stack.pushError(err);
        }
        name = text.string;
        // A name already in use is no error: the statement gives -1 and no chart is made.
        if (macroGraphNamed(cells, name)) {
            stack.dropValues(2);
            return stack.pushNumber(-1);
        }
    }
    OperandValue typeOperand;
    stack.pop(typeOperand);
    const MacroNumber type = macroNumberOf(typeOperand);
    int kind = 0;
    if (type.error || !type.isNumber || !roundedWithin(type.value, kGraphFirstChart, kGraphLastChart, kind)) {
        stack.dropValues(1);
        return stack.pushError(type.error ? type.error : kErrGeneral);
    }
    OperandValue rangeOperand;
    stack.pop(rangeOperand);
    MacroRange range;
    // A single cell is not enough to chart. The corners are compared without their absolute flags,
    // so A1 and $A$1 count as the same cell. The sheet is tested here because its key is needed
    // just below.
    if (!macroRangeOf(rangeOperand, range) || plainAddress(range.first) == plainAddress(range.last) || !sheet)
        return stack.pushError(kErrGeneral);
    Cells::sortRange(range.first, range.last);
    if (!chartRangeOutsideSheet(cells, plainAddress(range.first), plainAddress(range.last), sheet->sheetKey).empty())
        return stack.pushError(kErrRange);

    CellsInterface* bridge = cells->bridge();
    // This default stands both without a bridge and when the bridge reports no visible rectangle.
    VRect visible{0.0, 0.0, kHeadlessViewWidth, kHeadlessViewHeight};
    if (bridge) {
        VRect shown;
        if (bridge->visibleRect(shown)) visible = shown;
    }
    Graph* graph = sheet->createGraph(kind, plainAddress(range.first), plainAddress(range.last), visible, 0);
    if (!graph) return stack.pushError(kErrGeneral);
    if (!name.empty()) {
        graph->setName(name);
        if (bridge) bridge->updateLayers(0);
    }
    // Read from the chart and not from the operand, so a call without a name also returns the one
    // the chart carries.
    stack.pushStringCopy(graph->name.c_str());
}

// SETGRAPHXY( (324) and SETGRAPHSIZE( (325).
void doSetGraphXYScript(Stack& stack, EvalCall& call) {
    OperandValue lastOperand;
    OperandValue secondOperand;
    OperandValue nameOperand;
    stack.pop(lastOperand);
    stack.pop(secondOperand);
    stack.pop(nameOperand);
    OperandValue text;
    const int nameError = macroTextOf(nameOperand, text);
    // A name that is itself an error value is reported first. One that is merely not text waits
    // until the errors of both numbers have been seen, then gives kErrGeneral.
    if (text.type == kValueError && nameError) return stack.pushError(nameError);
    const MacroNumber last = macroNumberOf(lastOperand);
    const MacroNumber second = macroNumberOf(secondOperand);
    for (int code : {last.error, second.error})
        if (code) return stack.pushError(code);
    if (nameError || !second.isNumber || !last.isNumber || !std::isfinite(second.value) ||
        !std::isfinite(last.value) || second.value < 0.0 || last.value < 0.0)
        return stack.pushError(kErrGeneral);
    Cells* cells = macroCells();
    Graph* graph = macroGraphNamed(cells, text.string);
    Sheet* sheet = macroSheet();
    VRect frame;
    // The current frame is read first because just two of its four numbers change. From 10, 20,
    // 200, 100, the operands 50 and 60 give 50, 60, 200, 100 for opcode 324 and 10, 20, 50, 60 for
    // 325.
    if (!graph || !sheet || !cells->getRectForGraph(frame, graph->graphNumber)) return stack.pushError(kErrGeneral);
    stack.pushStringCopy(text.string);
    if (call.opcode == kSetGraphXY) {
        frame.x = second.value;
        frame.y = last.value;
    } else {
        frame.width = second.value;
        frame.height = last.value;
    }
    sheet->setGraphToFrame(graph->graphNumber, frame, 1);
}

// GETGRAPHX( (326), GETGRAPHY(, GETGRAPHWIDTH(, GETGRAPHHEIGHT( (329).
void doGetGraphInfo(Stack& stack, EvalCall& call) {
    Graph* graph = nullptr;
    OperandValue text;
    if (const int err = popGraph(stack, graph, text)) return stack.pushError(err);
    VRect frame;
    macroCells()->getRectForGraph(frame, graph->graphNumber);
    const double parts[] = {frame.x, frame.y, frame.width, frame.height};
    // Opcodes 326 to 329 become the indexes 0 to 3, so 328 gives the width.
    stack.pushNumber(parts[call.opcode - kGetGraphX]);
}

// SENDTOBACK( (265) to CLEARGRAPH( (270).
void doGraphManipulation(Stack& stack, EvalCall& call) {
    Graph* graph = nullptr;
    OperandValue text;
    const int err = popGraph(stack, graph, text);
    Sheet* sheet = macroSheet();
    if (err || !sheet) return stack.pushError(err ? err : kErrGeneral);
    // Pushed before the action, whose outcome does not change it.
    stack.pushNumber(0);
    const int number = graph->graphNumber;
    // 265 and 266 change the stacking in the store directly, so they ask for the redraw
    // themselves. 267, 268 and 269 move the chart to layers 2, 0 and 1, and 270 removes it.
    switch (call.opcode - kSendToBack) {
    case 0:
        sheet->cells.sendGraphToBack(number);
        sheet->redrawGraph(number);
        break;
    case 1:
        sheet->cells.bringGraphToFront(number);
        sheet->redrawGraph(number);
        break;
    case 2: sheet->setGraphToLayer(text.string, 2, 1); break;
    case 3: sheet->setGraphToLayer(text.string, 0, 1); break;
    case 4: sheet->setGraphToLayer(text.string, 1, 1); break;
    default: sheet->clearGraph(number, 1); break;
    }
}

void installMacroGraphCommands() {
    overrideOpcode(264, {doGraphScript, eitherOf(2, 3)});
    for (int opcode : {324, 325}) overrideOpcode(opcode, {doSetGraphXYScript, exactly(3)});
    for (int opcode = 326; opcode <= 329; ++opcode) overrideOpcode(opcode, {doGetGraphInfo, exactly(1)});
    for (int opcode = 265; opcode <= 270; ++opcode) overrideOpcode(opcode, {doGraphManipulation, exactly(1)});
}

}  // namespace vorn
