// The interpreter beyond single values: the nesting limit and its flags,
// evaluation states, what a stored result owns, the program after a run,
// and the dispatch table's coverage of the name tables.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/ReferenceText.h"
#include "formula/EvalContext.h"
#include "formula/FormulaErrorCode.h"
#include "formula/NameTables.h"
#include "formula/OpcodeTable.h"
#include "formula/RangeCells.h"
#include "formula/RpnInstruction.h"
#include "formula/Stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace vorn {

namespace {

CellAddress at(const char* text) {
    CellAddress a;
    EXPECT_GT(isCellNum(text, a, 0), 0) << text;
    return a;
}

CellAddress rowCell(int row) { return makeAddress(static_cast<std::uint32_t>(row), 0); }

struct SheetFixture : ::testing::Test {
    Cells cells;
    SheetFixture() {
        cells.init();
        refOverflow = 0;
        stoppedAt = 0;
    }
    ~SheetFixture() override { cells.free(); }

    ACell* enter(const char* address, const char* text) {
        cells.setCellString(at(address), text, 0, nullptr, nullptr, 0);
        return cells.findCell(at(address));
    }
    ACell* stale(CellAddress address, const std::string& formula) {
        ACell* cell = cells.newCell(address);
        cell->setFormula(formula.c_str());
        return cell;
    }
    // Cells A1..An, each adding 1 to the cell below it, none evaluated.
    void chain(int n) {
        for (int row = 0; row < n; ++row) {
            std::string below;
            adToStr(rowCell(row + 1), below);
            stale(rowCell(row), "=" + below + "+1");
        }
    }
    ACell* cellAt(int row) { return cells.findCell(rowCell(row)); }
};

}  // namespace

// Depths 0 to 450 run: a chain of 451 stale cells evaluates in one go.
TEST_F(SheetFixture, AChainOf451CellsEvaluatesFully) {
    chain(451);
    cellAt(0)->executeRpn(&cells, 1);
    EXPECT_EQ(refOverflow, 0);
    EXPECT_EQ(evalDepth, -1);
    for (int row = 0; row < 451; ++row) {
        ASSERT_EQ(cellAt(row)->value().type, kValueNumber) << row;
        EXPECT_EQ(cellAt(row)->value().number, 451 - row);
        EXPECT_EQ(cellAt(row)->recalc(), kRecalcDone);
    }
}

// One more is refused at depth 451: the deepest cell and every cell above it
// hold error 21 in state 2, and the flags say where the cut was.
TEST_F(SheetFixture, OneCellMoreIsRefusedAtTheNestingLimit) {
    chain(452);
    cellAt(0)->executeRpn(&cells, 1);
    EXPECT_EQ(refOverflow, -1);
    EXPECT_EQ(stoppedAt, 451);
    EXPECT_EQ(evalDepth, -1);
    for (int row = 0; row < 452; ++row) {
        EXPECT_EQ(cellAt(row)->value().type, kValueError) << row;
        EXPECT_EQ(cellAt(row)->value().error, kErrRefOverflow) << row;
        EXPECT_EQ(cellAt(row)->recalc(), kRecalcDeferred) << row;
    }
    EXPECT_STREQ(errorString(cellAt(0)->value().error), "!RFOV");

    // Made stale again and evaluated from the deep end, as a later pass
    // does, the chain completes.
    for (int row = 0; row < 452; ++row) cellAt(row)->setRecalc(kRecalcStale);
    refOverflow = 0;
    for (int row = 451; row >= 0; --row)
        if (cellAt(row)->recalc() == kRecalcStale) cellAt(row)->executeRpn(&cells, 1);
    EXPECT_EQ(refOverflow, 0);
    EXPECT_EQ(cellAt(0)->value().number, 452);
    EXPECT_EQ(cellAt(0)->recalc(), kRecalcDone);
}

TEST_F(SheetFixture, TwoCellsReadingEachOtherAreCircular) {
    stale(at("A1"), "=B1+1");
    stale(at("B1"), "=A1+1");
    cells.findCell(at("A1"))->executeRpn(&cells, 1);
    for (const char* name : {"A1", "B1"}) {
        const ACell* cell = cells.findCell(at(name));
        EXPECT_EQ(cell->valueError(), kErrCircular) << name;
        EXPECT_EQ(cell->recalc(), kRecalcDone) << name;
    }
}

