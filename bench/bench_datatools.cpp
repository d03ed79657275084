// Running extracts and what-if scenarios on a workbook: an extract of about
// one record in ten of 100,000 records of 5 columns, a one-input table of
// 1,000 values by 10 formulas, and a two-input table of 100 by 100. Each run
// checks a cell that only the right result holds.

#include "datatools/AScenario.h"
#include "datatools/CellsDoExtract.h"
#include "datatools/VExtract.h"
#include "datatools/WorkbookMgrDoesExtracts.h"
#include "datatools/WorkbookMgrWorkbookScenarios.h"
#include "engine/ACell.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "workbook/WorkbookMgr.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace vorn {

namespace {

// Each benchmark builds its own workbook, registers an extract or a scenario by name, and then
// runs it over and over on the same sheet. Inputs and expected results are simple arithmetic on
// row and column numbers, so a few cells are enough to tell a right run from a wrong one. The
// checks are inside the timed loops, and a failed one ends the run.
CellAddress cell(int row, int col) { return makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)); }

// A missing cell or one without a number gives -1, which none of the checks expects, so it fails
// them.
double numberAt(Sheet& sheet, int row, int col) {
    const ACell* found = sheet.cells.findCell(cell(row, col));
    return found && found->value().type == kValueNumber ? found->value().number : -1.0;
}

void enter(Sheet& sheet, int row, int col, const std::string& text) {
    sheet.setCellString(text.c_str(), cell(row, col), 0, nullptr, nullptr, 0, 0);
}

constexpr int kRecords = 100000;

void BM_ExtractOneInTenOfHundredThousandRecords(benchmark::State& state) {
    auto book = WorkbookMgr::initNew("Bench");
    Sheet& sheet = *book->theSheet();
    for (int c = 0; c < 5; ++c) enter(sheet, 0, c, "F" + std::to_string(c));
    for (int r = 1; r <= kRecords; ++r) {
        sheet.cells.setCellToNumber(cell(r, 0), r);
        // The second field cycles through 0 to 9, so the criterion 3 matches records 3, 13 and so
        // on up to 99993, one in ten.
        sheet.cells.setCellToNumber(cell(r, 1), r % 10);
        for (int c = 2; c < 5; ++c) sheet.cells.setCellToNumber(cell(r, c), r * 0.5 + c);
    }
    enter(sheet, 0, 6, "F1");
    enter(sheet, 1, 6, "3");
    // The headings take row 1, so the last record stands in row 100001. The output range has room
    // for twice the 10,000 matches.
    addExtractNamed(*book, "x", "A1:E" + std::to_string(kRecords + 1), "G1:G2", "I1:M20000", 1);
    VExtract* extract = findExtract(*book, "x");
    const int matches = kRecords / 10;
    for (auto _ : state) {
        // The last match, 3 + 10 * 9999 = 99993, must stand in row index 9999, and the cell below
        // it must be empty, so the output has neither a heading nor a surplus record.
        if (doExtract(sheet.cells, extract) != 1 || numberAt(sheet, matches - 1, 8) != 3 + 10.0 * (matches - 1) ||
            sheet.cells.findCell(cell(matches, 8))) {
            state.SkipWithError("wrong records extracted");
            break;
        }
    }
}
BENCHMARK(BM_ExtractOneInTenOfHundredThousandRecords)->Unit(benchmark::kMillisecond);

void BM_OneInputTableOfThousandValuesByTenFormulas(benchmark::State& state) {
    auto book = WorkbookMgr::initNew("Bench");
    Sheet& sheet = *book->theSheet();
    enter(sheet, 0, 1, "5");
    // The formulas head columns E to N, and the values to try go down column D from its second
    // row.
    for (int j = 1; j <= 10; ++j) enter(sheet, 0, 3 + j, "=B1*" + std::to_string(j));
    for (int r = 1; r <= 1000; ++r) sheet.cells.setCellToNumber(cell(r, 3), r);
    AScenario s;
    s.theSheet = &sheet;
    s.setName("t");
    s.setInput1("B1");
    s.setInput2("");
    s.setTable("D1:N1001");
    addScenario(*book, s);
    for (auto _ : state) {
        runScenario(*book, "t");
        // The last corner is 1000 * 10 and E501 is 500 * 1. B1 must hold its 5 again, so a run has
        // to leave the input cell as it was.
        if (numberAt(sheet, 1000, 13) != 10000 || numberAt(sheet, 500, 4) != 500 || numberAt(sheet, 0, 1) != 5) {
            state.SkipWithError("wrong table");
            break;
        }
    }
}
BENCHMARK(BM_OneInputTableOfThousandValuesByTenFormulas)->Unit(benchmark::kMillisecond);

void BM_TwoInputTableOfHundredByHundred(benchmark::State& state) {
    auto book = WorkbookMgr::initNew("Bench");
    Sheet& sheet = *book->theSheet();
    enter(sheet, 0, 1, "1");
    enter(sheet, 1, 1, "1");
    // With two inputs the single formula sits in the corner of the table, with one set of values
    // below it and the other to its right.
    enter(sheet, 0, 3, "=B1*B2+1");
    for (int k = 1; k <= 100; ++k) {
        sheet.cells.setCellToNumber(cell(k, 3), k);
        sheet.cells.setCellToNumber(cell(0, 3 + k), k);
    }
    std::string table;
    // The range takes in the corner, the heading row and the heading column as well as the 100 by
    // 100 results.
    rangeToStr(cell(0, 3), cell(100, 103), table);
    AScenario s;
    s.theSheet = &sheet;
    s.setName("t");
    s.setInput1("B1");
    s.setInput2("B2");
    s.setTable(table);
    addScenario(*book, s);
    for (auto _ : state) {
        runScenario(*book, "t");
        // The far corner is 100 * 100 + 1 = 10001, and row 7, column 5 is 7 * 2 + 1 = 15.
        if (numberAt(sheet, 100, 103) != 10001 || numberAt(sheet, 7, 5) != 15) {
            state.SkipWithError("wrong table");
            break;
        }
    }
}
BENCHMARK(BM_TwoInputTableOfHundredByHundred)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
