// Running and compiling macros: a loop of a million statements (a counter
// variable, a test and a jump back) and the compilation of a long macro.

#include "engine/FixedFontProvider.h"
#include "engine/Sheet.h"
#include "macro/MacroLanguage.h"
#include "macro/Script.h"

#include <benchmark/benchmark.h>

#include <string>

namespace vorn {

namespace {

// Three statements a turn: 333,334 turns are just over 1,000,000 statements.
constexpr int kTurns = 333334;

void millionStatementLoop(benchmark::State& state) {
    installMacroLanguage();
    FixedFontProvider fonts;
    FontProvider::setCurrent(&fonts);
    Sheet sheet;
    sheet.init();
    {
        Script script;
        script.cells = &sheet.cells;
        AScript loop;
        loop.setName("Loop");
        loop.setText("?i := 0\n:top\n?i := ?i + 1\nif ?i < " + std::to_string(kTurns) + "\ngoto \"top\"");
        script.addScript(loop);
        for (auto _ : state) {
            ScriptError error;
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
    installMacroLanguage();
    // Blocks of ten lines: a while with a block of eight, an if and its body.
    std::string text;
    for (int i = 0; i < kLines / 10; ++i)
        text += "while ?n < 10\nbegin\n?n := ?n + 1\nA1 := ?n * 2\n$x := SUM(A1:B20)\n:l" + std::to_string(i) +
                "\ngoto \"l" + std::to_string(i) + "\"\nend\nif $x > 3\n?y := \"text\"\n";
    AScript macro;
    macro.setText(text);
    for (auto _ : state) {
        int offset = 0;
        if (!macro.compile(offset, nullptr) || macro.statementCount() != 8 * (kLines / 10) ||
            macro.labelCount() != kLines / 10) {
            state.SkipWithError("the macro did not compile to its statements");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(compileTenThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
