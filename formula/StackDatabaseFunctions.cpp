// The database functions DSUM, DCOUNT, DMIN, DMAX, DAVE, DSTDEV, DVAR and
// DPROD and their "@" names (which also count a text as 0): an aggregate of
// one field over the records that a criteria range selects.

#include "engine/Cells.h"
#include "engine/RowHeader.h"
#include "engine/Rounding.h"
#include "formula/DataFind.h"
#include "formula/RunningStats.h"
#include "formula/Stack.h"

#include <cmath>

namespace vorn {

namespace {

enum class DbAggregate { Sum, Count, Minimum, Maximum, Average, Deviation, Variance, Product };

// Both opcodes of a pair give the same aggregate; what sets the "@" names apart reaches doDBFunc
// separately, as atForm. An opcode not listed sums.
DbAggregate dbAggregateOf(int opcode) {
    switch (opcode) {
    case 135: case 136: return DbAggregate::Count;
    case 137: case 138: return DbAggregate::Minimum;
    case 139: case 140: return DbAggregate::Maximum;
    case 141: case 142: return DbAggregate::Average;
    case 143: case 144: return DbAggregate::Deviation;
    case 145: case 146: return DbAggregate::Variance;
    case 337: case 339: return DbAggregate::Product;
    default: return DbAggregate::Sum;  // 133, 134
    }
}

}  // namespace

// Walks the records the criteria select, feeds the field's value from each into one RunningStats
// and pushes the figure asked for. An error in the offset is returned as it is, while a database
// or criteria operand that is not a range, even an error value, gives kErrGeneral.
void Stack::doDBFunc(int opcode, int atForm) {
    OperandValue criteria, offsetOperand, database;
    pop(criteria);
    pop(offsetOperand);
    pop(database);
    NumberOperand offset;
    offset.fetch(offsetOperand);
    if (offset.err) return pushError(offset.err);
    if (database.type != kValueRange || criteria.type != kValueRange) return pushError(kErrGeneral);
    CellAddress dbFirst, dbSecond, critFirst, critSecond;
    Cells* dbCells = nullptr;
    Cells* critCells = nullptr;
    database.getRange(dbFirst, dbSecond, dbCells);
    criteria.getRange(critFirst, critSecond, critCells);
    // A range on a sheet that is gone has no store.
    if (!dbCells || !critCells) return pushError(kErrGeneral);
    // The offset is rounded and counts from 0 at the leftmost column, whichever way round the
    // corners were given. For a database over columns 2 to 5, offset 1 reads column 3, offset 3 is
    // the last accepted and 4 is an error. The negated test below also turns away a NaN.
    const double field = vornrint(offset.number);
    const std::uint32_t left = std::min(colOfAddress(dbFirst), colOfAddress(dbSecond));
    const std::uint32_t right = std::max(colOfAddress(dbFirst), colOfAddress(dbSecond));
    // A negative offset would name a column left of the database.
    if (!(field >= 0.0) || field > static_cast<double>(right - left)) return pushError(kErrGeneral);
    const std::uint32_t column = left + static_cast<std::uint32_t>(field);

    const DbAggregate aggregate = dbAggregateOf(opcode);
    RunningStats stats;
    stats.keepSpread = aggregate == DbAggregate::Variance || aggregate == DbAggregate::Deviation;
    DataFind find;
    find.init(dbCells, dbFirst, dbSecond, critCells, critFirst, critSecond);
    CellAddress record;
    Value v;
    // Steps other than kSelected are passed over without ending the walk.
    for (int step; (step = find.tryNextRow(record)) != DataFind::kNoMoreRecords;) {
        if (step != DataFind::kSelected) continue;
        ACell* cell = dbCells->findCellInRow(find.recordRow(), makeAddress(rowOfAddress(record), column));
        if (!cell) continue;
        double number = 0.0;
        // A plain number, or a formula result already recalculated, is read in place; everything
        // else goes through getValue.
        if (cell->value().type == kValueNumber && (!cell->hasFormula() || cell->recalc() == kRecalcDone)) {
            number = cell->value().number;
        } else {
            // v is reused from record to record, so what the previous one left is released first.
            v.free();
            int err = 0;
            cell->getValue(v, err, dbCells);
            // A text under an "@" name falls through with number still 0: 4, a text and 8 enter as
            // 4, 0 and 8, but as 4 and 8 under the plain name. Error and empty values are skipped
            // under both.
            if (v.type == kValueNumber)
                number = v.number;
            else if (!(v.type == kValueString && atForm))
                continue;
        }
        stats.add(number);
    }
    // Released here because every case below returns.
    v.free();
    find.free();
    switch (aggregate) {
    case DbAggregate::Sum: return pushNumber(stats.sum);
    case DbAggregate::Count: return pushNumber(static_cast<double>(stats.count));
    case DbAggregate::Minimum: return pushNumber(stats.least());
    case DbAggregate::Maximum: return pushNumber(stats.greatest());
    case DbAggregate::Average: return pushNumber(stats.average());
    // When no record contributed a value, the spread is 0 and deviation() is not called.
    case DbAggregate::Deviation: return pushNumber(stats.count ? stats.deviation() : 0.0);
    case DbAggregate::Variance: return pushNumber(stats.count ? stats.variance() : 0.0);
    case DbAggregate::Product: return pushNumber(stats.product);
    }
}

}  // namespace vorn
