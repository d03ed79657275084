/*
 * Builds, at compile time, the table that maps each opcode to the handler carrying it out, and
 * serves it through opcodeEntry. Most handlers are small lambdas that forward to a Stack method,
 * passing on only the parts of the EvalCall that method needs, so operands and results travel on
 * the stack. Opcodes that share a method are told apart by the opcode or by atForm. buildTable
 * fills a constant table, which is copied into a live one; lookups read the live copy, and
 * overrideOpcode changes it.
 */
#include "formula/OpcodeTable.h"

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/SystemInfo.h"
#include "formula/EvalOpcodes.h"
#include "formula/FormulaErrorCode.h"
#include "formula/Stack.h"
#include "platform/foundation/Environment.h"

#include <array>
#include <cstring>
#include <initializer_list>

namespace vorn {

// The search for the terminator stops at the end of the program, so a text without one yields the
// bytes that remain. A position at or past the end gives 0 before any pointer is formed.
std::size_t operandTextLength(const EvalCall& call) {
    const std::size_t at = *call.position;
    if (at >= call.length) return 0;
    return strnlen(reinterpret_cast<const char*>(call.program + at), call.length - at);
}

// Popping the arguments first leaves exactly one value in their place, as a finished function
// would, so the rest of the formula still finds its operands where it expects them.
void functionNotBuilt(Stack& stack, EvalCall& call) {
    stack.dropValues(call.count);
    stack.pushError(kErrFunction);
}

namespace {

using Table = std::array<OpcodeEntry, kMaxOpcode + 1>;

void pushLabelReference(Stack& stack, EvalCall& call) {
    stack.doPushLabelFunc(call.program, call.length, *call.position, call.cells, call.cell);
}

// A macro variable not written yet: steps over the variable name.
void variableNotBuilt(Stack& stack, EvalCall& call) {
    *call.position += paddedTextSize(operandTextLength(call));
    // Pushed only after the name has been stepped over; otherwise the interpreter would read the
    // name's bytes as the next instruction.
    stack.pushError(kErrFunction);
}

// The display-format codes that the format constants 351-366 stand for.
constexpr int kFormatConstantCodes[] = {0, 2, 11, 31, 3, 37, 9, 15, 16, 17, 33, 22, 36, 24, 34, 35};

// The opcode less 351 is the index: 351 gives code 0, 353 gives 11 and 366, the sixteenth entry,
// gives 35. There is no range check, so register this handler for 351-366 only and keep the array
// in step with that range.
void pushFormatConstant(Stack& stack, EvalCall& call) {
    stack.pushNumber(kFormatConstantCodes[call.opcode - 351]);
}

void pushCurrentValue(Stack& stack, EvalCall& call) { stack.push(call.cell->value(), call.cells); }

// Only a number or an error with a nonzero code is pushed as it stands. Whatever else the cell
// holds, a text for example, counts as 0, which is how this differs from pushCurrentValue.
void pushCurrentNumber(Stack& stack, EvalCall& call) {
    const Value& v = call.cell->value();
    if (v.type == kValueNumber || (v.type == kValueError && v.error != 0))
        stack.push(v, call.cells);
    else
        stack.pushNumber(0.0);
}

// The store pointer may be null here, so it is tested before the file name is asked for.
void pushPathName(Stack& stack, EvalCall& call) {
    stack.pushStringCopy(call.cells ? call.cells->fileName() : "");
}

// Collects entries during constant evaluation. Since the result initialises a constexpr table, an
// opcode beyond kMaxOpcode fails to compile instead of writing out of bounds.
struct Builder {
    Table table{};

