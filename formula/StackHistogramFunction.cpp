// HISTOGRAM: the counts of a range's numbers in equal bins, one bin per cell
// of a block that holds the same formula. The block's cells share one
// computation through the result cache of the data range's store.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/Rounding.h"
#include "formula/CacheResult.h"
#include "formula/Stack.h"

#include <memory>

namespace vorn {

namespace {

// More bins than this would ask for an array out of all proportion to any
// block of cells that could show it.
constexpr double kMaxBins = 1048576.0;

}  // namespace

void Stack::doHistFunc(ACell* cell, int count) {
    NumberOperand lower, upper;
    if (count == 5) {
        OperandValue v;
        pop(v);
        upper.fetch(v);
        pop(v);
        lower.fetch(v);
    }
    OperandValue data, binsOperand, anchor;
    pop(data);
    pop(binsOperand);
    pop(anchor);
    NumberOperand bins;
    bins.fetch(binsOperand);
    if (bins.err) return pushError(bins.err);
    if (lower.err) return pushError(lower.err);
    if (upper.err) return pushError(upper.err);
    const double binCount = vornrint(bins.number);
    if (!(binCount > 0.0) || binCount > kMaxBins) return pushError(kErrDivideByZero);

    CellAddress anchorFirst, anchorSecond, first, second;
    Cells* anchorCells = nullptr;
    Cells* cells = nullptr;
    if (!anchor.isAnAddress(anchorFirst, anchorSecond, anchorCells) || data.type != kValueRange)
        return pushError(kErrGeneral);
    data.getRange(first, second, cells);
    if (!cells || !cell) return pushError(kErrGeneral);

    CacheRequest request;
    request.firstStart = first;
    request.firstEnd = second;
    request.functionCode = kHistogramOpcode;
    request.rows = static_cast<int>(binCount);
    request.columns = 1;
    request.lowerBound = lower.number;
    request.upperBound = upper.number;
    CacheResult* result = cells->resultCache(request);
    if (!result) {
        auto made = std::make_unique<CacheResult>();
        made->init(cells, request);
        result = made.release();
    }
    const int row = static_cast<int>(rowOfAddress(cell->address)) - static_cast<int>(rowOfAddress(anchorFirst));
    const int column = static_cast<int>(colOfAddress(cell->address)) - static_cast<int>(colOfAddress(anchorFirst));
    double value = 0.0;
    int err = 0;
    result->getResult(row, column, value, err);
    if (err) return pushError(err);
    pushNumber(value);
}

}  // namespace vorn
