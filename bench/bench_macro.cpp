// Running and compiling macros: a loop of a million statements (a counter
// variable, a test and a jump back), the compilation of a long macro, and
// macro commands: a loop colouring 10,000 one-cell ranges, a sort of
// 100,000 rows, a shell command, 1,000 named charts made and deleted and
// 100,000 chart settings read.

#include "charts/ChartServices.h"
#include "charts/GraphItems.h"
#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/FixedFontProvider.h"
#include "engine/Format.h"
#include "engine/Sheet.h"
#include "macro/MacroLanguage.h"
#include "macro/Script.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace vorn {

namespace {

// Three statements a turn: 333,334 turns are just over 1,000,000 statements.
constexpr int kTurns = 333334;

// Runs one macro that counts ?i up to kTurns. The variable's final value proves that every turn
// ran, since the macro ends only when the test fails at ?i = 333,334.
void millionStatementLoop(benchmark::State& state) {
    installMacro();
    FixedFontProvider fonts;
    // The provider is a local registered by address, so it must be unregistered before this
    // function returns, as the last line does.
    FontProvider::setCurrent(&fonts);
    Sheet sheet;
    sheet.init();
    {
        // The inner block destroys the script, which points at the sheet's cells, before the sheet
        // is freed.
        Script script;
        script.cells = &sheet.cells;
        AScript loop;
        loop.setName("Loop");
        // The if governs only the statement after it. While the test holds, the goto jumps back to
        // the label; once it fails, the macro runs off its end.
        loop.setText("?i := 0\n:top\n?i := ?i + 1\nif ?i < " + std::to_string(kTurns) + "\ngoto \"top\"");
        script.addScript(loop);
        for (auto _ : state) {
            ScriptError error;
            // The variable is read only after a successful run, because the || stops at a failed
            // one.
            if (!script.run("Loop", error) || script.getVar("?i")->number != kTurns) {
                state.SkipWithError("the loop did not count to its end");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * (1 + 3 * static_cast<std::int64_t>(kTurns)));
    }
    sheet.free();
    FontProvider::setCurrent(nullptr);
}
BENCHMARK(millionStatementLoop)->Unit(benchmark::kMillisecond);

constexpr int kLines = 10000;

void compileTenThousandLines(benchmark::State& state) {
    installMacro();
    // Blocks of ten lines: a while with a block of eight, an if and its body.
    std::string text;
    // The block number in the label keeps the 1,000 labels distinct, so each goto has exactly one
    // target.
    for (int i = 0; i < kLines / 10; ++i)
        text += "while ?n < 10\nbegin\n?n := ?n + 1\nA1 := ?n * 2\n$x := SUM(A1:B20)\n:l" + std::to_string(i) +
                "\ngoto \"l" + std::to_string(i) + "\"\nend\nif $x > 3\n?y := \"text\"\n";
    AScript macro;
    macro.setText(text);
    for (auto _ : state) {
        int offset = 0;
        // The same macro object is compiled again each turn, so the exact counts also show that
        // nothing piles up from the turn before. A block gives 8 statements and 1 label, hence
        // 8,000 and 1,000 in all.
        if (!macro.compile(offset, nullptr) || macro.statementCount() != 8 * (kLines / 10) ||
            macro.labelCount() != kLines / 10) {
            state.SkipWithError("the macro did not compile to its statements");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(compileTenThousandLines)->Unit(benchmark::kMillisecond);

// A sheet with a registry on it, for the benchmarks of macro commands.
struct MacroSheet {
    // The script points into the sheet beside it, so a copy of this struct would still refer to
    // the original's cells. Keep one instance alive at a time: the destructor sets the current
    // font provider to null, not to the one before it.
    FixedFontProvider fonts;
    Sheet sheet;
    Script script;
    MacroSheet() {
        installMacro();
        FontProvider::setCurrent(&fonts);
        sheet.init();
        script.cells = &sheet.cells;
    }
    ~MacroSheet() {
        sheet.free();
        FontProvider::setCurrent(nullptr);
    }
    void add(const char* name, const std::string& text) {
        AScript macro;
        macro.setName(name);
        macro.setText(text);
        script.addScript(macro);
    }
    // Prints the error code and offset, because the benchmarks themselves only report a general
    // message.
    bool run(const char* name) {
        ScriptError error;
        const bool ran = script.run(name, error);
        if (!ran) std::fprintf(stderr, "%s: error %d at %d\n", name, error.code, error.offset);
        return ran;
    }
    // Gives null where no cell exists, so callers test the result before using it.
    ACell* cell(int row, int col) {
        return sheet.cells.findCell(makeAddress(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)));
    }
};

constexpr int kColouredCells = 10000;

void colourTenThousandCellsInALoop(benchmark::State& state) {
    MacroSheet m;
    m.sheet.setMaxNumberOfRows(kColouredCells);
    // ?i is raised before it is used, so the addresses run from A1 to A10000. The colour stays a
    // variable, which lets one macro text serve both colours.
    m.add("Colour", "?i := 0\n:top\n?i := ?i + 1\nSETCOLOR(INDIRECT(\"A\" & FIXED(?i, 0)), ?c)\nif ?i < " +
                        std::to_string(kColouredCells) + "\ngoto \"top\"");
    double colour = 1;
    for (auto _ : state) {
        StackValue value;
        value.init();
        value.type = kValueNumber;
        value.number = colour;
        // Set before the run, since the macro reads ?c but never assigns it.
        m.script.setVar("?c", &value);
        bool right = m.run("Colour");
        // Samples the first, middle and last rows. The sheet starts without cells, so a null here
        // means the command did not reach that row.
        for (int row : {0, kColouredCells / 2, kColouredCells - 1}) {
            ACell* cell = m.cell(row, 0);
            right = right && cell && cell->getFormat().textColor == static_cast<ColorWord>(colour);
        }
        if (!right) {
            state.SkipWithError("the cells did not get the colour");
            break;
        }
        // The colour switches between 1 and 2, so a cell left over from the turn before fails the
        // check.
        colour = colour == 1 ? 2 : 1;
    }
}
BENCHMARK(colourTenThousandCellsInALoop)->Unit(benchmark::kMillisecond);

constexpr int kSortedRows = 100000;

void sortHundredThousandRowsByOneKey(benchmark::State& state) {
    MacroSheet m;
    // Sorting stops at the sheet's row count.
    m.sheet.setMaxNumberOfRows(kSortedRows);
    // A fixed seed gives the same keys on every run. The unsigned arithmetic wraps at 32 bits by
    // definition, and the remainder keeps keys between 0 and 999,999, where duplicates may occur.
    std::uint32_t seed = 12345;
    for (int row = 0; row < kSortedRows; ++row) {
        seed = seed * 1664525u + 1013904223u;
        m.sheet.cells.newCell(makeAddress(static_cast<std::uint32_t>(row), 0))->setNumber(seed % 1000000);
        m.sheet.cells.newCell(makeAddress(static_cast<std::uint32_t>(row), 1))->setNumber(row);
    }
    const std::string range = "A1:B" + std::to_string(kSortedRows);
    m.add("Up", "SORT(" + range + ", 0, SORTBYROW, 0, ASCENDINGSORT)");
    m.add("Down", "SORT(" + range + ", 0, SORTBYROW, 0, DESCENDINGSORT)");
    bool up = true;
    for (auto _ : state) {
        // Each turn reverses the last one's order, so every sort moves rows.
        bool right = m.run(up ? "Up" : "Down");
        // The starting bounds lie outside the key range, -1 below it and 2,000,000 above it, so
        // the first sampled key passes in either direction.
        double last = up ? -1 : 2e6;
        // Checks 101 rows, 0 to 99,700, instead of all of them, as this check is inside the timed
        // loop. Equal neighbours are accepted because keys can repeat.
        for (int row = 0; right && row < kSortedRows; row += 997) {
            ACell* cell = m.cell(row, 0);
            const double n = cell ? cell->value().number : -2;
            right = up ? n >= last : n <= last;
            last = n;
        }
        if (!right) {
            state.SkipWithError("the rows are not in order");
            break;
        }
        up = !up;
    }
}
BENCHMARK(sortHundredThousandRowsByOneKey)->Unit(benchmark::kMillisecond);

// The command true does nothing and exits with 0, so the time is almost wholly the cost of
// launching it and collecting its status.
void systemTrue(benchmark::State& state) {
    MacroSheet m;
    m.add("Shell", "?r := SYSTEM(\"true\")");
    for (auto _ : state) {
        if (!m.run("Shell") || m.script.getVar("?r")->number != 0) {
            state.SkipWithError("the shell did not give status 0");
            break;
        }
    }
}
BENCHMARK(systemTrue)->Unit(benchmark::kMillisecond);

constexpr int kCharts = 1000;

// No drawing: the charts are made, named, found and deleted.
void thousandNamedChartsMadeAndDeleted(benchmark::State& state) {
    installCharts();
    MacroSheet m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            m.sheet.cells.newCell(makeAddress(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)))
                ->setNumber(r + c);
    // The same count goes into both loops of the macro, so every chart that is made is also
    // dropped.
    const std::string count = std::to_string(kCharts);
    // The first loop makes c0 to c999. The width of c999 is then read while the chart still
    // exists, and ?i returns to 0 so that the second loop clears the same names.
    m.add("Charts", "?i := 0\n:make\nGRAPH(A1:C4, 3, \"c\" & FIXED(?i, 0))\n?i := ?i + 1\nif ?i < " + count +
                        "\ngoto \"make\"\n?w := GETGRAPHWIDTH(\"c" + std::to_string(kCharts - 1) +
                        "\")\n?i := 0\n:drop\nCLEARGRAPH(\"c\" & FIXED(?i, 0))\n?i := ?i + 1\nif ?i < " + count +
                        "\ngoto \"drop\"");
    for (auto _ : state) {
        // The graph count must be back at 0, or charts would carry over into the next turn and its
        // names would already be taken.
        if (!m.run("Charts") || m.script.getVar("?w")->number != 320 || m.sheet.cells.graphCount() != 0) {
            state.SkipWithError("the charts were not made and deleted");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kCharts);
}
BENCHMARK(thousandNamedChartsMadeAndDeleted)->Unit(benchmark::kMillisecond);

constexpr int kItemTurns = 10000;  // ten reads a turn

void hundredThousandChartItemReads(benchmark::State& state) {
    installCharts();
    MacroSheet m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            m.sheet.cells.newCell(makeAddress(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)))
                ->setNumber(r + c);
    m.add("Make", "GRAPH(A1:C4, 3, \"c\")");
    // Without the chart there is nothing to look up, so this leaves before the pointer from
    // getGraphWithName is dereferenced.
    if (!m.run("Make")) {
        state.SkipWithError("no chart");
        return;
    }
    // Item 2 is the one the macro reads back as xMaxGraphItem. The value 1.5 is exact in binary,
    // so 100,000 additions give exactly 150,000 and the check can compare without a tolerance.
    setItemDouble(*m.sheet.cells.getGraphWithName("c"), 2, 1.5);
    // One read plus nine appended ones make the ten per turn that the expected sum and the item
    // count rely on. Putting them in one statement keeps the loop's own cost small beside the
    // reads.
    std::string sum = "GETGRAPHITEMVALUE(\"c\", xMaxGraphItem)";
    for (int i = 1; i < 10; ++i) sum += " + GETGRAPHITEMVALUE(\"c\", xMaxGraphItem)";
    m.add("Read", "?s := 0\n?i := 0\n:top\n?s := ?s + " + sum + "\n?i := ?i + 1\nif ?i < " +
                      std::to_string(kItemTurns) + "\ngoto \"top\"");
    for (auto _ : state) {
        if (!m.run("Read") || m.script.getVar("?s")->number != 1.5 * 10 * kItemTurns) {
            state.SkipWithError("the reads did not add up");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 10 * kItemTurns);
}
BENCHMARK(hundredThousandChartItemReads)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
