#pragma once
// Reading the cells of a range operand, as the functions that take ranges
// do: only the cells that exist are visited, row by row and each row from
// left to right, and each one's value is read as a formula reads it (a
// stale formula is evaluated first).

#include "engine/ACell.h"
#include "engine/CellAddress.h"
#include "engine/CellWalk.h"
#include "engine/Cells.h"
#include "formula/Value.h"

#include <vector>

namespace vorn {

struct StackValue;

// Calls visit(value, err) for each existing cell of first..second on cells
// (absolute marks ignored; a null store has no cells) until it returns
// false. The value lends a cell's text for the call only. A template, so the
// visit of each cell of a long range is not an indirect call.
template <typename Visit>
void forEachCellValue(Cells* cells, CellAddress first, CellAddress second, Visit&& visit) {
    if (!cells || first.isNone() || second.isNone()) return;
    CellWalk walk;
    cells->walkRange(first, second, 0, walk);
    // One value serves every cell, emptied before each read (a read that
    // stops at a circular reference sets nothing).
    Value v;
    // A constant number, or a formula already evaluated to a number, reads
    // as getValue would read it, without its calls: a long column of
    // numbers is mostly these.
    Value number;
    number.type = kValueNumber;
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        if (cell->getValueType() == kValueNumber && (cell->recalc() == kRecalcDone || !cell->hasFormula())) {
            number.number = cell->valueNumber();
            if (!visit(static_cast<const Value&>(number), 0)) break;
            continue;
        }
        int err = 0;
        v.free();
        cell->getValue(v, err, cells);
        if (!visit(static_cast<const Value&>(v), err)) break;
    }
    v.free();
}

// The numbers of a range operand, for the lists of holidays of the workday
// functions: a number as it is, a text as 0; dates, errors and empty values
// are skipped. A read error stops the walk and is given in err. An operand
// that is not a range or an address gives no numbers.
void getRange(StackValue& v, std::vector<double>& values, int& err);

}  // namespace vorn