// Two operands joined by one arithmetic operator run without the general
// loop; the same formula with its first operand in parentheses takes the
// loop, and both must give the same value, whatever the operands hold: a
// number, nothing, a text, an error, a date, a formula not yet evaluated,
// the cell itself, a constant, a zero.
TEST_F(SheetFixture, ShortArithmeticGivesWhatTheGeneralLoopGives) {
    enter("A1", "5");
    enter("A3", "x");
    enter("A4", "=1/0");
    enter("A5", "'7");
    enter("A6", "=DATE(2020,1,2)");
    // A formula below the others: the recalculation reaches it first
    // through their reads.
    enter("A7", "=A1*3");
    const std::vector<std::string> operands = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "SELF", "2", "0", "1e300"};
    int row = 0;
    for (const std::string& left : operands)
        for (const std::string& right : operands)
            for (const char* op : {"+", "-", "*", "/"}) {
                const CellAddress shortCell = makeAddress(static_cast<std::uint32_t>(row), 2);
                const CellAddress loopCell = makeAddress(static_cast<std::uint32_t>(row), 3);
                ++row;
                const auto formula = [&](CellAddress self, bool parenthesised) {
                    std::string name;
                    adToStr(self, name);
                    const std::string l = left == "SELF" ? name : left;
                    const std::string r = right == "SELF" ? name : right;
                    return "=" + (parenthesised ? "(" + l + ")" : l) + op + r;
                };
                const std::string shortText = formula(shortCell, false);
                cells.setCellString(shortCell, shortText.c_str(), 0, nullptr, nullptr, 0);
                cells.setCellString(loopCell, formula(loopCell, true).c_str(), 0, nullptr, nullptr, 0);
                const ACell* viaShort = cells.findCell(shortCell);
                const ACell* viaLoop = cells.findCell(loopCell);
                ASSERT_TRUE(viaShort && viaLoop) << shortText;
                ASSERT_GT(viaLoop->programLength(), viaShort->programLength()) << shortText;
                EXPECT_EQ(viaShort->getValueType(), viaLoop->getValueType()) << shortText;
                EXPECT_EQ(viaShort->valueError(), viaLoop->valueError()) << shortText;
                EXPECT_EQ(viaShort->valueNumber(), viaLoop->valueNumber()) << shortText;
                EXPECT_EQ(viaShort->recalc(), viaLoop->recalc()) << shortText;
            }
    // A full recalculation runs them all again, stale first.
    cells.recalcRange(makeAddress(0, 0), makeAddress(maxCoord, maxCoord), 2);
    for (int r = 0; r < row; ++r) {
        const ACell* viaShort = cells.findCell(makeAddress(static_cast<std::uint32_t>(r), 2));
        const ACell* viaLoop = cells.findCell(makeAddress(static_cast<std::uint32_t>(r), 3));
        EXPECT_EQ(viaShort->getValueType(), viaLoop->getValueType()) << r;
        EXPECT_EQ(viaShort->valueError(), viaLoop->valueError()) << r;
        EXPECT_EQ(viaShort->valueNumber(), viaLoop->valueNumber()) << r;
    }
    // Spot checks that the table means something.
    EXPECT_EQ(cells.findCell(makeAddress(0, 2))->valueNumber(), 10);  // A1+A1
    const auto count = static_cast<std::uint32_t>(operands.size());
    EXPECT_EQ(cells.findCell(makeAddress(7 * count * 4, 2))->valueError(), kErrCircular);  // SELF+A1
    EXPECT_EQ(cells.findCell(makeAddress(6 * count * 4 + 8 * 4, 2))->valueNumber(), 17);  // A7+2
}

TEST_F(SheetFixture, AStaleCellIsEvaluatedOnceWhenRead) {
    ACell* source = stale(at("A5"), "=2*3");
    ACell* reader = enter("A1", "=A5+A5");
    EXPECT_EQ(reader->value().number, 12);
    source = cells.findCell(at("A5"));
    EXPECT_EQ(source->valueNumber(), 6);
    EXPECT_EQ(source->recalc(), kRecalcDone);
}

TEST_F(SheetFixture, ACellWithoutAProgramGetsErrorTwo) {
    ACell* cell = cells.newCell(at("A1"));
    cell->executeRpn(&cells, 1);
    EXPECT_EQ(cell->valueError(), kErrFormula);
    EXPECT_EQ(cell->recalc(), kRecalcDone);
}

