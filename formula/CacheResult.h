#pragma once
// An array computed once from a range and read by every cell of the block
// it is spread over, each cell taking its own element: the counts of
// HISTOGRAM, one bin per cell of a column. The store of the source range
// keeps each result in its cache (Cells::resultCache) until the next
// recalculation pass begins or the store is freed; a request finds a result
// made for exactly the same key, so the cells of one block share one
// computation.

#include "engine/CellAddress.h"

#include <vector>

namespace vorn {

class Cells;

inline constexpr int kHistogramOpcode = 157;

// What identifies a computation: every field must be equal for a cached
// result to serve a request. Functions without a second range give the
// no-cell address for both of its corners.
struct CacheRequest {
    CellAddress firstStart = CellAddress::none();
    CellAddress firstEnd = CellAddress::none();
    CellAddress secondStart = CellAddress::none();
    CellAddress secondEnd = CellAddress::none();
    int functionCode = 0;
    int rows = 0;
    int columns = 0;
    // HISTOGRAM's bounds as the formula gave them (both 0: none).
    double lowerBound = 0.0;
    double upperBound = 0.0;

    bool operator==(const CacheRequest&) const = default;
};

class CacheResult {
public:
    std::vector<double> results;  // rows x columns, row after row
    int error = 0;                // the formula error met while computing
    int busy = 0;                 // 1 while computing
    Cells* store = nullptr;
    CacheRequest key;
    // After computing, the histogram bounds actually used.
    double lowerBound = 0.0;
    double upperBound = 0.0;

    // Stores the key, zero-fills the array, registers with the store's
    // cache (Cells::addResult, which takes ownership), then computes by the
    // function code: the histogram for 157; for 158 the numbers of the
    // first range at their places; 1.0 everywhere for any other code.
    void init(Cells* cells, const CacheRequest& request);
    // The element for the cell at (row, column) from the block's anchor: a
    // computing error, error 5 while busy, the element, or error 11 (value
    // untouched) for a place outside the array. A one-column result also
    // reads along a row.
    void getResult(int row, int column, double& value, int& err) const;
    void free();

    bool matches(const CacheRequest& request) const { return key == request; }

private:
    void computeHistogram();
    void placeNumbers();
};

}  // namespace vorn
