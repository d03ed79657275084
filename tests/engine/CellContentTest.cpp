/*
 * Follows the ownership of a cell's texts and compiled formula as the cell is packed, copied,
 * moved, converted and cleared. A cell holds a value and an input, and each may own its string or
 * merely point into memory held elsewhere. Formula cells are also listed in their store, so
 * turning one into a constant has to take it off that list. The last test swaps the shared border
 * drawing routine.
 */
#include "CellTestSupport.h"

#include "engine/ViewServices.h"

#include <cstring>
#include <vector>

namespace vorn {

TEST(CellContent, PackingMovesValueTextThenInputTextIntoOneBlock) {
    HeldStore store;
    store->setCellString(at(0, 0), "label", 0, nullptr, nullptr, 0);
    ACell* cell = store->findCell(at(0, 0));
    std::vector<char> block(64, 'x');
    // Packing starts at offset 3 and returns the next free offset. "label" takes six bytes with
    // its terminator, once for the value and once for the input, which gives 15.
    EXPECT_EQ(cell->moveStringTo(block.data(), 3), 3 + 6 + 6);
    EXPECT_EQ(std::memcmp(block.data() + 3, "label\0label\0", 12), 0);
    // Gets just the start of the block, so the cell must have kept its offsets from the move. The
    // value lands at 3 and the input at 9.
    cell->reconnect(block.data());
    EXPECT_EQ(cell->value().string, block.data() + 3);
    EXPECT_EQ(cell->input().theString, block.data() + 9);
    EXPECT_FALSE(cell->input().ownsString());
    EXPECT_EQ(cell->value().malloced, 0);
    // The block is the packer's: freeing the cell frees nothing of it.
    store->deleteCell(at(0, 0));
}

TEST(CellContent, CopiesShareTheProgramAndMovesHandOverOwnership) {
    HeldStore store;
    store->setCellToColor(at(0, 0), 0x111111);
    store->setCellString(at(0, 0), "=2*3", 0, nullptr, nullptr, 0);
    ACell* source = store->findCell(at(0, 0));

    HeldStore other;
    ACell* copy = other->newCell(at(4, 4));
    copy->copyFrom(source);
    source = store->findCell(at(0, 0));
    // Copying brings the source's address along but not its store, so the caller has to set the
    // new address itself, as happens further down.
    EXPECT_EQ(copy->address, at(0, 0));
    EXPECT_EQ(copy->myCells(), &other.cells);
    EXPECT_EQ(copy->getFormat().textColor, 0x111111u);
    // The program is held again, not copied; a change to either copies it.
    EXPECT_EQ(copy->input().rpnStack, source->input().rpnStack);
    EXPECT_TRUE(copy->input().programShared());
    EXPECT_STREQ(copy->input().theString, "=2*3");
    copy->address = at(4, 4);

    HeldCell moved;
    moved->grabFrom(store->findCell(at(0, 0)));
    EXPECT_STREQ(moved->input().theString, "=2*3");
    EXPECT_TRUE(moved->input().ownsString());
    // The source gives up ownership of both text and program, so releasing it cannot free what the
    // moved cell now holds.
    EXPECT_FALSE(store->findCell(at(0, 0))->input().ownsString());
    EXPECT_FALSE(store->findCell(at(0, 0))->input().ownsFormula());
}

TEST(CellContent, ConversionsAndClearing) {
    HeldStore store;
    ACell* cell = store->newCell(at(0, 0));
    cell->setString(" x -12.5e1 y");
    // Finds the number within the surrounding text: -12.5e1 is -12.5 times 10, which is -125, and
    // the input is rewritten to match.
    cell->convertStrToNum(&store.cells);
    EXPECT_EQ(cell->valueNumber(), -125);
    EXPECT_STREQ(cell->input().theString, "-125");
    cell->convertNumToStr(&store.cells);
    EXPECT_EQ(cell->value().type, kValueString);
    EXPECT_STREQ(cell->value().string, cell->displayString());
    cell->clearNumericInput();  // not a number any more: nothing
    EXPECT_EQ(cell->value().type, kValueString);
    cell->clearStringInput();
    EXPECT_TRUE(cell->hasEmptyValue());

    store->setCellString(at(0, 1), "=1+1", 0, nullptr, nullptr, 0);
    cell = store->findCell(at(0, 1));
    // Sets the formula's result by hand, so the "2" that convertToValue writes as input comes from
    // the result and not from the text "=1+1".
    cell->resultValue().setNumber(2);
    cell->convertToValue();
    EXPECT_FALSE(cell->hasFormula());
    EXPECT_STREQ(cell->input().theString, "2");
    EXPECT_EQ(store->formulaList().count(), 0);

    store->setCellString(at(0, 2), "=1+1", 0, nullptr, nullptr, 0);
    cell = store->findCell(at(0, 2));
    cell->theFlags.setDfType(2);
    cell->theFlags.setKeep(1);
    // Drops the content and the keep flag but leaves dfType, which belongs to the cell's format.
    cell->zapToFormat();
    EXPECT_EQ(store->formulaList().count(), 0);
    EXPECT_EQ(cell->theFlags.dfType(), 2u);
    EXPECT_EQ(cell->theFlags.keep(), 0u);
    EXPECT_EQ(cell->theFlags.rBleed(), kBleedUnknown);

    HeldCell loose;
    loose->free();
    EXPECT_EQ(loose->address, makeAddress(maxCoord, maxCoord));
    loose->init(at(0, 0));
}

TEST(CellContent, ABorderIsDrawnOnlyWhenItsKindIsSet) {
    // Static because the lambda below captures nothing and so could not reach ordinary locals.
    static int calls = 0;
    static int lastKind = 0;
    const BorderRoutine previous = setBorderRoutine([](ACell*, const VRect&, const VRect&, int kind) {
        ++calls;
        lastKind = kind;
    });
    HeldStore store;
    ACell* cell = store->newCell(at(0, 0));
    cell->setTopBorder(0);
    cell->doBorder(VRect{0, 0, 10, 10}, VRect{});
    EXPECT_EQ(calls, 0);
    cell->setBorder(2);
    cell->doBorder(VRect{0, 0, 10, 10}, VRect{});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastKind, 2);
    // The routine is shared by all cells, so the earlier one is put back for other tests.
    setBorderRoutine(previous);
}

}  // namespace vorn