    // Replaces the whole entry for each listed opcode, so when an opcode is listed twice the later
    // call wins, without a warning.
    constexpr void set(std::initializer_list<int> opcodes, OpcodeHandler handler, ArgCounts counts,
                       int atForm = 0, bool popOnMismatch = false) {
        for (int opcode : opcodes) table[static_cast<std::size_t>(opcode)] = {handler, counts, atForm, popOnMismatch};
    }
    // Both ends are included. The entries keep the defaults for atForm and popOnMismatch, so
    // opcodes needing either must go through set.
    constexpr void range(int first, int last, OpcodeHandler handler, ArgCounts counts) {
        for (int opcode = first; opcode <= last; ++opcode) table[static_cast<std::size_t>(opcode)] = {handler, counts};
    }
};

// The order of the set calls matters only for an opcode named twice, but the loop that fills the
// gaps has to stay last, because it recognises a gap by its null handler.
constexpr Table buildTable() {
    Builder b;
    constexpr OpcodeHandler notBuilt = functionNotBuilt;
    constexpr ArgCounts none = anyCount();

    // Operands read by handlers that advance the position themselves.
    b.set({kOpLabel}, pushLabelReference, none);
    b.set({kOpVariable}, variableNotBuilt, none);  // doPushVarFunc(program, position)

    // Constants.
    b.set({kOpPi}, [](Stack& s, EvalCall&) { s.pushNumber(3.141592653589793); }, none);
    // Truth values are plain numbers on the stack, 1 and 0.
    b.set({kOpTrue}, [](Stack& s, EvalCall&) { s.pushNumber(1.0); }, none);
    b.set({kOpFalse}, [](Stack& s, EvalCall&) { s.pushNumber(0.0); }, none);
    b.set({kOpNAConst}, [](Stack& s, EvalCall&) { s.pushError(kErrNA); }, none);
    b.set({kOpErrConst}, [](Stack& s, EvalCall&) { s.pushError(kErrGeneral); }, none);
    // Addresses count rows from 0 while formulas count from 1, so a cell whose address has row 0
    // gives 1. The column constant below does the same.
    b.set({kOpThisRow},
          [](Stack& s, EvalCall& c) { s.pushNumber(static_cast<double>(rowOfAddress(c.cell->address)) + 1.0); },
          none);
    b.set({kOpThisColumn},
          [](Stack& s, EvalCall& c) { s.pushNumber(static_cast<double>(colOfAddress(c.cell->address)) + 1.0); },
          none);
    b.set({33}, [](Stack& s, EvalCall&) { s.doRandFunc(); }, none);
    b.set({85, 91}, [](Stack& s, EvalCall& c) { s.doNowFunc(c.opcode); }, none);
    b.set({126}, [](Stack& s, EvalCall& c) { s.doFileNameFunc(c.cells); }, none);
    b.set({kOpPathName}, pushPathName, none);
    b.set({kOpCurrentValue}, pushCurrentValue, none);
    b.set({kOpCurrentNumber}, pushCurrentNumber, none);
    b.range(168, 177, [](Stack& s, EvalCall& c) { s.pushColor(c.opcode); }, none);
    // Leaves the stack untouched. The empty handler still matters: an opcode from 181 up with a
    // null one would be given functionNotBuilt by the loop at the end, which pushes an error.
    b.set({kOpDidChange}, [](Stack&, EvalCall&) {}, none);
    b.range(351, 366, pushFormatConstant, none);
    b.set({kOpUserName}, [](Stack& s, EvalCall&) { s.pushStringCopy(userName()); }, none);
    b.set({kOpHostName},
          [](Stack& s, EvalCall&) { s.pushStringCopy(Environment::shared().hostName().c_str()); }, none);

    // Operators.
    b.set({kOpAdd, kOpSubtract, kOpMultiply, kOpDivide, kOpAnd, kOpOr, kOpXor, kOpPower, kOpNot},
          [](Stack& s, EvalCall& c) { s.doMathOp(c.opcode); }, none);
    b.set({kOpEqual, kOpGreater, kOpGreaterEqual, kOpLess, kOpLessEqual, kOpNotEqual},
          [](Stack& s, EvalCall& c) { s.doCompareFunc(c.opcode); }, none);
    b.set({kOpConcat}, [](Stack& s, EvalCall&) { s.doConcatFunc(); }, none);
    // The operator comes after the sheet text and the reference it applies to, so both have been
    // pushed by the time it runs. The two name pointers let it report a renamed sheet back to the
    // caller.
    b.set({kOpSheetLink}, [](Stack& s, EvalCall& c) { s.doLinkFunc(c.cells, c.linkOldName, c.linkNewName); },
          none);

    // Functions.
    b.set({1, 38, 39, 41, 42, 44, 45, 46, 47, 48, 49, 50, 51, 65, 67, 178, 179},
          [](Stack& s, EvalCall& c) { s.doMathFunc(c.opcode); }, exactly(1));
    b.set({kOpNotFunc}, [](Stack& s, EvalCall&) { s.doNotFunc(); }, exactly(1));
    // This group and the next run the same method; they differ only in atForm, which is 0 here and
    // 1 for the names that count a text as 0. A change to the method therefore affects both.
    b.set({13, 14, 15, 34, 35, 36, 37, 336},
          [](Stack& s, EvalCall& c) { s.doSumFunc(c.opcode, c.count, c.atForm); }, atLeast(1));
    b.set({108, 109, 110, 111, 112, 113, 114, 338},
          [](Stack& s, EvalCall& c) { s.doSumFunc(c.opcode, c.count, c.atForm); }, atLeast(1), 1);
    // Any count passes the table's check, so doIfFunc is given the count and has to deal with an
    // unexpected one itself.
    b.set({kOpIf, kOpIfElse}, [](Stack& s, EvalCall& c) { s.doIfFunc(c.opcode, c.count); }, none);
    // between(1, 2) sets bits 1 and 2, the value 6. A count of 2 finds its bit set; a count of 3
    // does not, so error 2 is pushed and the method never runs.
    b.set({40, 80, 332}, [](Stack& s, EvalCall& c) { s.doRoundStringFunc(c.opcode, c.count); }, between(1, 2));
    b.set({43, 52, 101, 167}, [](Stack& s, EvalCall& c) { s.doAtan2Func(c.opcode); }, exactly(2));
    b.set({53, 55, 56}, [](Stack& s, EvalCall& c) { s.doFinFunc(c.opcode, c.count); }, between(0, 5));
    // The last argument turns on popOnMismatch: a call with a single argument has it popped before
    // error 2 is pushed, so the error replaces it instead of landing on top of it.
    b.set({54}, [](Stack& s, EvalCall& c) { s.doNpvFunc(c.count, c.atForm); }, atLeast(2), 0, true);
    b.set({115}, [](Stack& s, EvalCall& c) { s.doNpvFunc(c.count, c.atForm); }, atLeast(2), 1, true);
    b.set({131}, [](Stack& s, EvalCall& c) { s.doIrrFunc(c.count, c.atForm); }, atLeast(2), 0, true);
    b.set({132}, [](Stack& s, EvalCall& c) { s.doIrrFunc(c.count, c.atForm); }, atLeast(2), 1, true);
    b.set({133, 135, 137, 139, 141, 143, 145, 337}, [](Stack& s, EvalCall& c) { s.doDBFunc(c.opcode, c.atForm); },
          exactly(3));
    b.set({134, 136, 138, 140, 142, 144, 146, 339}, [](Stack& s, EvalCall& c) { s.doDBFunc(c.opcode, c.atForm); },
          exactly(3), 1);
    b.set({57, 59, 152}, [](Stack& s, EvalCall& c) { s.doValueFunc(c.opcode); }, exactly(1));
    b.set({58}, [](Stack& s, EvalCall&) { s.doReptFunc(); }, exactly(2));
    b.set({kOpIsErr, kOpIsNA}, [](Stack& s, EvalCall& c) { s.doIsErrorFunc(c.opcode); }, exactly(1));
    b.set({62}, [](Stack& s, EvalCall&) { s.doIsRefFunc(); }, exactly(1));
    b.set({63, 102}, [](Stack& s, EvalCall& c) { s.doIndexFunc(c.opcode); }, exactly(3));
    b.set({66}, [](Stack& s, EvalCall& c) { s.doIndirectFunc(c.cells); }, exactly(1));
    b.set({69}, [](Stack& s, EvalCall&) { s.doCleanFunc(); }, exactly(1));
    b.set({70}, [](Stack& s, EvalCall&) { s.doCodeFunc(); }, exactly(1));
    b.set({72}, [](Stack& s, EvalCall&) { s.doStringFindFunc(); }, exactly(3));
    b.set({73, 74}, [](Stack& s, EvalCall& c) { s.doLeftRightStringFunc(c.opcode); }, exactly(2));
    b.set({75}, [](Stack& s, EvalCall&) { s.doMidStringFunc(); }, exactly(3));
    b.set({76, 77, 78, 103}, [](Stack& s, EvalCall& c) { s.doStringStuff(c.opcode); }, exactly(1));
    b.set({79}, [](Stack& s, EvalCall&) { s.doExactFunc(); }, exactly(2));
    b.set({81}, [](Stack& s, EvalCall&) { s.doIsNumberFunc(); }, exactly(1));
    b.set({82, 153}, [](Stack& s, EvalCall& c) { s.doNumberFunc(c.opcode); }, exactly(1));
    b.set({84}, [](Stack& s, EvalCall&) { s.doIsStringFunc(); }, exactly(1));
    b.set({86}, [](Stack& s, EvalCall& c) { s.doChooseFunc(c.count); }, atLeast(2), 0, true);
    b.set({87}, [](Stack& s, EvalCall&) { s.doDateFunc(); }, exactly(3));
    b.set({88, 89, 90, 104, 105, 106}, [](Stack& s, EvalCall& c) { s.doHMSFunc(c.opcode); }, exactly(1));
    // The method also serves opcode 99 below, which takes one argument instead of two. It is not
    // given the count, so the opcode is what tells it how many values to take.
    b.set({93}, [](Stack& s, EvalCall& c) { s.doCellPtrFunc(c.opcode, c.cells); }, exactly(2));
    b.set({99}, [](Stack& s, EvalCall& c) { s.doCellPtrFunc(c.opcode, c.cells); }, exactly(1));
    b.set({94, 118, 119, 120, 121, 122}, [](Stack& s, EvalCall& c) { s.doTVMFunc(c.opcode); }, exactly(3));
    b.set({95, 96}, [](Stack& s, EvalCall& c) { s.doRowsColsFunc(c.opcode); }, exactly(1));
    b.set({97}, [](Stack& s, EvalCall&) { s.doVlookupFunc(); }, exactly(3));
    b.set({98}, [](Stack& s, EvalCall&) { s.doHlookupFunc(); }, exactly(3));
    b.set({100}, [](Stack& s, EvalCall& c) { s.doDatevalueFunc(c.count); }, between(0, 1));
    b.set({107}, [](Stack& s, EvalCall&) { s.doTimeFunc(); }, exactly(3));
    b.set({116}, [](Stack& s, EvalCall&) { s.doSlnFunc(); }, exactly(3));
    // Shares its method with 123, which accepts a fifth argument; the count is passed so that the
    // method can tell whether one was given.
    b.set({117}, [](Stack& s, EvalCall& c) { s.doDepreciationFunc(c.opcode, c.count); }, exactly(4));
    b.set({123}, [](Stack& s, EvalCall& c) { s.doDepreciationFunc(c.opcode, c.count); }, between(4, 5));
    b.set({124}, [](Stack& s, EvalCall&) { s.doTimevalueFunc(); }, exactly(1));
    b.set({125}, [](Stack& s, EvalCall&) { s.doReplaceFunc(); }, exactly(4));
    b.set({129}, [](Stack& s, EvalCall& c) { s.doNextFunc(c.count); }, between(1, 3));
    b.set({130, 149}, [](Stack& s, EvalCall& c) { s.doNextMoYrFunc(c.opcode); }, exactly(1));
    b.set({147}, [](Stack& s, EvalCall&) { s.doBeepifFunc(); }, exactly(1));
    b.set({148}, [](Stack& s, EvalCall&) { s.doMessageifFunc(); }, exactly(3));
    b.set({151}, [](Stack& s, EvalCall&) { s.doConvDateFunc(); }, exactly(1));
    b.set({154, 155, 156}, [](Stack& s, EvalCall& c) { s.doSetColorFunc(c.opcode, c.count, c.cell); }, between(2, 5));
    // Three or five arguments, but not four: the mask is 8 + 32 = 40, and bit 4 of 40 is clear.
    b.set({157}, [](Stack& s, EvalCall& c) { s.doHistFunc(c.cell, c.count); }, eitherOf(3, 5));
    // The count is still checked first, so a call with one argument gives error 2, and only a call
    // with two reaches error 23.
    b.set({158}, notBuilt, exactly(2));                     // doInvertFunc(cell)
    b.set({159}, [](Stack& s, EvalCall& c) { s.doWorkdayFunc(c.count); }, between(2, 3));
    b.set({160}, [](Stack& s, EvalCall& c) { s.doNetWorkdaysFunc(c.count); }, between(2, 3));
    b.set({161}, [](Stack& s, EvalCall&) { s.doWeekdayFunc(); }, exactly(1));
    b.set({162}, [](Stack& s, EvalCall&) { s.doRootFunc(); }, exactly(2));
    b.set({163}, [](Stack& s, EvalCall&) { s.doIsEmptyFunc(); }, exactly(1));
    b.set({164}, [](Stack& s, EvalCall&) { s.doIsFormulaFunc(); }, exactly(1));
    b.set({185}, [](Stack& s, EvalCall& c) { s.doConvAdFunc(c.cells); }, exactly(2));
    b.set({186}, [](Stack& s, EvalCall& c) { s.doConvRangeFunc(c.cells); }, exactly(4));
    b.set({kOpAndFunc, kOpOrFunc}, [](Stack& s, EvalCall& c) { s.doExcelLogicFuncs(c.opcode, c.count); },
          none);
    b.set({349}, [](Stack& s, EvalCall&) { s.doCalcRateFunc(); }, exactly(3));
    b.set({350}, [](Stack& s, EvalCall& c) { s.doFormatFunc(c.count); }, between(2, 3));

    // Macro commands and macro constants: the macro language's handlers.
    for (int opcode = 181; opcode <= kMaxOpcode; ++opcode) {
        // Opcodes set above, such as 185 and 349, keep their handlers. Gaps below 181 are left
        // null, which means the opcode does nothing, whereas a gap from here on gives an error
        // until overrideOpcode supplies a handler.
        OpcodeEntry& entry = b.table[static_cast<std::size_t>(opcode)];
        if (!entry.handler) entry = {notBuilt, none};
    }
    return b.table;
}

constexpr Table kTable = buildTable();

// Starts as the built table (constant-initialised, so it is ready before any
// start-up code runs); overrides write into it.
Table liveTable = kTable;

}  // namespace

// The opcode is not checked, so the caller must keep it within 0 to kMaxOpcode. The reference
// points into the live table, so a later override shows through it.
const OpcodeEntry& opcodeEntry(int opcode) { return liveTable[static_cast<std::size_t>(opcode)]; }

// Swaps the entry whole, counts and flags included; nothing of the earlier entry is kept, so the
// caller must fill in every field it relies on.
void overrideOpcode(int opcode, const OpcodeEntry& entry) {
    if (opcode < 0 || opcode > kMaxOpcode) return;
    liveTable[static_cast<std::size_t>(opcode)] = entry;
}

}  // namespace vorn
