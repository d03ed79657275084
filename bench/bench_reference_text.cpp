// Reading and writing reference text: the formula compiler reads every
// reference of every formula it compiles, and display strings and formula
// text write them.

#include "engine/ReferenceText.h"
#include "engine/ReferenceTextUnicode.h"

#include <benchmark/benchmark.h>

#include <string>

namespace vorn {

namespace {

// Each function times one reader or writer of reference text on a fixed input. The readers fill
// addresses through their arguments, so those are passed to DoNotOptimize as well. The writers
// come in pairs, one into a char array and one into a std::string, given the same addresses so
// that the two can be compared.
void readCell(benchmark::State& state, const char* text) {
    CellAddress a;
    for (auto _ : state) {
        benchmark::DoNotOptimize(isCellNum(text, a, 0));
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK_CAPTURE(readCell, B7, "B7");
BENCHMARK_CAPTURE(readCell, AbsoluteAB1234, "$AB$1234");
// Column and row are the same number: read in base 26 with A as 1, CLIQILL is 1073741824, or 2 to
// the 30th.
BENCHMARK_CAPTURE(readCell, FarCorner, "$CLIQILL$1073741824");

void readRange(benchmark::State& state) {
    CellAddress a, b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(isRange("$A$1:C10", a, b, 0));
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
    }
}
BENCHMARK(readRange);

// Takes the same text as readRange, so the two figures compare directly.
void validAddress(benchmark::State& state) {
    CellAddress a, b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(isValidAddress("$A$1:C10", a, b, 0));
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(validAddress);

void stringRange(benchmark::State& state) {
    const std::string text = "\"Sheet 1\"!$A$1:C10";
    CellAddress a, b;
    for (auto _ : state) {
        benchmark::DoNotOptimize(isNSStringRange(text, a, b));
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(stringRange);

void writeAddress(benchmark::State& state) {
    // The row comes first and both count from 0: 1233 is row 1234 and 27 is column AB (25 is Z, 26
    // is AA).
    const CellAddress a = makeAddress(1233 | kAbsoluteBit, 27 | kAbsoluteBit);
    char buf[kAddressTextSize];
    for (auto _ : state) {
        benchmark::DoNotOptimize(adToStr(a, buf, sizeof buf));
        // Makes the compiler assume that memory is read here, so the characters written to buf
        // count as used.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(writeAddress);

void writeAddressString(benchmark::State& state) {
    const CellAddress a = makeAddress(1233 | kAbsoluteBit, 27 | kAbsoluteBit);
    std::string out;
    for (auto _ : state) {
        adToStr(a, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(writeAddressString);

void writeRange(benchmark::State& state) {
    const CellAddress a = makeAddress(0, 0);
    // Row 9, column 2 is C10, so the range runs from A1 to C10.
    const CellAddress b = makeAddress(9, 2);
    char buf[kRangeTextSize];
    for (auto _ : state) {
        benchmark::DoNotOptimize(rangeToStr(a, b, buf, sizeof buf));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(writeRange);

void writeRangeString(benchmark::State& state) {
    const CellAddress a = makeAddress(0, 0);
    const CellAddress b = makeAddress(9, 2);
    std::string out;
    for (auto _ : state) {
        rangeToStr(a, b, out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(writeRangeString);

} // namespace

}  // namespace vorn
