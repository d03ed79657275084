/*
 * Fills the interpreter's opcode table for the macro language in layers, where a later override
 * replaces an earlier one. Opcodes with a macro name first get a placeholder with their operand
 * counts; the assignments, the constants and the installers of the command groups then put working
 * handlers in place. Last, the handlers of macro-only opcodes move to a side table and a guard
 * takes their place, so such a call passes the test of currentScript before it reaches its
 * command. Both assignments pop a value and a target and leave one result, the stored value or an
 * error.
 */
#include "macro/MacroOpcodes.h"

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/ReferenceText.h"
#include "formula/FormulaErrorCode.h"
#include "formula/MacroVariableNames.h"
#include "formula/OpcodeTable.h"
#include "formula/ProgramValidator.h"
#include "formula/RpnInstruction.h"
#include "formula/ScriptNameTables.h"
#include "formula/Stack.h"
#include "macro/MacroDialogCommands.h"
#include "macro/MacroFormatCommands.h"
#include "macro/MacroGraphCommands.h"
#include "macro/MacroGraphItems.h"
#include "macro/MacroProtection.h"
#include "macro/MacroRangeCommands.h"
#include "macro/MacroSheetCommands.h"
#include "macro/MacroSizeCommands.h"
#include "macro/MacroWorkbookCommands.h"
#include "macro/Script.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <string>

