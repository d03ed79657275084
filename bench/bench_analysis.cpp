// The analysis engine: DSUM over 100,000 records with a criteria range of
// two rows, one HISTOGRAM of 1,000,000 numbers shown in 100 cells (one
// computation per recalculation pass), inverting a 200 x 200 matrix, and a
// regression on 100,000 rows of 5 variables written into cells. Each checks
// its result, so a fast wrong answer fails.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "formula/MatrixMath.h"

namespace vorn {

namespace {

CellAddress cellAt(int row, int column) {
    return makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(column));
}

// Opposite corners of the whole coordinate range, so a recalculation between them covers every
// cell.
const CellAddress kFirst = makeAddress(0, 0);
const CellAddress kLast = makeAddress(maxCoord, maxCoord);

void dsumWithTwoCriteriaRows(benchmark::State& state) {
    constexpr int kRecords = 100000;
    Cells cells;
    cells.init();
    const char* const names[] = {"Jim", "Ann", "Joe", "Bob"};
    cells.setCellString(cellAt(0, 0), "Name", 0, nullptr, nullptr, 0);
    cells.setCellString(cellAt(0, 1), "Qty", 0, nullptr, nullptr, 0);
    // Row 0 holds the headings, so records start at row 1: r = 1 is Ann with 1, r = 2 Joe with 2,
    // r = 3 Bob with 3, r = 4 Jim with 4.
    for (int r = 1; r <= kRecords; ++r) {
        cells.setCellString(cellAt(r, 0), names[r % 4], 0, nullptr, nullptr, 0);
        cells.setCellToNumber(cellAt(r, 1), r % 10);
    }
    // The criteria sit in E1:E3, clear of the records. A record matching either row counts: "J*"
    // takes Jim and Joe, "Ann" takes Ann, and Bob is left out.
    cells.setCellString(cellAt(0, 4), "Name", 0, nullptr, nullptr, 0);
    cells.setCellString(cellAt(1, 4), "J*", 0, nullptr, nullptr, 0);
    cells.setCellString(cellAt(2, 4), "Ann", 0, nullptr, nullptr, 0);
    ACell* cell = cells.newCell(cellAt(0, 6));
    // The range ends at kRecords + 1 because it includes the heading row. Field 1 is Qty, the
    // second column, as fields count from 0.
    cell->setFormula(("=DSUM(A1:B" + std::to_string(kRecords + 1) + ",1,E1:E3)").c_str());
    for (auto _ : state) {
        cell->setRecalc(kRecalcStale);
        cell->executeRpn(&cells, 1);
    }
    // Records r with r % 4 in {0, 1, 2} are selected.
    double want = 0.0;
    // All terms are whole numbers, so the sum is exact in a double and can be compared with !=.
    // Each 20 records give 90 less Bob's 3 + 7 + 1 + 5 + 9 = 25, so 5,000 such groups give
    // 325,000.
    for (int r = 1; r <= kRecords; ++r)
        if (r % 4 != 3) want += r % 10;
    if (cell->value().type != kValueNumber || cell->value().number != want) state.SkipWithError("wrong DSUM");
    state.SetItemsProcessed(state.iterations() * kRecords);
    cells.free();
}
BENCHMARK(dsumWithTwoCriteriaRows)->Unit(benchmark::kMillisecond);

void histogramShownInAHundredCells(benchmark::State& state) {
    constexpr int kNumbers = 1000000;
    constexpr int kBins = 100;
    Cells cells;
    cells.init();
    // 7919 shares no factor with 1000, so each run of 1000 rows holds 0 to 999 once in scrambled
    // order: 0, 919, 838 and so on.
    for (int r = 0; r < kNumbers; ++r) cells.setCellToNumber(cellAt(r, 0), static_cast<double>((r % 1000) * 7919 % 1000));
    // Absolute references keep the text identical in D1:D100, and $D$1 names the first of those
    // cells.
    const std::string formula = "=HISTOGRAM($D$1," + std::to_string(kBins) + ",$A$1:$A$" + std::to_string(kNumbers) + ")";
    for (int r = 0; r < kBins; ++r) cells.newCell(cellAt(r, 3))->setFormula(formula.c_str());
    for (auto _ : state) cells.recalcRange(kFirst, kLast, 1);
    double total = 0.0;
    for (int r = 0; r < kBins; ++r) total += cells.findCell(cellAt(r, 3))->value().number;
    // The bins must account for all the numbers, and a single cached result shows that the 100
    // cells shared one computation.
    if (total != kNumbers || cells.resultCacheCount() != 1) state.SkipWithError("wrong histogram");
    state.SetItemsProcessed(state.iterations() * kNumbers);
    cells.free();
}
BENCHMARK(histogramShownInAHundredCells)->Unit(benchmark::kMillisecond);

void invertA200By200Matrix(benchmark::State& state) {
    constexpr int n = 200;
    MatrixMath source, work;
    source.init(n, n);
    work.init(n, n);
    // The diagonal is 200 and the 199 other entries of a row are at most 1 in size, so the
    // diagonal outweighs them and the matrix is always invertible.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) source.set(r == c ? n : std::sin(r * 31.0 + c), r, c);
    for (auto _ : state) {
        // The inverse replaces the contents of work, so each pass starts from a new copy, which is
        // timed too; source stays intact for the check below.
        source.copyTo(work);
        if (work.invert() != kMatrixOk) state.SkipWithError("singular");
    }
    // Row 7 of the matrix times column 7 of its inverse is 1.
    double product = 0.0;
    for (int k = 0; k < n; ++k) product += source.at(7, k) * work.at(k, 7);
    if (std::fabs(product - 1.0) > 1e-9) state.SkipWithError("wrong inverse");
    source.free();
    work.free();
}
BENCHMARK(invertA200By200Matrix)->Unit(benchmark::kMillisecond);

void regressionOnAHundredThousandRows(benchmark::State& state) {
    constexpr int kRows = 100000;
    constexpr int kVariables = 5;
    // The intercept comes first, then one factor per variable. y is built from them without noise,
    // so the fit must give them back.
    const double coefficients[kVariables + 1] = {3.0, 1.5, -2.0, 0.25, 4.0, -1.0};
    Cells cells;
    cells.init();
    for (int r = 0; r < kRows; ++r) {
        double y = coefficients[0];
        for (int v = 0; v < kVariables; ++v) {
            // Each variable has its own frequency, from 1.3 to 5.3, so that no column is a
            // multiple of another.
            const double x = std::sin(r * (v + 1.3)) * 10.0;
            cells.setCellToNumber(cellAt(r, v), x);
            y += coefficients[v + 1] * x;
        }
        cells.setCellToNumber(cellAt(r, kVariables), y);
    }
    for (auto _ : state) {
        // The variables are in A:E, y is in F, and the six coefficients go to G1:G6, intercept
        // first.
        if (cells.doRegression(cellAt(0, 0), cellAt(kRows - 1, kVariables - 1), cellAt(0, kVariables),
                               cellAt(kRows - 1, kVariables), cellAt(0, kVariables + 1),
                               cellAt(kVariables, kVariables + 1)) != 0)
            state.SkipWithError("regression failed");
    }
    for (int i = 0; i <= kVariables; ++i)
        if (std::fabs(cells.findCell(cellAt(i, kVariables + 1))->value().number - coefficients[i]) > 1e-6)
            state.SkipWithError("wrong coefficients");
    state.SetItemsProcessed(state.iterations() * kRows);
    cells.free();
}
BENCHMARK(regressionOnAHundredThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
