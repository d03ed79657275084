// The aggregates over one column and the lookups give what the plain walk
// and scan give, to the bit, whatever the column holds and however it
// changes: the column blocks and lookup indexes must follow every creation,
// deletion and change of a cell, and every evaluation.
//
// The walk serves as the reference through a range one column wider over
// an empty column: it visits the same cells in the same order, but a range
// over two columns is never read from a block.

#include "tests/workbook/WorkbookTestSupport.h"

#include "engine/ACell.h"
#include "engine/Sheet.h"
#include "formula/FormulaErrorCode.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vorn {

namespace {

// Columns: A data, B kept empty, D the formulas read from blocks, E the same
// formulas walked.
constexpr std::uint32_t kData = 0;
constexpr std::uint32_t kCached = 3;
constexpr std::uint32_t kWalked = 4;

const std::vector<std::string> kFunctions = {"SUM",   "@SUM", "COUNT", "@COUNT", "AVERAGE", "@AVG",
                                             "MIN",   "MAX",  "@MIN",  "@MAX",   "VAR",     "STDEV",
                                             "PROD",  "@PROD"};

std::string rowText(std::uint32_t row) { return std::to_string(row + 1); }

// What a cell reads as, for comparing two results bit for bit.
std::string readingOf(const ACell* cell) {
    if (!cell) return "missing";
    const Value& v = cell->value();
    switch (v.type) {
    case kValueNumber: return "n" + std::to_string(std::bit_cast<std::uint64_t>(v.number));
    case kValueDate: return "d" + std::to_string(std::bit_cast<std::uint64_t>(v.number));
    case kValueString: return std::string("s") + (v.string ? v.string : "");
    case kValueError: return "e" + std::to_string(v.error);
    default: return "t" + std::to_string(v.type);
    }
}

class RangeCachesTest : public ::testing::Test {
protected:
    RangeCachesTest() {
        book->addSheet();  // "Sheet 2"
    }

    Cells& store(int position) { return doc.sheetAt(position)->cells; }
    void enter(int position, std::uint32_t row, std::uint32_t column, const std::string& text) {
        store(position).setCellString(makeAddress(row, column), text.c_str(), 0, nullptr, nullptr, 0);
    }
    // A cell that exists without a value (only its format was set).
    void blank(int position, std::uint32_t row, std::uint32_t column) {
        store(position).deleteCell(makeAddress(row, column));
        store(position).setCellToBkgColor(makeAddress(row, column), 0x00ff00);
    }
    void date(int position, std::uint32_t row, std::uint32_t column, double serial) {
        Value v;
        v.setDate(serial);
        store(position).setCellToValue(makeAddress(row, column), &v);
        v.free();
    }
    void recalcAll() {
        // Data sheet first, so the other sheet also reads settled cells;
        // then the formulas' sheet, which may find the data stale again.
        doc.sheetAt(1)->doRecalc();
        doc.sheetAt(0)->doRecalc();
    }
    ACell* at(int position, std::uint32_t row, std::uint32_t column) {
        return store(position).findCell(makeAddress(row, column));
    }

    // Row r of columns D and E: the function over rows first..last of A
    // (on the sheet named by prefix, if any), read from a block and walked.
    void pair(std::uint32_t r, const std::string& function, const std::string& prefix, std::uint32_t first,
              std::uint32_t last) {
        const std::string a = prefix + "A" + rowText(first) + "..";
        enter(0, r, kCached, "=" + function + "(" + a + "A" + rowText(last) + ")");
        enter(0, r, kWalked, "=" + function + "(" + a + "B" + rowText(last) + ")");
    }
    // Every one of the first pairs agrees.
    void expectPairsAgree(std::uint32_t pairs, const std::string& when) {
        for (std::uint32_t r = 0; r < pairs; ++r) {
            ACell* cached = at(0, r, kCached);
            ASSERT_NE(cached, nullptr);
            EXPECT_EQ(readingOf(cached), readingOf(at(0, r, kWalked)))
                << when << ": " << cached->inputText();
        }
    }

