#pragma once
// Evaluating one formula in a fresh sheet, for the tests that cannot be case
// files (they change the time zone, pin the clock or walk the name tables).

#include "engine/ACell.h"
#include "engine/Cells.h"

#include <cmath>
#include <string>

namespace vorn {

// What a formula cell holds after its evaluation; its text copied out.
struct FormulaResult {
    int type = kValueError;
    double number = 0.0;
    int error = 0;
    std::string text;
};

inline FormulaResult formulaResult(const std::string& formula) {
    Cells cells;
    cells.init();
    const CellAddress at = makeAddress(0, 0);
    cells.setCellString(at, formula.c_str(), 0, nullptr, nullptr, 0);
    FormulaResult result;
    if (const ACell* cell = cells.findCell(at)) {
        result.type = cell->value().type;
        result.number = cell->valueNumber();
        result.error = cell->valueError();
        if (cell->value().type == kValueString && cell->value().string) result.text = cell->value().string;
    }
    cells.free();
    return result;
}

// The number a formula gives; NaN when it gives anything else.
inline double formulaNumber(const std::string& formula) {
    const FormulaResult result = formulaResult(formula);
    return result.type == kValueNumber ? result.number : std::nan("");
}

}  // namespace vorn
