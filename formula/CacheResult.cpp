/*
 * Computes an array from a cell range once and then hands out single elements. init registers the
 * result with the store, computes it while busy is set, and leaves either filled results or an
 * error; getResult checks error, then busy, before it touches the array. Both computations bring
 * stale formulas up to date as they walk, so computing can evaluate other cells.
 */
#include "formula/CacheResult.h"

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "formula/FormulaErrorCode.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vorn {

namespace {

// Brings a cell of the source up to date as a formula reading it would:
// a stale formula is evaluated; a cell under evaluation gives error 5.
// Returns the error met (0 for none).
int bringUpToDate(ACell& cell, Cells* store) {
    if (!cell.hasFormula() || cell.recalc() == kRecalcDone) return 0;
    if (cell.recalc() == kRecalcEvaluating) return kErrCircular;
    Value v;
    int err = 0;
    cell.getValue(v, err, store);
    v.free();
    // Only a circular reference is reported here. Other errors stay in the cell's value, where the
    // callers look for them if they matter.
    return err == kErrCircular ? err : 0;
}

}  // namespace

void CacheResult::init(Cells* cells, const CacheRequest& request) {
    store = cells;
    key = request;
    // Negative counts become 0, since cast to size_t they would ask for an enormous array.
    const int rows = request.rows > 0 ? request.rows : 0;
    const int columns = request.columns > 0 ? request.columns : 0;
    results.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0.0);
    error = 0;
    lowerBound = request.lowerBound;
    upperBound = request.upperBound;
    // Registering comes before computing, so a formula evaluated during the walk that asks for the
    // same key meets this busy result and gets error 5 instead of starting the computation again.
    cells->addResult(this);
    busy = 1;
    if (request.functionCode == kHistogramOpcode)
        computeHistogram();
    else if (request.functionCode == 158)
        placeNumbers();
    else
        results.assign(results.size(), 1.0);
    busy = 0;
}

void CacheResult::free() {
    results.clear();
    results.shrink_to_fit();
}

void CacheResult::computeHistogram() {
    const int bins = key.rows;
    if (bins <= 0 || results.empty()) return;
    double lo = lowerBound;
    double hi = upperBound;
    // Equal bounds, such as the two zeros of a formula that gives none, mean that the smallest and
    // largest number of the range are used.
    const bool findBounds = lo == hi;
    bool seen = false;
    // Every formula of the range is brought up to date first, with or
    // without bounds; without them the errors of the range stop the count.
    CellWalk walk;
    store->walkRange(key.firstStart, key.firstEnd, 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        if (const int err = bringUpToDate(*cell, store)) {
            error = err;
            return;
        }
        const Value v = cell->value();
        // With given bounds this pass only refreshes formulas; error values in cells are passed
        // over.
        if (!findBounds) continue;
        if (v.type == kValueError && v.error != 0) {
            error = v.error;
            return;
        }
        if (v.type != kValueNumber) continue;
        if (!seen) {
            lo = hi = v.number;
            seen = true;
        } else if (v.number < lo) {
            lo = v.number;
        } else if (v.number > hi) {
            hi = v.number;
        }
    }
    // A range without numbers leaves all counts at 0.
    if (findBounds && !seen) return;
    if (lo > hi) std::swap(lo, hi);
    lowerBound = lo;
    upperBound = hi;
    const double width = (hi - lo) / bins;
    double* counts = results.data();
    const std::size_t last = static_cast<std::size_t>(bins) - 1;
    // The second walk starts after every formula has been refreshed, so the bounds and the counts
    // rest on the same values.
    store->walkRange(key.firstStart, key.firstEnd, 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        if (cell->value().type != kValueNumber) continue;
        const double v = cell->value().number;
        // Written as a negated test so that a NaN is skipped too.
        if (!(v >= lo && v <= hi)) continue;
        // With bounds 0 and 10 and 5 bins the width is 2: 7 gives 3.5 and goes into bin 3, while
        // 10 gives 5, which is no bin, and goes into bin 4.
        const double place = (v - lo) / width;
        // A width of 0 gives no finite place; such numbers and the upper
        // bound itself go into the last bin.
        const std::size_t index =
            place >= 0.0 && place < static_cast<double>(bins) ? static_cast<std::size_t>(place) : last;
        counts[index] += 1.0;
    }
}

void CacheResult::placeNumbers() {
    // The corners may come in either order, so the smaller row and column are the origin.
    const std::uint32_t top = std::min(rowOfAddress(key.firstStart), rowOfAddress(key.firstEnd));
    const std::uint32_t left = std::min(colOfAddress(key.firstStart), colOfAddress(key.firstEnd));
    CellWalk walk;
    store->walkRange(key.firstStart, key.firstEnd, 0, walk);
    for (ACell* cell = walk.current(); cell; cell = walk.next()) {
        if (const int err = bringUpToDate(*cell, store)) {
            error = err;
            return;
        }
        if (cell->value().type == kValueError && cell->value().error != 0) {
            error = cell->value().error;
            return;
        }
        if (cell->value().type != kValueNumber) continue;
        const std::uint32_t r = rowOfAddress(cell->address) - top;
        const std::uint32_t c = colOfAddress(cell->address) - left;
        // Cells beyond the requested size are dropped, and places without a number keep 0. In a
        // 3-column array, a number two rows down and one column right of the origin lands at index
        // 2 * 3 + 1 = 7.
        if (r < static_cast<std::uint32_t>(key.rows) && c < static_cast<std::uint32_t>(key.columns))
            results[static_cast<std::size_t>(r) * static_cast<std::size_t>(key.columns) + c] = cell->value().number;
    }
}

void CacheResult::getResult(int row, int column, double& value, int& err) const {
    if (error) {
        value = 0.0;
        err = error;
        return;
    }
    if (busy) {
        value = 0.0;
        err = kErrCircular;
        return;
    }
    const int rows = key.rows;
    const int columns = key.columns;
    auto element = [&](int r, int c) {
        value = results[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
        err = 0;
    };
    if (row >= 0 && row < rows && column >= 0 && column < columns) return element(row, column);
    // A one-column result also answers where row and column are equal, so (2, 2) reads element 2;
    // the next line serves a block laid along a row, where (0, 3) reads element 3.
    if (columns == 1 && row >= 0 && row < rows && column == row) return element(row, 0);
    if (columns == 1 && row == 0 && column >= 0 && column < rows) return element(column, 0);
    err = kErrGeneral;
}

}  // namespace vorn
