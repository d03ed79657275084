/*
 * Reads and changes the properties of a named chart by item number, such as ranges, texts, numbers
 * and colours, and also its type. Item calls pop a new value first if they take one;
 * popNameAndItem then takes item and name, checks the item against a span and looks the chart up
 * in the calling store. Getters report a missing chart as an error, while the item setters still
 * check their operands and then give 0 with nothing changed. A setter that changed a chart redraws
 * it through redrawChart.
 */
#include "macro/MacroGraphItems.h"

#include "charts/DrawChart.h"
#include "charts/GraphItems.h"
#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/Graph.h"
#include "engine/Rounding.h"
#include "engine/Sheet.h"
#include "formula/CellAccess.h"
#include "formula/FormulaErrorCode.h"
#include "formula/Stack.h"
#include "macro/MacroGraphCommands.h"
#include "macro/MacroOperands.h"

#include <climits>
#include <cmath>

namespace vorn {

namespace {

// The item numbers each kind of item takes.
struct ItemSpan {
    int low;
    int high;
};
// Negative numbers stand for the floating-point items and the others for the integer ones: -1 is
// double item 0, -2 is double item 1, and the low end maps to kLastGraphDoubleItem.
constexpr ItemSpan kValueItems{-(kLastGraphDoubleItem + 1), kLastGraphIntItem};
constexpr ItemSpan kStringItems{-2, 3};
constexpr ItemSpan kRangeItems{-2, kGraphExtraRanges};
constexpr ItemSpan kColorItems{0, 4};
// Element numbers are checked against the chart itself.
constexpr ItemSpan kAnyItem{INT_MIN, INT_MAX};

// A whole number of an operand: its error, or 11 for a value that is no
// finite number within int.
int wholeNumberOf(StackValue& operand, int& out) {
    const MacroNumber n = macroNumberOf(operand);
    if (n.error) return n.error;
    return n.isNumber && roundedWithin(n.value, INT_MIN, INT_MAX, out) ? 0 : kErrGeneral;
}

// The name and item of a call whose other operands have been popped: the
// errors in the order the functions report them, then the item's range.
// The chart is null when the store has none of that name.
struct ItemCall {
    OperandValue name;
    int item = 0;
    Graph* graph = nullptr;
};

// Returns 0 even when no chart has the name, leaving out.graph null for the caller to judge. The
// item's own error comes before the name's, and an item outside the span is reported last. An
// operand above these two must have been popped beforehand.
int popNameAndItem(Stack& stack, EvalCall& call, ItemSpan span, ItemCall& out) {
    OperandValue itemOperand;
    OperandValue nameOperand;
    stack.pop(itemOperand);
    stack.pop(nameOperand);
    const MacroNumber itemValue = macroNumberOf(itemOperand);
    if (itemValue.error) return itemValue.error;
    if (const int err = macroTextOf(nameOperand, out.name)) return err;
    if (!itemValue.isNumber || !roundedWithin(itemValue.value, span.low, span.high, out.item)) return kErrGeneral;
    out.graph = macroGraphNamed(call.cells, out.name.string);
    return 0;
}

// A setter changed the chart: its picture is drawn again.
void redrawChart(EvalCall& call, Graph& graph) {
    // Without a store or a sheet nothing is redrawn, and the caller is not told.
    if (Sheet* sheet = call.cells ? call.cells->sheet() : nullptr) sheet->redrawGraph(graph.graphNumber);
}

// A graph for which drawChartOf gives null counts 0 elements, which makes setColor refuse any
// element number.
int elementCount(Graph& graph) {
    const DrawChart* chart = drawChartOf(graph);
    return chart ? chart->colorCount() : 0;
}

}  // namespace

void doGetGraphItemRangeFunc(Stack& stack, EvalCall& call) {
    ItemCall c;
    if (const int err = popNameAndItem(stack, call, kRangeItems, c)) return stack.pushError(err);
    if (!c.graph) return stack.pushError(kErrGeneral);
    CellAddress first = CellAddress::none();
    CellAddress last = CellAddress::none();
    std::uint16_t key = 0;
    getItemRange(*c.graph, c.item, first, last, key);
    // call.cells cannot be null here, because macroGraphNamed finds no chart without a store.
    CellsInterface* bridge = call.cells->bridge();
    Cells* store = bridge ? bridge->getCellsForKey(key) : nullptr;
    // The bridge may be absent or give no store for the key. The calling store still serves when
    // the range lies on its own sheet.
    if (!store && key == sheetKeyOfCells(call.cells)) store = call.cells;
    // An item without a range has nothing to give.
    if (first.isNone() || last.isNone() || !store) return stack.pushError(kErrGeneral);
    stack.pushRange(plainAddress(first), plainAddress(last), store);
}

void doGetGraphItemStringFunc(Stack& stack, EvalCall& call) {
    ItemCall c;
    if (const int err = popNameAndItem(stack, call, kStringItems, c)) return stack.pushError(err);
    if (!c.graph) return stack.pushError(kErrGeneral);
    stack.pushStringCopy(getItemString(*c.graph, c.item).c_str());
}

void doGetGraphItemValueFunc(Stack& stack, EvalCall& call) {
    ItemCall c;
    if (const int err = popNameAndItem(stack, call, kValueItems, c)) return stack.pushError(err);
    if (!c.graph) return stack.pushError(kErrGeneral);
    if (c.item >= 0) return stack.pushNumber(getItemInt(*c.graph, c.item));
    // Turns the negative number back into an index: item -3 reads double item 2.
    stack.pushNumber(getItemDouble(*c.graph, -(c.item + 1)));
}

void doSetGraphItemRangeFunc(Stack& stack, EvalCall& call) {
    OperandValue rangeOperand;
    stack.pop(rangeOperand);
    ItemCall c;
    // The range was popped first but is checked after name and item, so their errors win over a
    // bad range.
    if (const int err = popNameAndItem(stack, call, kRangeItems, c)) return stack.pushError(err);
    MacroRange range;
    if (!macroRangeOf(rangeOperand, range)) return stack.pushError(kErrGeneral);
    Cells::sortRange(range.first, range.last);
    if (c.graph) {
        // The range's own sheet, so that a range of another sheet is charted there.
        if (!setItemRange(*c.graph, c.item, plainAddress(range.first), plainAddress(range.last),
                          sheetKeyOfCells(range.store)))
            return stack.pushError(kErrRange);
        // Reached once setItemRange has accepted the range; a refusal gives kErrRange without a
        // redraw.
        redrawChart(call, *c.graph);
    }
    stack.pushNumber(0);
}

void doSetGraphItemStringFunc(Stack& stack, EvalCall& call) {
    OperandValue textOperand;
    stack.pop(textOperand);
    ItemCall c;
    if (const int err = popNameAndItem(stack, call, kStringItems, c)) return stack.pushError(err);
    OperandValue text;
    // Checked whether or not a chart was found, so a bad text is an error in either case.
    if (const int err = macroTextOf(textOperand, text)) return stack.pushError(err);
    if (c.graph) {
        setItemString(*c.graph, c.item, text.string);
        redrawChart(call, *c.graph);
    }
    stack.pushNumber(0);
}

void doSetGraphItemValueFunc(Stack& stack, EvalCall& call) {
    OperandValue valueOperand;
    stack.pop(valueOperand);
    ItemCall c;
    if (const int err = popNameAndItem(stack, call, kValueItems, c)) return stack.pushError(err);
    // The sign of the item picks the kind of value: a negative item takes a finite number
    // unrounded, the others need one that rounds to an int. The value is checked before the chart
    // is tested for null.
    if (c.item < 0) {
        const MacroNumber value = macroNumberOf(valueOperand);
        if (value.error) return stack.pushError(value.error);
        if (!value.isNumber || !std::isfinite(value.value)) return stack.pushError(kErrGeneral);
        if (c.graph) setItemDouble(*c.graph, -(c.item + 1), value.value);
    } else {
        int value = 0;
        if (const int err = wholeNumberOf(valueOperand, value)) return stack.pushError(err);
        if (c.graph) setItemInt(*c.graph, c.item, value);
    }
    if (c.graph) redrawChart(call, *c.graph);
    stack.pushNumber(0);
}

namespace {

// SETGRAPHELEMENTCOLOR( and SETGRAPHITEMCOLOR(: the colour a packed word.
void setColor(Stack& stack, EvalCall& call, bool element) {
    OperandValue colorOperand;
    stack.pop(colorOperand);
    ItemCall c;
    // Colour items have a fixed span. How many elements there are depends on the chart, so an
    // element number may be any int here and meets its bounds once the chart is known.
    if (const int err = popNameAndItem(stack, call, element ? kAnyItem : kColorItems, c)) return stack.pushError(err);
    const MacroNumber color = macroNumberOf(colorOperand);
    if (color.error) return stack.pushError(color.error);
    // Kept as a double because the word may run up to 4294967295, which is more than the int that
    // roundedWithin gives can hold. A value that is no finite number becomes -1.0 and so fails the
    // next test.
    const double word = color.isNumber && std::isfinite(color.value) ? vornrint(color.value) : -1.0;
    if (word < 0.0 || word > 4294967295.0) return stack.pushError(kErrGeneral);
    if (c.graph) {
        // With 5 elements the numbers 0 to 4 are valid. If no chart was found this test is not
        // reached and the call gives 0.
        if (element && (c.item < 0 || c.item >= elementCount(*c.graph))) return stack.pushError(kErrGeneral);
        if (element)
            setElementColor(*c.graph, c.item, static_cast<ColorWord>(word));
        else
            setItemColor(*c.graph, c.item, static_cast<ColorWord>(word));
        redrawChart(call, *c.graph);
    }
    stack.pushNumber(0);
}

}  // namespace

void doSetGraphElementColorFunc(Stack& stack, EvalCall& call) { setColor(stack, call, true); }
void doSetGraphItemColorFunc(Stack& stack, EvalCall& call) { setColor(stack, call, false); }

void doGetGraphTypeScript(Stack& stack, EvalCall& call) {
    OperandValue operand;
    stack.pop(operand);
    OperandValue name;
    // A name operand that is an error or no text leaves graph null, so it ends as kErrGeneral and
    // its own code is not passed on. There is no isChart test as in doSetGraphTypeScript, so the
    // type of another named graph is given too.
    Graph* graph = macroTextOf(operand, name) ? nullptr : macroGraphNamed(call.cells, name.string);
    if (!graph) return stack.pushError(kErrGeneral);
    stack.pushNumber(graph->type);
}

void doSetGraphTypeScript(Stack& stack, EvalCall& call) {
    OperandValue typeOperand;
    OperandValue nameOperand;
    stack.pop(typeOperand);
    stack.pop(nameOperand);
    OperandValue name;
    // The name's error is reported before the type's, the reverse of the order in popNameAndItem.
    if (const int err = macroTextOf(nameOperand, name)) return stack.pushError(err);
    const MacroNumber type = macroNumberOf(typeOperand);
    if (type.error) return stack.pushError(type.error);
    Graph* graph = macroGraphNamed(call.cells, name.string);
    int kind = 0;
    // Only a chart changes its type, and only to another chart type.
    if (!graph || !graph->isChart() || !type.isNumber ||
        !roundedWithin(type.value, kGraphFirstChart, kGraphLastChart, kind))
        return stack.pushError(kErrGeneral);
    graph->setType(kind);
    // Comes after setType and before the redraw, so that the new picture does not rest on what was
    // cached for the old type.
    graph->uncache();
    redrawChart(call, *graph);
    // The value is the chart's name, where the item setters give 0; a missing chart was already an
    // error above.
    stack.pushStringCopy(name.string);
}

void installMacroGraphItems() {
    // The item getters take a name and an item, and the item setters add the new value as a third
    // operand. The counts must match the pops in the handlers, which do not look at call.count
    // themselves.
    overrideOpcode(378, {doGetGraphItemRangeFunc, exactly(2)});
    overrideOpcode(377, {doGetGraphItemStringFunc, exactly(2)});
    overrideOpcode(376, {doGetGraphItemValueFunc, exactly(2)});
    overrideOpcode(375, {doSetGraphItemRangeFunc, exactly(3)});
    overrideOpcode(374, {doSetGraphItemStringFunc, exactly(3)});
    overrideOpcode(373, {doSetGraphItemValueFunc, exactly(3)});
    overrideOpcode(372, {doSetGraphElementColorFunc, exactly(3)});
    overrideOpcode(371, {doSetGraphItemColorFunc, exactly(3)});
    overrideOpcode(453, {doGetGraphTypeScript, exactly(1)});
    overrideOpcode(454, {doSetGraphTypeScript, exactly(2)});
}

}  // namespace vorn
