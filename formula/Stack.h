#pragma once
// The operand stack one compiled formula or macro statement runs on, and the
// class that carries the function library: every worksheet function and
// macro command is a method of it. The interpreter keeps one Stack for each
// nesting depth of evaluation, so a handler that reads a stale cell (which is
// then evaluated on the next depth's Stack) keeps its own working values.
//
// Slots own the string of their value when its `malloced` flag is set.
// Popping moves a value out of its slot and leaves the slot empty without
// freeing; pushing by move leaves the source empty.
//
// The stack holds kStackSlots values. A push onto a full stack is not
// stored: the value goes to a spill slot past the end (freed by the next
// spill or by free()), `overflowed` is set, and the interpreter ends the run
// with error 3 ("!STCK") as the formula's value. So a call with more
// arguments than fit gives an error value, never a write past the slots.
//
// Spread over:
//   Stack.cpp                       the slots, pushes and pops
//   StackOperators.cpp              the infix operators
//   StackMathFunctions.cpp          the mathematical and rounding functions
//   StackStatisticalFunctions.cpp   the aggregates over lists and ranges
//   StackLogicFunctions.cpp         conditions and truth values
//   StackInformationTests.cpp       the information tests
//   StackLookupFunctions.cpp        lookups and references
//   StackLinkFunctions.cpp          names turned into references: sheet links,
//                                   indirect references and labels
//   StackCellInfoFunctions.cpp      facts about a cell and the file name
//   StackTextFunctions.cpp          texts taken apart and changed
//   StackTextValueFunctions.cpp     texts measured and turned into numbers and
//                                   back
//   StackDateFunctions.cpp          dates and times
//   StackWorkdayFunctions.cpp       business days
//   StackDepreciationFunctions.cpp  depreciation
//   StackFinancialFunctions.cpp     present and future values, rates and
//                                   returns
//   StackHistogramFunction.cpp      HISTOGRAM
//   StackColorFunctions.cpp         the colour, beep and message functions
//   StackDatabaseFunctions.cpp      the database functions
//   StackSeriesFunction.cpp         NEXT

#include "engine/CellAddress.h"
#include "formula/CellAccess.h"
#include "formula/FormulaErrorCode.h"
#include "formula/NumberOperand.h"
#include "formula/EvalOpcodes.h"
#include "formula/StackValue.h"
#include "formula/VornTime.h"
#include "platform/foundation/Zone.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vorn {

class ACell;
class Cells;

inline constexpr int kStackSlots = 48;

class Stack {
public:
    // The store of the sheet the handler works on: the formula's own store
    // before a run; a handler that resolves a reference may leave the
    // referenced sheet's store here.
    Cells* myCells = nullptr;
    // The cell whose formula is being evaluated.
    ACell* myCell = nullptr;
    // Number of occupied slots; 0 is empty.
    int top = 0;
    // Set by a push onto a full stack; cleared by init and by the
    // interpreter before each run.
    bool overflowed = false;
    // Where handlers build texts (the one-character text of CHAR, the texts
    // of CELL) before pushing a copy; it grows to what is written, so no
    // text is cut or written past its end.
    std::string textBuffer;
    // The date value the date handlers load, change and read back within
    // one call.
    VornTime dateScratch{0.0};
    Zone* myZone = defaultZone();
    // The cell the last address pushed by the interpreter found, so that
    // reading that address right after needs no second search. It holds
    // within one run while the store's structure stamp is the one recorded
    // (cells move only when cells are created or deleted).
    struct FoundCell {
        Cells* store = nullptr;
        CellAddress address{};
        ACell* cell = nullptr;
        std::uint64_t stamp = 0;
    } lastFound;
    // The operand stack, slot 0 at the bottom, then the spill slot.
    StackValue slots[kStackSlots + 1];

    // Empty stack, every slot the empty value, on the default zone.
    void init();
    // Sets myCells before a run (and what the pushes of references on it
    // need to know of it).
    void setStore(Cells* cells) {
        myCells = cells;
        lastFound = {};
        keyStore_ = cells;
        storeKey_ = sheetKeyOfCells(cells);
    }
    // Frees every value still held (slots and spill slot) and empties them.
    void free();

    // A copy of v (a string copied) that belongs to cells.
    void push(const Value& v, Cells* cells);
    // Pushes an owned zeroed block of size bytes (at least 1) and returns it
    // for the caller to fill.
    char* createAndPushString(int size);

