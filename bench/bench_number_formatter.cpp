// Display strings of a sheet: every number cell is shown through its display
// format, so a column of 100,000 values goes through one formatter each time
// the column is redisplayed.

#include "engine/VornNumberFormatter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace vorn {

namespace {

constexpr int kValues = 100000;

const std::vector<double>& sampleValues() {
    static const std::vector<double> values = [] {
        std::mt19937_64 random(42);
        std::uniform_real_distribution<double> magnitude(-6.0, 9.0);
        std::uniform_int_distribution<int> sign(0, 1);
        std::vector<double> out;
        out.reserve(kValues);
        for (int i = 0; i < kValues; ++i) out.push_back((sign(random) ? -1.0 : 1.0) * std::pow(10.0, magnitude(random)));
        return out;
    }();
    return values;
}

void formatAll(benchmark::State& state, const char* pattern) {
    VornNumberFormatter f;
    f.setFormat(pattern);
    const std::vector<double>& values = sampleValues();
    for (auto _ : state) {
        for (double v : values) benchmark::DoNotOptimize(f.stringForObjectValue(v));
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

BENCHMARK_CAPTURE(formatAll, integer, "0");
BENCHMARK_CAPTURE(formatAll, grouped_two_decimals, "#,##0.00;[Red](#,##0.00)");
BENCHMARK_CAPTURE(formatAll, currency, "$#,##0.00;$0.00;-$#,##0.00");
BENCHMARK_CAPTURE(formatAll, percent, "#0.0%;0%;-#0.0%");
BENCHMARK_CAPTURE(formatAll, scientific, "0.00E+00;0;-0.00E+00");
BENCHMARK_CAPTURE(formatAll, fraction, "# ?\?/?\?");
BENCHMARK_CAPTURE(formatAll, general, "General");

}  // namespace

}  // namespace vorn
