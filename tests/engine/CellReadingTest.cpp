/*
 * Exercises how a cell answers a read in each state it can be in. A formula's recalc state decides
 * between evaluating it and reporting a circular reference, while constants are handed over as
 * they stand. Address values are followed from cell to cell until a loop is noticed, and sheet
 * keys lead through the bridge to another store.
 */
#include "CellTestSupport.h"

#include "formula/FormulaErrorCode.h"
#include "formula/CellAccess.h"

namespace vorn {

TEST(CellReading, AFormulaBeingEvaluatedReadsAsACircularReference) {
    HeldStore store;
    store->setCellString(at(0, 0), "=1+2", 0, nullptr, nullptr, 0);
    ACell* cell = store->findCell(at(0, 0));
    // The planted 41 differs from the 7 in out, so a result copied despite the error would show.
    cell->resultValue().setNumber(41);
    cell->setRecalc(kRecalcEvaluating);
    Value out;
    out.setNumber(7);
    int err = 0;
    cell->getValue(out, err, &store.cells);
    EXPECT_EQ(err, kErrCircular);
    EXPECT_EQ(out.number, 7);                         // nothing copied
    EXPECT_EQ(cell->recalc(), kRecalcEvaluating);      // and not run again
    double n = 0;
    // Cleared so that the error left by getValue cannot satisfy the check on getNumber.
    err = 0;
    cell->getNumber(n, err, &store.cells);
    EXPECT_EQ(err, kErrCircular);
}

TEST(CellReading, AStaleFormulaIsEvaluatedBeforeItIsRead) {
    HeldStore store;
    ACell* cell = store->newCell(at(0, 0));
    cell->setFormula("=1+2");
    EXPECT_EQ(cell->recalc(), kRecalcStale);
    EXPECT_EQ(store->formulaList().count(), 1);
    cell->forceCalc(&store.cells);
    EXPECT_NE(cell->recalc(), kRecalcStale);
    EXPECT_NE(cell->recalc(), kRecalcEvaluating);
}

TEST(CellReading, ConstantsReadAsTheyAre) {
    HeldStore store;
    store->setCellToNumber(at(0, 0), 2.5);
    store->setCellString(at(0, 1), "abc", 0, nullptr, nullptr, 0);
    store->setCellString(at(0, 2), "1/1/2001", 0, nullptr, nullptr, 0);
    double n = 0;
    // Starts at -1, so the 0 expected below must have been written by the read itself.
    int err = -1;
    EXPECT_TRUE(cellNumberAt(&store.cells, at(0, 0), n, err));
    EXPECT_EQ(n, 2.5);
    EXPECT_EQ(err, 0);
    Value out;
    EXPECT_TRUE(cellValueAt(&store.cells, at(0, 1), out, err));
    EXPECT_EQ(out.type, kValueString);
    EXPECT_EQ(out.string, store->findCell(at(0, 1))->value().string);  // lent, not copied
    EXPECT_TRUE(cellValueAt(&store.cells, at(0, 2), out, err));
    EXPECT_EQ(out.type, kValueDate);
    EXPECT_FALSE(cellNumberAt(&store.cells, at(9, 9), n, err));
    EXPECT_EQ(store->getCellNumber(at(0, 0)), 2.5);
    // This getter reports no failure: text and a missing cell both come back as 0.0.
    EXPECT_EQ(store->getCellNumber(at(0, 1)), 0.0);
    EXPECT_EQ(store->getCellNumber(at(9, 9)), 0.0);
}

// Records can hold cells whose values refer to each other in a loop.
TEST(CellReading, ReferenceValuesThatLoopEndInACircularReference) {
    HeldStore store;
    ACell* a = store->newCell(at(0, 0));
    a->resultValue()._setAddress(at(0, 1), 0);
    ACell* b = store->newCell(at(0, 1));
    b->resultValue()._setAddress(at(0, 0), 0);
    double n = 1;
    int err = 0;
    // Both cells are looked up again, because creating the second in the same row may have moved
    // the first.
    store->findCell(at(0, 0))->getNumber(n, err, &store.cells);
    EXPECT_EQ(err, kErrCircular);
    Value out;
    err = 0;
    store->findCell(at(0, 0))->getValue(out, err, &store.cells);
    EXPECT_EQ(err, kErrCircular);
}

TEST(CellReading, SheetKeysResolveThroughTheBridge) {
    HeldStore here(3);
    HeldStore there(4);
    here.bridge.sheets[4] = &there.cells;
    EXPECT_EQ(sheetKeyOfCells(&here.cells), 3);
    EXPECT_EQ(cellsForSheetKey(&here.cells, 4), &there.cells);
    // A store's own key resolves without an entry in the bridge's map.
    EXPECT_EQ(cellsForSheetKey(&here.cells, 3), &here.cells);
    EXPECT_EQ(cellsForSheetKey(&here.cells, 5), nullptr);
    EXPECT_EQ(cellsForSheetKey(&here.cells, 0), nullptr);
    EXPECT_EQ(cellsForSheetKey(nullptr, 4), nullptr);
}

}  // namespace vorn