    // Moves the top value into dst (whose own content is freed first); on
    // an empty stack dst becomes error 3 ("!STCK").
    void pop(StackValue& dst) {
        releaseText(dst);
        if (top == 0) {
            dst.setError(kErrStack);
            return;
        }
        --top;
        moveOut(slots[top], dst);
    }
    // Moves the value depth places below the top (1 = the top) into dst and
    // leaves that slot empty; top does not change. A depth outside 1..top
    // gives error 3 in dst.
    void takeOperand(int depth, StackValue& dst) {
        releaseText(dst);
        if (depth < 1 || depth > top) {
            dst.setError(kErrStack);
            return;
        }
        moveOut(slots[top - depth], dst);
    }
    // Pops count operands (the last argument first) and reads each as a
    // number; args receives them in argument order.
    void popNumbers(NumberOperand* args, int count);
    // Pops count values and drops them (fewer when the stack runs out).
    void dropValues(int count) {
        for (; count > 0 && top > 0; --count) {
            StackValue& slot = slots[--top];
            releaseText(slot);
            makeEmpty(slot);
        }
    }
    // Drops every value.
    void clear() { dropValues(top); }

    void pushNumber(double n) {
        StackValue& slot = nextSlot();
        slot.type = kValueNumber;
        slot.number = n;
    }
    void pushDate(double serial) {
        StackValue& slot = nextSlot();
        slot.type = kValueDate;
        slot.number = serial;
    }
    void pushError(int code) {
        StackValue& slot = nextSlot();
        slot.type = kValueError;
        slot.error = code;
    }
    // An owned copy of text.
    void pushStringCopy(const char* text);
    // Text that stays owned elsewhere (constants, a program's text).
    void pushStringBorrowed(const char* text) {
        StackValue& slot = nextSlot();
        slot.type = kValueString;
        slot.string = const_cast<char*>(text);
    }
    // A block from zoneMalloc/zoneCalloc that the slot takes over.
    void pushStringOwned(char* text) {
        StackValue& slot = nextSlot();
        slot.type = kValueString;
        slot.string = text;
        slot.malloced = text ? 1 : 0;
    }
    // An address on cells (a null store means myCells), to be looked up.
    void pushAddress(CellAddress a, Cells* cells) { pushAddress(a, kCacheLookUp, cells); }
    // An address with the given cache word.
    void pushAddress(CellAddress a, int cache, Cells* cells) {
        if (!cells) cells = myCells;
        StackValue& slot = nextSlot();
        slot.type = kValueAddress;
        slot.c1 = a;
        slot.c2 = makeAddress(0, static_cast<std::uint32_t>(cache));
        slot.sh = keyOf(cells);
        slot.myCells = cells;
    }
    void pushRange(CellAddress first, CellAddress second, Cells* cells) {
        StackValue& slot = nextSlot();
        slot.type = kValueRange;
        slot.c1 = first;
        slot.c2 = second;
        slot.sh = keyOf(cells);
        slot.myCells = cells;
    }
    // Takes over v's fields, its string ownership and its store; v is left
    // empty without freeing.
    void pushMoved(StackValue& v) {
        StackValue& slot = nextSlot();
        slot = v;
        makeEmpty(v);
    }

    // Frees the text v owns, if any; v's other fields stay.
    static void releaseText(StackValue& v) {
        if (v.malloced && v.string) zoneFree(v.myZone(), v.string);
        v.string = nullptr;
        v.malloced = 0;
    }
    // The empty value on no store, without freeing anything.
    static void makeEmpty(StackValue& v) {
        v.type = kValueError;
        v.error = 0;
        v.string = nullptr;
        v.malloced = 0;
        v.sh = 0;
        v.myCells = nullptr;
    }

    // Worksheet functions of operators, comparisons, logic and information
    // tests. Each pops its operands (the right operand first) and pushes one
    // result.
    void doMathOp(int opcode);
    // a + b, a - b, a * b or a / b of numbers already read without error,
    // division by zero an error; what doMathOp pushes for them. False,
    // pushing nothing, for another opcode. Inline: a straight-line run of
    // a short formula ends here.
    bool pushArithmetic(int opcode, double a, double b) {
        switch (opcode) {
        case kOpAdd: pushNumber(a + b); return true;
        case kOpSubtract: pushNumber(a - b); return true;
        case kOpMultiply: pushNumber(a * b); return true;
        case kOpDivide:
            if (b == 0.0)
                pushError(kErrDivideByZero);
            else
                pushNumber(a / b);
            return true;
        default: return false;
        }
    }
    void doConcatFunc();
    void doCompareFunc(int opcode);
    void doIfFunc(int opcode, int count);
    void doExcelLogicFuncs(int opcode, int count);
    void doNotFunc();
    void doIsStringFunc();
    void doIsNumberFunc();
    void doIsErrorFunc(int opcode);
    void doIsRefFunc();
    void doIsFormulaFunc();
    void doIsEmptyFunc();

    // Mathematical and statistical functions. Each pops its operands (the
    // last argument first) and pushes one result.
    void doMathFunc(int opcode);
    void doAtan2Func(int opcode);
    void doRootFunc();
    void doRandFunc();
    void doRoundStringFunc(int opcode, int count);
    void doSumFunc(int opcode, int count, int atForm);

