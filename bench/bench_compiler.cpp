// Compiling formulas: every entry of a formula and every load of a text
// whose program must be compiled again goes through the compiler.

#include "formula/FormulaCompiler.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace vorn {

namespace {

constexpr int kFormulas = 100000;

std::vector<std::string> formulaMix() {
    std::vector<std::string> texts;
    texts.reserve(kFormulas);
    for (int i = 0; i < kFormulas; ++i) {
        const std::string row = std::to_string(1 + i % 5000);
        switch (i % 3) {
        case 0: texts.push_back("=A" + row + "+B" + row + "*3"); break;
        case 1: texts.push_back("=SUM(A1:A" + row + ")/COUNT(A1:A" + row + ")"); break;
        default: texts.push_back("=IF(A" + row + ">0,\"yes\",\"no\")"); break;
        }
    }
    return texts;
}

// One iteration compiles the whole mix of 100,000 formulas.
void compileMix(benchmark::State& state) {
    const std::vector<std::string> texts = formulaMix();
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            int len = 0;
            ProgramBlock program = fillTree(text.c_str(), nullptr, nullptr, len, 0, 0, nullptr);
            benchmark::DoNotOptimize(program.get());
            bytes += static_cast<std::size_t>(len);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFormulas);
    benchmark::DoNotOptimize(bytes);
}
BENCHMARK(compileMix)->Unit(benchmark::kMillisecond);

// A formula near the length limit: 4,000 arguments.
void compileLongArgumentList(benchmark::State& state) {
    std::string text = "=SUM(A1";
    for (int i = 0; i < 4000; ++i) text += ",1";
    text += ")";
    for (auto _ : state) {
        int len = 0;
        ProgramBlock program = fillTree(text.c_str(), nullptr, nullptr, len, 0, 0, nullptr);
        benchmark::DoNotOptimize(program.get());
    }
}
BENCHMARK(compileLongArgumentList)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace vorn
