// Smart fill: a range rebuilt in one keep/drop cycle, its cells continuing
// the series the source starts.
#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/NextManager.h"
#include "engine/ReferenceText.h"
#include "engine/SmartFillSteps.h"

#include <algorithm>
#include <charconv>

namespace vorn {

// Fills a range with formulas that continue a source cell: a source holding a formula gives each
// cell the same =SAME reference to it, anything else gives a chain of =NEXT formulas, each naming
// a neighbouring cell. The step of a chain is settled first, so a cancelled choice ends the fill
// before any cell changes. The range is then marked to be dropped, each cell written is marked to
// be kept, and a last pass removes the cells still unmarked. Steps passed in by the caller
// remember the answers between calls.
std::string smartFillIncrementText(double increment) {
    char buffer[400];
    auto fixed = std::to_chars(buffer, buffer + sizeof buffer, increment, std::chars_format::fixed, 6);
    if (fixed.ec == std::errc()) {
        double back = 0.0;
        const auto read = std::from_chars(buffer, fixed.ptr, back);
        // Six decimals serve only if they read back as the same double: 0.5 gives 0.500000, but
        // 0.0000001 would give 0.000000 and so takes the shortest form.
        if (read.ec == std::errc() && back == increment) return std::string(buffer, fixed.ptr);
    }
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, increment);
    return std::string(buffer, shortest.ptr);
}

// False means cancelled. Types other than date and number need no answer and keep op 0 with
// increment 1.0.
bool smartFillStepFor(int type, SmartFillSteps& steps, int& op, double& increment) {
    op = 0;
    increment = 1.0;
    if (type != kValueDate && type != kValueNumber) return true;
    SmartFillStep& step = type == kValueDate ? steps.date : steps.number;
    if (!step.asked) {
        if (type == kValueDate) currentSeqGen().getDateInfo(step.op, step.increment);
        else currentSeqGen().getNumInfo(step.op, step.increment);
        // A cancelled answer is remembered too: a later call with the same steps returns false
        // without asking again.
        step.asked = true;
    }
    op = step.op;
    increment = step.increment;
    return op != kNextCancelled;
}

bool Cells::fillSmartToRange(CellAddress source, CellAddress start, CellAddress end, SmartFillSteps* steps) {
    if (start.isNone() || end.isNone()) return true;
    start = plainAddress(start);
    end = plainAddress(end);
    sortRange(start, end);
    // The loops below visit coordinates, not just existing cells, so the end is limited before
    // they run.
    const std::uint32_t lastRow = sheetDefaults_.lastRowWithin(rowOfAddress(end));
    const std::uint32_t lastCol = sheetDefaults_.lastColumnWithin(colOfAddress(end));
    if (rowOfAddress(start) > lastRow || colOfAddress(start) > lastCol) return true;
    end = makeAddress(lastRow, lastCol);
    source = source.isNone() ? source : plainAddress(source);

    const ACell* from = source.isNone() ? nullptr : findCell(source);
    const bool isFormula = from && from->hasFormula();
    const int type = from ? from->getValueType() : -1;
    const int templateFormat = from ? from->format : 0;
    int op = 0;
    double increment = 1.0;
    SmartFillSteps ownSteps;
    if (!isFormula && !smartFillStepFor(type, steps ? *steps : ownSteps, op, increment)) return false;

    // The keep/drop cycle of the range alone: only its cells are marked, and
    // only its rows are compressed, so a fill costs what its range holds.
    setRangeToDump(start, end);
    // A source inside the range has just lost its mark and would be freed at the end with the
    // rest.
    if (ACell* kept = from ? findCell(source) : nullptr) kept->theFlags.setKeep(1);

    std::string sameText;
    if (isFormula) {
        std::string at;
        adToStr(makeAddress(rowOfAddress(source) | kAbsoluteBit, colOfAddress(source) | kAbsoluteBit), at);
        sameText = "=SAME(" + at + ")";
    }
    const std::string stepText = ", " + std::to_string(op) + ", " + smartFillIncrementText(increment) + ")";
    const std::uint32_t firstRow = rowOfAddress(start);
    std::string predecessor;
    std::string text;
    for (std::uint32_t r = firstRow; r <= lastRow; ++r) {
        for (std::uint32_t c = colOfAddress(start); c <= lastCol; ++c) {
            const CellAddress at = makeAddress(r, c);
            if (at == source) continue;
            if (isFormula) {
                text = sameText;
            } else {
                // A1 has no predecessor, and r - 1 would wrap round. It stays unwritten, so an old
                // cell there is dropped below.
                if (r == 0 && c == 0) continue;
                // The first row continues from the left; in column A, where
                // there is no cell to the left, from the cell above.
                const CellAddress before =
                    r == firstRow && c > 0 ? makeAddress(r, c - 1) : makeAddress(r - 1, c);
                // For B2:C3, B2 continues A2 and C2 continues B2, while B3 and C3 continue B2 and
                // C2.
                adToStr(before, predecessor);
                text = type == kValueString ? "=NEXT(" + predecessor + ",0,1.0)" : "=NEXT(" + predecessor + stepText;
            }
            // Written straight into the store's cell: an old one of the
            // range starts again empty, so nothing of it survives.
            const bool existed = findCell(at) != nullptr;
            ACell* cell = newCell(at);
            if (!cell) continue;
            if (existed) {
                cell->free();
                cell->init(at);
                cell->setOwners(this, workbook_);
            }
            cell->format = templateFormat;
            cell->setFormula(text.c_str());
            cell->theFlags.setKeep(1);
            cell->setDisplayString(cell->getFormat().displayFormat);
        }
    }
    compressDumpedIn(start, end);
    return true;
}

// Closes the gaps within each row without changing the order of its cells, so no sort is needed.
// Cells outside the columns stay whatever their mark says.
void Cells::compressDumpedIn(CellAddress start, CellAddress end) {
    const std::uint32_t c0 = colOfAddress(start), c1 = colOfAddress(end);
    for (std::size_t r = firstRowIndexFrom(rowOfAddress(start));
         r < rows_.size() && static_cast<std::uint32_t>(rows_[r].row) <= rowOfAddress(end); ++r) {
        auto& cells = rows_[r].cells;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::uint32_t column = colOfAddress(cells[i].address);
            if (column < c0 || column > c1 || cells[i].theFlags.keep()) {
                if (kept != i) cells[kept] = cells[i];
                ++kept;
                continue;
            }
            formulas_.remove(cells[i].address);
            cells[i].free();
        }
        if (kept == cells.size()) continue;
        // Read before the resize and put back after it, so that dropping cells leaves the row's
        // recorded capacity as it was.
        const int recorded = recordedCapacity(rows_[r]);
        cells.resize(kept);
        setRecordedCapacity(rows_[r], recorded);
        ++stamp_;
    }
    noteStructureChanged();
}

}  // namespace vorn