namespace vorn {

namespace {

// One row covers consecutive opcodes, the first value belonging to firstOpcode. The list does not
// own its numbers: they live as long as the static table does, so a row built inside a function
// must not be kept.
struct ConstantRun {
    int firstOpcode;
    std::initializer_list<double> values;
};

// The numeric constants by opcode, in runs of consecutive opcodes.
const ConstantRun kConstants[] = {
    {273, {-1}},
    {276, {2, 0, 1, 3, 4, 2, 0, -1}},
    {284, {0, 2, 11, 31, 3, 37, 9, 28, 38, 15, 16, 17, 33, 22, 36, 24, 34, 35}},
    {302, {1, 2, 4, 8}},
    {310, {4, 7, 3, 6, 2, 11, 8, 5, 10, 9, 12, 13, 14, 15}},
    {341, {1, 0, 0, 1}},
    {379, {0, 1, 2, 3, 4}},
    {384, {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19,
           20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}},
    {424, {0, 1, 2, 3, -1, -2}},
    {430, {-1, -2, -3, -4, -5, -6, -7, -8}},
    {438, {4, 5, 6}},
    {441, {0, 0, 1, 2, 0, 1, 2, 0, 1, 2, 3, 4}},
};

struct CountRow {
    std::initializer_list<int> opcodes;
    ArgCounts counts;
};

// These counts go in together with the placeholder handler. Where an installer later overrides the
// same opcode, as for 190 or 214, the counts given there replace the ones here, so a change of
// operands has to be made in both places.
const CountRow kCommandCounts[] = {
    {{181, 182, 183, 238, 331}, between(2, 5)},
    {{184, 190, 191, 201, 202, 203, 221, 222, 223, 240, 233, 236, 243, 248, 249, 258, 307, 308, 346, 367, 376, 377,
      378, 454, 455},
     exactly(2)},
    {{187, 188, 192, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 196, 197, 198, 200, 216, 217, 218, 219, 224,
      225, 226, 227, 228, 229, 230, 231, 234, 235, 237, 239, 241, 259, 244, 245, 246, 247, 252, 253, 256, 257, 260,
      261, 262, 263, 250, 251, 254, 255, 265, 266, 267, 268, 269, 270, 272, 309, 326, 327, 328, 329, 330, 453, 456,
      457, 459, 460},
     exactly(1)},
    {{193, 458}, exactly(0)},
    {{194, 199, 215, 271}, eitherOf(0, 1)},
    {{195, 214}, eitherOf(1, 2)},
    {{232, 264, 306}, eitherOf(2, 3)},
    {{220, 242, 324, 325, 345, 347, 371, 372, 373, 374, 375}, exactly(3)},
    {{348}, eitherOf(3, 4)},
    {{335}, {(1u << 5) | (1u << 7) | (1u << 9), -1, false}},
    {{368}, atLeast(1)},
};

// The variable instruction: its operand is the name; a copy of the value is
// pushed. Outside a running macro there are no variables.
void doPushVarFunc(Stack& stack, EvalCall& call) {
    const std::size_t length = operandTextLength(call);
    const std::string name(reinterpret_cast<const char*>(call.program + *call.position), length);
    *call.position += paddedTextSize(length);
    // The position already stands past the padded name here, so evaluation can go on at the next
    // instruction even when this one ends in an error.
    if (!currentScript) return stack.pushError(kErrGeneral);
    const StackValue* value =
        name[0] == '?' ? currentScript->getVar(name.c_str()) : currentScript->getLocalVar(name.c_str());
    stack.push(*value, value->myCells);
}

// Stores the value, its references resolved, into the cell at the address.
void storeIntoCell(Cells* store, CellAddress at, StackValue& value) {
    // The value is fetched only once there is a cell to take it; without a store or a new cell the
    // assignment changes nothing and reports nothing.
    ACell* cell = store ? store->newCell(plainAddress(at)) : nullptr;
    if (!cell) return;
    OperandValue resolved;
    int err = 0;
    value.getTheValue(resolved, err);
    if (resolved.type == kValueError)
        cell->setError(resolved.error);
    else
        cell->setValue(&resolved);
}

// The place a text names: an address of the executing store, a global or a
// local variable, or a label of the workbook. Pushes the value back, or an
// error.
void assignToName(Stack& stack, EvalCall& call, const std::string& place, StackValue& value) {
    if (place.empty()) return stack.pushError(kErrGeneral);
    CellAddress at = CellAddress::none();
    const int whole = static_cast<int>(place.size());
    // Each test must match the whole text, not just its beginning: when only the first 2 of 5
    // characters form an address, the text is tried as a variable and then as a label. The order
    // settles a text that fits several kinds, an address winning over a variable and a variable
    // over a label.
    if (isCellNum(place.c_str(), at, 0) == whole) {
        storeIntoCell(call.cells, at, value);
    } else if (isGlobalVar(place.c_str()) == whole) {
        if (!currentScript) return stack.pushError(kErrGeneral);
        currentScript->setVar(place.c_str(), &value);
    } else if (isLocalVar(place.c_str()) == whole) {
        if (!currentScript) return stack.pushError(kErrGeneral);
        currentScript->setLocalVar(place.c_str(), &value);
    } else {
        CellsInterface* bridge = call.cells ? call.cells->bridge() : nullptr;
        CellAddress first = CellAddress::none();
        CellAddress second = CellAddress::none();
        std::uint16_t key = 0;
        Cells* target = nullptr;
        if (bridge && bridge->findLabel(place, first, second, key)) target = bridge->getCellsForKey(key);
        if (!target) return stack.pushError(kErrLabel);
        // Only the label's first corner is written, in the store its key leads to, which need not
        // be the executing one.
        storeIntoCell(target, first, value);
    }
    // The push comes after the store, which still needs the value; the statement's result is
    // therefore the value itself, not the place.
    stack.pushMoved(value);
}

void doLetScript(Stack& stack, EvalCall& call) {
    OperandValue value;
    OperandValue target;
    stack.pop(value);
    stack.pop(target);
    OperandValue place;
    int err = 0;
    // The target is resolved to its value before it is used as a name. If it refers to A1 and A1
    // holds the text "B2", the value goes into B2, whereas doAssignScript given the same reference
    // writes into A1 itself.
    target.getValueInit(place, err);
    if (place.type == kValueError) return stack.pushMoved(place);
    if (place.type != kValueString || !place.string || !*place.string) return stack.pushError(kErrGeneral);
    assignToName(stack, call, place.string, value);
}

void doAssignScript(Stack& stack, EvalCall& call) {
    OperandValue value;
    OperandValue target;
    stack.pop(value);
    stack.pop(target);
    if (target.type == kValueAddress || target.type == kValueRange) {
        CellAddress first = CellAddress::none();
        CellAddress second = CellAddress::none();
        Cells* store = nullptr;
        target.getRange(first, second, store);
        // A single address is read again through getAddress, which also settles the store. A range
        // keeps the first corner from getRange, and that one cell alone receives the value.
        if (target.type == kValueAddress) first = target.getAddress(store);
        storeIntoCell(store, first, value);
        return stack.pushMoved(value);
    }
    if (target.type != kValueString) return stack.pushError(kErrGeneral);
    assignToName(stack, call, target.string ? target.string : "", value);
}

void pushConstant(Stack& stack, EvalCall& call) {
    double value = 0;
    // The result needs no test, because this handler is installed just for the opcodes found in
    // kConstants.
    macroConstantValue(call.opcode, value);
    stack.pushNumber(value);
}

// The handlers of the macro-only opcodes, called only while a macro runs.
std::array<OpcodeHandler, kMaxOpcode + 1>& runOnlyHandlers() {
    static std::array<OpcodeHandler, kMaxOpcode + 1> handlers{};
    return handlers;
}

// Outside a running macro no macro command acts: a cell's program holding
// one (the readers refuse such programs, so only one made in memory could)
// gives "!ERR" in its place.
void duringARunOnly(Stack& stack, EvalCall& call) {
    if (!currentScript) {
        // The operands are dropped so that the error is the one value left in their place, as
        // after a command that ran. With a count of 2, two values go and one comes.
        stack.dropValues(call.count);
        return stack.pushError(kErrGeneral);
    }
    runOnlyHandlers()[static_cast<std::size_t>(call.opcode)](stack, call);
}

void keepToMacroRuns() {
    for (int opcode = 0; opcode <= kMaxOpcode; ++opcode) {
        // The variable instruction steps over its operand and answers for
        // itself; a second install finds the guard already in place.
        const OpcodeEntry& entry = opcodeEntry(opcode);
        // Without the test for the guard, duringARunOnly would be saved as the handler it has to
        // call and would call itself without end.
        if (!isMacroOnlyOpcode(opcode) || opcode == kOpVariable || !entry.handler || entry.handler == duringARunOnly)
            continue;
        runOnlyHandlers()[static_cast<std::size_t>(opcode)] = entry.handler;
        // The copy keeps the operand counts, so the guarded opcode accepts the same counts as
        // before.
        OpcodeEntry guarded = entry;
        guarded.handler = duringARunOnly;
        overrideOpcode(opcode, guarded);
    }
}

bool isMacroName(int opcode) {
    for (const NameEntry* table : {scriptFuncs, scriptConsts})
        for (const NameEntry* row = table; row->opcode != -1; ++row)
            if (row->opcode == opcode) return true;
    return false;
}

}  // namespace

bool macroConstantValue(int opcode, double& value) {
    for (const ConstantRun& run : kConstants) {
        // Opcode 277 has offset 4 in the run from 273, which is too short, and offset 1 in the run
        // from 276, which gives 0. Opcode 275 lies past the first of these runs and before the
        // second, so it is no constant and value stays as it was.
        const int offset = opcode - run.firstOpcode;
        if (offset >= 0 && offset < static_cast<int>(run.values.size())) {
            value = run.values.begin()[offset];
            return true;
        }
    }
    return false;
}

void installMacroOpcodes() {
    // The placeholders must come before the working handlers, or they would overwrite them.
    overrideOpcode(kOpVariable, {doPushVarFunc, anyCount()});
    for (const CountRow& row : kCommandCounts)
        for (int opcode : row.opcodes) {
            // GETINPUT( is a formula name; its formula entry stays.
            if (!isMacroName(opcode)) continue;
            overrideOpcode(opcode, {functionNotBuilt, row.counts});
        }
    overrideOpcode(184, {doLetScript, exactly(2)});
    overrideOpcode(kOpAssign, {doAssignScript, anyCount()});
    for (const ConstantRun& run : kConstants)
        for (int i = 0; i < static_cast<int>(run.values.size()); ++i)
            overrideOpcode(run.firstOpcode + i, {pushConstant, anyCount()});
    installMacroRangeCommands();
    installMacroFormatCommands();
    installMacroSizeCommands();
    installMacroSheetCommands();
    installMacroDialogCommands();
    installMacroProtection();
    installMacroGraphCommands();
    installMacroGraphItems();
    installMacroWorkbookCommands();
    // This has to stay last: a handler installed after it would stand in the table without the
    // guard and could act outside a running macro.
    keepToMacroRuns();
}

}  // namespace vorn