// A stored text is the cell's own copy: not the program's text, not the
// referenced cell's.
TEST_F(SheetFixture, StoredTextsAreOwnedCopies) {
    ACell* literal = enter("B1", "=\"text\"");
    ASSERT_EQ(literal->value().type, kValueString);
    EXPECT_TRUE(literal->ownsValueString());
    const auto* program = literal->input().rpnStack;
    const auto* text = reinterpret_cast<const std::uint8_t*>(literal->value().string);
    EXPECT_FALSE(text >= program && text < program + literal->input().formulaLen());

    enter("A1", "hello");
    ACell* reader = enter("C1", "=A1");
    ASSERT_EQ(reader->value().type, kValueString);
    EXPECT_TRUE(reader->ownsValueString());
    EXPECT_NE(reader->value().string, cells.findCell(at("A1"))->value().string);
    EXPECT_STREQ(reader->value().string, "hello");

    ACell* joined = enter("D1", "=A1&\"!\"");
    EXPECT_STREQ(joined->value().string, "hello!");
    EXPECT_TRUE(joined->ownsValueString());
}

// Without dereferencing, a reference result is stored as the reference,
// without a sheet key.
TEST_F(SheetFixture, WithoutDerefAReferenceIsStored) {
    enter("A1", "5");
    ACell* cell = stale(at("C3"), "=IF(1,A1:B2)");
    cell->executeRpn(&cells, 0);
    ASSERT_EQ(cell->value().type, kValueRange);
    EXPECT_EQ(cell->value().c1, at("A1"));
    EXPECT_EQ(cell->value().c2, at("B2"));
    EXPECT_EQ(cell->value().sh, 0);
    cell = stale(at("C4"), "=\"x\"");
    cell->executeRpn(&cells, 0);
    EXPECT_STREQ(cell->value().string, "x");
    EXPECT_TRUE(cell->ownsValueString());
}

