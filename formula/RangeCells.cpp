/*
 * Flattens a range operand into a plain list of numbers by way of forEachCellValue.
 */
#include "formula/RangeCells.h"

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "formula/StackValue.h"

namespace vorn {

void getRange(StackValue& v, std::vector<double>& values, int& err) {
    err = 0;
    values.clear();
    values.reserve(128);
    CellAddress first, second;
    Cells* cells = nullptr;
    if (!v.isAnAddress(first, second, cells)) return;
    forEachCellValue(cells, first, second, [&](const Value& value, int readErr) {
        // Returning false ends the walk, but numbers gathered before the error stay in values, so
        // callers need to look at err first.
        if (readErr) {
            err = readErr;
            return false;
        }
        if (value.type == kValueNumber) values.push_back(value.number);
        else if (value.type == kValueString) values.push_back(0.0);
        return true;
    });
}

}  // namespace vorn