    // Financial functions.
    void doNpvFunc(int count, int atForm);
    void doIrrFunc(int count, int atForm);
    void doFinFunc(int opcode, int count);
    void doTVMFunc(int opcode);
    void doCalcRateFunc();
    void doSlnFunc();
    void doDepreciationFunc(int opcode, int count);

    // Text functions: each pops its operands (the last argument first) and
    // pushes one text, number or error.
    void doStringStuff(int opcode);
    void doLeftRightStringFunc(int opcode);
    void doMidStringFunc();
    void doStringFindFunc();
    void doReplaceFunc();
    void doReptFunc();
    void doCleanFunc();
    void doCodeFunc();
    void doExactFunc();
    void doValueFunc(int opcode);
    void doNumberFunc(int opcode);
    void doFormatFunc(int count);

    // Date and time functions, through dateScratch.
    void doDateFunc();
    void doTimeFunc();
    void doNowFunc(int opcode);
    void doDatevalueFunc(int count);
    void doTimevalueFunc();
    void doHMSFunc(int opcode);
    void doWeekdayFunc();
    void doWorkdayFunc(int count);
    void doNetWorkdaysFunc(int count);
    void doConvDateFunc();
    void doNextMoYrFunc(int opcode);

    // Lookup and reference functions. Rows and columns are 0-based
    // positions; a reference result is resolved by whoever receives it.
    void doVlookupFunc();
    void doHlookupFunc();
    void doIndexFunc(int opcode);
    void doChooseFunc(int count);
    void doRowsColsFunc(int opcode);
    void doConvAdFunc(Cells* cells);
    void doConvRangeFunc(Cells* cells);

    // Cell information: CELL( and CELLPOINTER(, and the FILENAME constant.
    void doCellPtrFunc(int opcode, Cells* cells);
    void doFileNameFunc(Cells* cells);

    // References to other sheets and through labels. A sheet is found
    // through the bridge of the formula's store; every failure pushes one
    // error value.
    // The sheet-link operator: the sheet text below the reference; the
    // reference is bound to that sheet's store. oldName and newName (either
    // may be null) receive the texts for rewriting the formula when the
    // sheet was found under another name.
    void doLinkFunc(Cells* cells, std::string* oldName, std::string* newName);
    // INDIRECT( and @@(: an address, a range or a label name as text,
    // optionally on a sheet given as "<<sheet>>" before it.
    void doIndirectFunc(Cells* cells);
    // A label reference: reads the label operand of the program at position
    // (name, padding and four constraint values) and moves position past it,
    // and past a following sheet-link instruction whose sheet text it takes.
    // A position past length afterwards means the operand does not fit.
    void doPushLabelFunc(const std::uint8_t* program, std::size_t length, std::size_t& position, Cells* cells,
                         ACell* cell);

    // HISTOGRAM( over the result cache: the count of the bin of cell's
    // place in the block below and right of the anchor.
    void doHistFunc(ACell* cell, int count);
    // NEXT(: value [, operation [, increment]]; two arguments are value
    // and increment (multiplied by), one steps by -1 (a date one month
    // back).
    void doNextFunc(int count);
    // SETCOLOR(, SETBKGCOLOR(, SETALTCOLOR(: the first argument stays as
    // the result; valid colour arguments change cell's own colours.
    void doSetColorFunc(int opcode, int count, ACell* cell);
    void pushColor(int opcode);
    void doBeepifFunc();
    // MESSAGEIF( and SIGNAL(.
    void doMessageifFunc();
    // The D-functions; atForm 1 for the "@" names.
    void doDBFunc(int opcode, int atForm);

private:
    // The slot the next push fills, emptied; the spill slot when full.
    StackValue& nextSlot() {
        // Slots from top up are always empty.
        if (top < kStackSlots) return slots[top++];
        overflowed = true;
        releaseText(slots[kStackSlots]);
        makeEmpty(slots[kStackSlots]);
        return slots[kStackSlots];
    }
    static void moveOut(StackValue& slot, StackValue& dst) {
        dst = slot;
        makeEmpty(slot);
    }
    std::uint16_t keyOf(Cells* cells) const { return cells == keyStore_ ? storeKey_ : sheetKeyOfCells(cells); }

    Cells* keyStore_ = nullptr;
    std::uint16_t storeKey_ = 0;
};

// A handler's operand: a StackValue that frees what it still owns when it
// goes out of scope, so an early return cannot leak a popped text.
struct OperandValue : StackValue {
    OperandValue() = default;
    OperandValue(const OperandValue&) = delete;
    OperandValue& operator=(const OperandValue&) = delete;
    ~OperandValue() {
        if (malloced && string) free();
    }
};

}  // namespace vorn