// A run changes only the cache words of the program's addresses: absolute
// marks stay, and the cache word says whether the cell was there.
TEST_F(SheetFixture, ARunWritesOnlyTheCacheWords) {
    enter("B2", "1");
    ACell* cell = stale(at("A1"), "=SUM($A$1:B$3)+$B$2+C9");
    const std::vector<std::uint8_t> before(cell->input().rpnStack, cell->input().rpnStack + cell->input().formulaLen());
    cell->executeRpn(&cells, 1);
    std::vector<std::uint8_t> after(cell->input().rpnStack, cell->input().rpnStack + cell->input().formulaLen());

    std::vector<std::uint32_t> caches;
    for (std::size_t pos = 0;;) {
        const std::size_t size = rpnInstructionSize(after.data(), after.size(), pos);
        ASSERT_GT(size, 0u);
        const int opcode = readRpnHeader(after.data() + pos).opcode;
        if (opcode == kOpEnd) break;
        if (opcode == kOpAddress) {
            RpnAddressOperand a = readRpnAddress(after.data() + pos);
            caches.push_back(a.cache);
            a.cache = kCompiledCacheWord;
            writeRpnAddress(after.data() + pos, a);
        }
        pos += size;
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(caches, (std::vector<std::uint32_t>{0xFFFFFFFEu, 0xFFFFFFFFu}));
}

TEST_F(SheetFixture, SameLeavesTheReferencedProgramAsItWas) {
    ACell* source = enter("A1", "=B1+1");
    const std::vector<std::uint8_t> before(source->input().rpnStack, source->input().rpnStack + source->input().formulaLen());
    enter("B3", "4");
    EXPECT_EQ(enter("A3", "=SAME(A1)")->value().number, 5);
    source = cells.findCell(at("A1"));
    const std::vector<std::uint8_t> after(source->input().rpnStack, source->input().rpnStack + source->input().formulaLen());
    EXPECT_EQ(after, before);
}

// Contexts are set up once per depth and reused; a run leaves its stack
// empty.
TEST_F(SheetFixture, ContextsAreReusedAndStacksLeftEmpty) {
    enter("A1", "=1+2");
    const int count = contextCount();
    for (int i = 0; i < 5; ++i) enter("A2", "=SUM(1,2,3)+AND(1,2)");
    enter("A3", "=(1,2,3)");
    EXPECT_EQ(contextCount(), count);
    EXPECT_GE(contextCapacity(), contextCount());
    EXPECT_EQ(contextCapacity() % 16, 0);
    EXPECT_EQ(contextAtDepth(0).stack->top, 0);
    EXPECT_EQ(evalDepth, -1);
}

// Every name of the formula tables reaches a handler: its own, or the one
// that reports a function not written yet.
TEST(OpcodeTable, EveryNameHasAnEntry) {
    const std::vector<int> inline_ = {kOpParen, kOpNumber, kOpString, kOpRange, kOpAddress, kOpEnd, 83};
    auto covered = [&](int opcode) {
        return std::find(inline_.begin(), inline_.end(), opcode) != inline_.end() ||
               opcodeEntry(opcode).handler != nullptr;
    };
    for (const NameEntry* row = funcs; !isEndRow(*row); ++row) EXPECT_TRUE(covered(row->opcode)) << row->name;
    for (const NameEntry* row = consts; !isEndRow(*row); ++row) EXPECT_TRUE(covered(row->opcode)) << row->name;
    for (const OperatorEntry* row = oprs; !isEndRow(*row); ++row) EXPECT_TRUE(covered(row->opcode)) << row->name;
}

TEST(OpcodeTable, AFunctionNotWrittenYetDropsItsArgumentsAndGivesErrorTwentyThree) {
    Stack stack;
    stack.init();
    stack.pushNumber(1);
    stack.pushStringCopy("a");
    stack.pushNumber(2);
    EvalCall call;
    call.count = 2;
    functionNotBuilt(stack, call);
    ASSERT_EQ(stack.top, 2);
    EXPECT_EQ(stack.slots[1].type, kValueError);
    EXPECT_EQ(stack.slots[1].error, kErrFunction);
    EXPECT_EQ(stack.slots[0].number, 1);
    stack.free();
}

TEST(OpcodeTable, ArgumentCountsFollowTheFunctions) {
    EXPECT_TRUE(opcodeEntry(26).counts.accepts(1));  // NOT(
    EXPECT_FALSE(opcodeEntry(26).counts.accepts(2));
    EXPECT_FALSE(opcodeEntry(13).counts.accepts(0));  // SUM(
    EXPECT_TRUE(opcodeEntry(13).counts.accepts(200));
    EXPECT_TRUE(opcodeEntry(157).counts.accepts(5));  // HISTOGRAM(
    EXPECT_FALSE(opcodeEntry(157).counts.accepts(4));
    EXPECT_TRUE(opcodeEntry(86).popOnMismatch);  // CHOOSE(
    EXPECT_EQ(opcodeEntry(108).atForm, 1);        // @SUM(
    EXPECT_EQ(opcodeEntry(13).atForm, 0);
    EXPECT_FALSE(opcodeEntry(13).counts.accepts(-1));
}

// The numbers of a range for the workday functions: numbers as they are,
// texts as 0, dates and empty values skipped; an error ends the walk.
// A range is read cell by cell as a formula reads a cell, also where the cell
// already holds a number: a formula being evaluated is circular although its
// value is still a number, and a stale or deferred one is evaluated first.
TEST_F(SheetFixture, ARangeIsReadCellByCellAsAFormulaReadsACell) {
    enter("A1", "5");
    enter("A2", "=A1*2");
    stale(rowCell(2), "=A1+1");
    enter("A4", "'text");
    stale(rowCell(4), "=A1")->setRecalc(kRecalcEvaluating);
    stale(rowCell(5), "=A1+2")->setRecalc(kRecalcDeferred);
    enter("A8", "-0.5");
    struct Read {
        int type;
        double number;
        int err;
        bool operator==(const Read&) const = default;
    };
    std::vector<Read> reads;
    forEachCellValue(&cells, rowCell(0), rowCell(9), [&](const Value& v, int err) {
        reads.push_back({v.type, v.number, err});
        return true;
    });
    const std::vector<Read> expected = {{kValueNumber, 5, 0}, {kValueNumber, 10, 0},       {kValueNumber, 6, 0},
                                        {kValueString, 0, 0}, {kValueError, 0, kErrCircular}, {kValueNumber, 7, 0},
                                        {kValueNumber, -0.5, 0}};
    ASSERT_EQ(reads.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(reads[i] == expected[i]) << "cell " << i;
    EXPECT_EQ(cellAt(2)->recalc(), kRecalcDone);
    EXPECT_EQ(cellAt(5)->recalc(), kRecalcDone);

    // The visit ends the walk, on a plain number as on any other cell.
    int visits = 0;
    forEachCellValue(&cells, rowCell(0), rowCell(9), [&](const Value&, int) { return ++visits < 2; });
    EXPECT_EQ(visits, 2);
}

TEST_F(SheetFixture, GetRangeCollectsNumbersAndTexts) {
    enter("A1", "5");
    enter("A2", "'txt");
    enter("A3", "25/12/1999");
    cells.newCell(at("A4"));
    enter("A6", "7");
    StackValue range;
    range.setRange(at("A1"), at("A9"), &cells);
    std::vector<double> values;
    int err = -1;
    getRange(range, values, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(values, (std::vector<double>{5, 0, 7}));

    enter("A5", "=NA");
    getRange(range, values, err);
    EXPECT_EQ(err, kErrNA);
    EXPECT_EQ(values, (std::vector<double>{5, 0}));

    StackValue number;
    number.setNumber(3);
    getRange(number, values, err);
    EXPECT_TRUE(values.empty());
}

}  // namespace vorn