    PinnedWorkbookWorld world;
    std::unique_ptr<WorkbookMgr> book = WorkbookMgr::initNew("UNTITLED-1");
    WorkbookDocument& doc = book->document();
};

TEST_F(RangeCachesTest, AggregatesOverOneColumnMatchTheWalk) {
    struct Case {
        const char* name;
        int sheet;  // where the data lie
        std::uint32_t rows;
        // The kind of cell at a row.
        std::string (*content)(std::uint32_t row);
    };
    const std::vector<Case> cases = {
        {"numbers only, long enough for running figures", 0, 3000,
         [](std::uint32_t r) { return std::to_string((r * 7919 % 1000) / 7.0 - 60.0); }},
        {"texts, dates' neighbours, errors and gaps", 0, 700,
         [](std::uint32_t r) -> std::string {
             switch (r % 9) {
             case 0: return "abc";
             case 1: return r % 2 ? "-0" : "0";
             case 2: return "";  // no cell
             case 3: return r > 600 ? "=1/0" : "2.5";
             default: return std::to_string(r) + ".125";
             }
         }},
        {"formulas still stale when read, reading later rows", 0, 500,
         [](std::uint32_t r) -> std::string {
             if (r % 5 == 0 && r + 3 < 500) return "=A" + rowText(r + 3) + "*2";
             return std::to_string(r % 17) + ".5";
         }},
        {"on another sheet", 1, 800,
         [](std::uint32_t r) -> std::string { return r % 11 == 0 ? "x" : std::to_string(r * 1.1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint32_t r = 0; r < c.rows; ++r) {
            const std::string text = c.content(r);
            if (!text.empty()) enter(c.sheet, r, kData, text);
        }
        const std::string prefix = c.sheet == 0 ? "" : "\"Sheet 2\"!";
        std::uint32_t pairs = 0;
        // Growing ranges from the top, one further down, a short one, and a
        // range far past the last cell (a whole column).
        for (const std::string& f : kFunctions) {
            for (std::uint32_t last : {c.rows / 3, c.rows / 2, c.rows - 1}) pair(pairs++, f, prefix, 0, last);
            pair(pairs++, f, prefix, c.rows / 4, c.rows - 1);
            pair(pairs++, f, prefix, 5, 12);
            pair(pairs++, f, prefix, 0, 999999);
        }
        recalcAll();
        expectPairsAgree(pairs, "after recalculation");
        recalcAll();
        expectPairsAgree(pairs, "recalculated again");
        // Edits inside the ranges: a number changed, a cell deleted, a cell
        // created in a gap, a text, an error, a blank cell, a date, and a
        // formula that must be evaluated first.
        enter(c.sheet, 1, kData, "1e300");
        store(c.sheet).deleteCell(makeAddress(4, kData));
        enter(c.sheet, 2, kData, "-7.75");
        enter(c.sheet, c.rows / 2 - 1, kData, "text");
        enter(c.sheet, c.rows / 3 - 2, kData, "=SQRT(-1)");
        blank(c.sheet, 6, kData);
        date(c.sheet, 7, kData, 36000.5);
        enter(c.sheet, c.rows - 2, kData, "=A" + rowText(c.rows - 1) + "+0.3");
        recalcAll();
        expectPairsAgree(pairs, "after edits");
        for (std::uint32_t r = 0; r < c.rows; ++r) store(c.sheet).deleteCell(makeAddress(r, kData));
        recalcAll();
        expectPairsAgree(pairs, "column emptied");
        for (std::uint32_t r = 0; r < pairs; ++r) {
            store(0).deleteCell(makeAddress(r, kCached));
            store(0).deleteCell(makeAddress(r, kWalked));
        }
    }
}

TEST_F(RangeCachesTest, SeveralRangesKeepTheWalksOrderOfSummation) {
    // 0.1 + 1e16 - 1e16 is not 1e16 - 1e16 + 0.1: running figures of the
    // second range must not serve once the first left a sum.
    for (std::uint32_t r = 0; r < 600; ++r) enter(0, r, kData, r % 3 == 0 ? "1e16" : (r % 3 == 1 ? "0.1" : "-1e16"));
    enter(0, 0, kCached, "=SUM(A1..A300,A301..A600)");
    enter(0, 0, kWalked, "=SUM(A1..B300,A301..B600)");
    enter(0, 1, kCached, "=SUM(A301..A600,5)+AVERAGE(A1..A599,A2..A600)");
    enter(0, 1, kWalked, "=SUM(A301..B600,5)+AVERAGE(A1..B599,A2..B600)");
    enter(0, 2, kCached, "=MIN(A1..A600,-2e16)+MAX(0.5,A1..A600)+COUNT(A1..A600,A1..A600)");
    enter(0, 2, kWalked, "=MIN(A1..B600,-2e16)+MAX(0.5,A1..B600)+COUNT(A1..B600,A1..B600)");
    enter(0, 3, kCached, "=SUM(1/0,A1..A600)");
    enter(0, 3, kWalked, "=SUM(1/0,A1..B600)");
    recalcAll();
    recalcAll();
    expectPairsAgree(4, "mixed arguments");
    EXPECT_EQ(at(0, 3, kCached)->value().error, kErrDivideByZero);

    // Products and spreads near 1 on another sheet, after other arguments
    // (the last argument is taken first).
    for (std::uint32_t r = 0; r < 600; ++r) enter(1, r, kData, std::to_string(1.0 + (int(r % 7) - 3) * 1.1e-3));
    const std::vector<std::string> calls = {"PROD(#,0.5,2)", "PROD(#,3)", "STDEV(#,3)", "VAR(#)",
                                            "@AVG(#,#)",     "MAX(#,#)",  "SUM(#,0)"};
    for (std::uint32_t i = 0; i < calls.size(); ++i) {
        std::string cached = calls[i], walked = calls[i];
        for (std::size_t p; (p = cached.find('#')) != std::string::npos;) cached.replace(p, 1, "\"Sheet 2\"!A1..A600");
        for (std::size_t p; (p = walked.find('#')) != std::string::npos;) walked.replace(p, 1, "\"Sheet 2\"!A1..B600");
        enter(0, 10 + i, kCached, "=" + cached);
        enter(0, 10 + i, kWalked, "=" + walked);
    }
    recalcAll();
    recalcAll();
    for (std::uint32_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(readingOf(at(0, 10 + i, kCached)), readingOf(at(0, 10 + i, kWalked))) << calls[i];
}

TEST_F(RangeCachesTest, CircularReadInsideTheRangeIsStillCircular) {
    for (std::uint32_t r = 0; r < 100; ++r) enter(0, r, kData, std::to_string(r));
    enter(0, 50, kData, "=SUM(A1..A100)");
    enter(0, 51, kData, "=SUM(A1..B100)");
    recalcAll();
    recalcAll();
    EXPECT_EQ(readingOf(at(0, 50, kData)), readingOf(at(0, 51, kData)));
}

// The scan of the lookups, over the cells' values as they stand.
std::optional<std::uint32_t> scanned(Cells& cells, bool across, std::uint32_t line, std::uint32_t from,
                                     std::uint32_t to, const Value& key) {
    std::optional<std::uint32_t> candidate;
    for (std::uint32_t i = from; i <= to; ++i) {
        const ACell* cell = cells.findCell(across ? makeAddress(line, i) : makeAddress(i, line));
        if (!cell) continue;
        const Value& v = cell->value();
        if (key.type == kValueNumber) {
            if (v.type != kValueNumber || v.number < key.number) candidate = i;
            else if (v.number == key.number) return i;
        } else if (v.type != kValueString) {
            candidate = i;
        } else if (std::strcmp(v.string, key.string) == 0) {
            return i;
        }
    }
    return candidate;
}

TEST_F(RangeCachesTest, LookupsMatchTheScanOverRandomEdits) {
    // Sheet 2 holds a table down (A1..B300: keys, payload) and one across
    // (A401..KN402: keys, payload); sheet 1 looks keys up in both, each
    // twice, so that the second look-up is answered from the index.
    constexpr std::uint32_t kLines = 300;
    constexpr std::uint32_t kAcrossRow = 400;
    std::mt19937 random(18);
    const auto keyText = [](std::uint32_t pick) -> std::string {
        switch (pick % 8) {
        case 0: return "apple";
        case 1: return "Apple";
        case 2: return "pear";
        case 3: return "-0";
        case 4: return "=1/0";
        case 5: return "";  // a blank cell
        default: return std::to_string(pick % 40);
        }
    };
    const auto putKey = [&](bool across, std::uint32_t i) {
        const std::string text = keyText(static_cast<std::uint32_t>(random() % 1000));
        const std::uint32_t row = across ? kAcrossRow : i, column = across ? i : 0;
        if (random() % 10 == 0) store(1).deleteCell(makeAddress(row, column));
        else if (text.empty()) blank(1, row, column);
        else enter(1, row, column, text);
    };
    for (std::uint32_t i = 0; i < kLines; ++i) {
        putKey(false, i);
        putKey(true, i);
        enter(1, i, 1, std::to_string(i));
        enter(1, kAcrossRow + 1, i, std::to_string(i + 1000));
    }
    // Keys as formulas write them.
    const std::vector<std::string> keys = {"\"apple\"", "\"Apple\"", "\"pear\"", "\"nope\"", "\"\"", "0", "-0",
                                           "7",         "39",        "12.5",     "100",      "-5"};
    for (std::uint32_t r = 0; r < keys.size(); ++r)
        for (std::uint32_t c : {0u, 1u}) {
            enter(0, r, c, "=VLOOKUP(" + keys[r] + ",\"Sheet 2\"!A1..B300,1)");
            enter(0, r, c + 2, "=HLOOKUP(" + keys[r] + ",\"Sheet 2\"!A401..KN402,1)");
        }

    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        recalcAll();
        for (std::uint32_t r = 0; r < keys.size(); ++r) {
            Value key;
            if (keys[r].front() == '"')
                key.setStringWithCopy(keys[r].substr(1, keys[r].size() - 2).c_str());
            else
                key.setNumber(std::stod(keys[r]));
            for (const bool across : {false, true}) {
                const auto line = scanned(store(1), across, across ? kAcrossRow : 0, 0, kLines - 1, key);
                const std::string expected =
                    !line ? "e" + std::to_string(kErrGeneral)
                          : readingOf(across ? at(1, kAcrossRow + 1, *line) : at(1, *line, 1));
                for (std::uint32_t c : {0u, 1u}) {
                    ACell* result = at(0, r, (across ? 2u : 0u) + c);
                    EXPECT_EQ(readingOf(result), expected) << result->inputText();
                }
            }
            key.free();
        }
        if (HasFailure()) return;
        for (int e = 0; e < 3; ++e) putKey(random() % 2 != 0, static_cast<std::uint32_t>(random() % kLines));
        if (round % 25 == 24)
            enter(1, static_cast<std::uint32_t>(random() % kLines), 0,
                  "=A" + rowText(static_cast<std::uint32_t>(random() % kLines)) + "&\"\"");
    }
}

TEST_F(RangeCachesTest, AggregatesMatchTheWalkOverRandomEdits) {
    constexpr std::uint32_t kRows = 400;
    std::mt19937 random(1818);
    const auto content = [&](std::uint32_t row) -> std::string {
        switch (random() % 12) {
        case 0: return "word";
        case 1: return "=1/0";
        case 2: return "=A" + rowText(static_cast<std::uint32_t>(random() % kRows)) + "+1";
        case 3: return "-0";
        case 4: return "";
        default: return std::to_string(static_cast<int>(random() % 2000) - 1000) + "." + std::to_string(row % 97);
        }
    };
    const auto edit = [&](std::uint32_t row) {
        const std::string text = content(row);
        if (text.empty()) store(0).deleteCell(makeAddress(row, kData));
        else enter(0, row, kData, text);
    };
    for (std::uint32_t r = 0; r < kRows; ++r) edit(r);
    std::uint32_t pairs = 0;
    for (const char* f : {"SUM", "@AVG", "MIN", "@MAX", "COUNT", "STDEV"})
        for (std::uint32_t last : {20u, 150u, 300u, kRows - 1}) pair(pairs++, f, "", 0, last);
    pair(pairs++, "SUM", "", 100, kRows - 1);
    for (int round = 0; round < 200; ++round) {
        recalcAll();
        expectPairsAgree(pairs, "round " + std::to_string(round));
        if (HasFailure()) return;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) edit(static_cast<std::uint32_t>(random() % kRows));
    }
}

TEST_F(RangeCachesTest, OneCellEditedBetweenRecalculationsIsReadAgain) {
    // A column of constants where each round changes one cell's value in
    // place: the block reads that cell again and keeps the rest.
    constexpr std::uint32_t kRows = 1500;
    std::mt19937 random(7);
    const std::vector<std::string> contents = {"12.5", "-3", "word", "=1/0", "0", "1e200", "-0", "7.25"};
    for (std::uint32_t r = 0; r < kRows; ++r) enter(0, r, kData, std::to_string(r % 13) + ".5");
    std::uint32_t pairs = 0;
    for (const char* f : {"SUM", "@SUM", "AVERAGE", "MIN", "MAX", "@COUNT", "VAR", "PROD"}) {
        for (std::uint32_t last : {299u, 700u, kRows - 1}) pair(pairs++, f, "", 0, last);
        pair(pairs++, f, "", 640, kRows - 1);
    }
    for (int round = 0; round < 120; ++round) {
        recalcAll();
        expectPairsAgree(pairs, "round " + std::to_string(round));
        if (HasFailure()) return;
        const auto row = static_cast<std::uint32_t>(random() % kRows);
        const std::string& text = contents[random() % contents.size()];
        if (round % 10 == 9)
            date(0, row, kData, 40000.0 + round);
        else
            enter(0, row, kData, text);
    }
}

}  // namespace

}  // namespace vorn
