// Autosum: totals written under or beside a block, in whichever of its last
// row and last column has more room.
#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/ReferenceText.h"

#include <algorithm>
#include <array>
#include <string>

namespace vorn {

namespace {

constexpr std::array<const char*, 7> autosumFormulas = {"SUM", "MIN", "MAX", "AVE", "STDDEV", "VAR", "COUNT"};

std::string totalFormula(int kind, CellAddress first, CellAddress last) {
    std::string range;
    rangeToStr(first, last, range);
    // The kind indexes the table unchecked, so the caller must have kept it within 0 to 6; kind 0
    // gives "=SUM(" followed by the range and ")".
    return std::string("=") + autosumFormulas[static_cast<std::size_t>(kind)] + "(" + range + ")";
}

}  // namespace

void Cells::autosumRange(CellAddress start, CellAddress end, int kind) {
    if (start.isNone() || end.isNone() || kind < 0 || kind >= static_cast<int>(autosumFormulas.size())) return;
    start = plainAddress(start);
    end = plainAddress(end);
    sortRange(start, end);
    const std::uint32_t r0 = rowOfAddress(start), c0 = colOfAddress(start);
    const std::uint32_t r1 = sheetDefaults_.lastRowWithin(rowOfAddress(end));
    const std::uint32_t c1 = sheetDefaults_.lastColumnWithin(colOfAddress(end));
    if (r0 > r1 || c0 > c1) return;
    // Both counts are taken in 64 bits so that adding 1 cannot wrap, and both are at least 1 after
    // the check above, which keeps the divisions below valid.
    const std::int64_t rows = std::int64_t{r1} - r0 + 1;
    const std::int64_t cols = std::int64_t{c1} - c0 + 1;

    // Free positions of the last column (a) and of the last row (b).
    std::int64_t a = rows, b = cols;
    CellWalk walk;
    walkRange(makeAddress(r0, c1), makeAddress(r1, c1), 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) --a;
    walkRange(makeAddress(r1, c0), makeAddress(r1, c1), 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) --b;

    // The side with the larger free share wins, and a tie goes to the last column. With 4 rows and
    // 3 columns, one cell in the last column and none in the last row, 3/4 < 3/3 picks the last
    // row. A single column can only be totalled below and a single row only beside; a single cell
    // ends at the cols < 2 return.
    const bool lastRow = cols == 1 ? rows > 1
                         : rows == 1
                             ? false
                             : static_cast<double>(a) / static_cast<double>(rows) <
                                   static_cast<double>(b) / static_cast<double>(cols);
    std::vector<std::pair<CellAddress, std::string>> totals;
    if (lastRow) {
        if (rows < 2) return;
        for (std::uint32_t c = c0; c <= c1; ++c) {
            const CellAddress at = makeAddress(r1, c);
            // Occupied positions are kept, except in a one-column block, where the only target is
            // replaced even if it holds a cell.
            if (cols > 1 && findCell(at)) continue;
            // The range stops one row above the total, so the formula never includes itself; rows
            // >= 2 keeps r1 - 1 from falling below r0.
            totals.emplace_back(at, totalFormula(kind, makeAddress(r0, c), makeAddress(r1 - 1, c)));
        }
    } else {
        if (cols < 2) return;
        for (std::uint32_t r = r0; r <= r1; ++r) {
            const CellAddress at = makeAddress(r, c1);
            if (rows > 1 && findCell(at)) continue;
            totals.emplace_back(at, totalFormula(kind, makeAddress(r, c0), makeAddress(r, c1 - 1)));
        }
    }
    for (const auto& [at, text] : totals)
        if (ACell* cell = newCell(at)) cell->setFormula(text.c_str());
}

}  // namespace vorn
