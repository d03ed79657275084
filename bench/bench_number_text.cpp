// Number and date text on the paths of cell entry and display.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/DateTimeEntry.h"
#include "engine/NumberEntry.h"
#include "engine/NumberText.h"

namespace vorn {

namespace {

// Each function times one conversion between text and value over a fixed input that
// BENCHMARK_CAPTURE passes in, its second argument naming the case. The readers hand back part of
// their answer through reference arguments, so value and serial go through DoNotOptimize along
// with the call's result; otherwise the compiler could treat them as unused.
void entryForm(benchmark::State& state, const char* text) {
    int kind;
    double value;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lenOfNumber(text, kind, value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK_CAPTURE(entryForm, plain, "1234.5");
BENCHMARK_CAPTURE(entryForm, currency, "$1,234.50");
BENCHMARK_CAPTURE(entryForm, percent, "12%");
BENCHMARK_CAPTURE(entryForm, exponent, "5e3");
BENCHMARK_CAPTURE(entryForm, text, "hello");

void isDateOf(benchmark::State& state, const char* text) {
    double serial;
    int kind;
    for (auto _ : state) {
        benchmark::DoNotOptimize(isDate(text, serial, kind));
        benchmark::DoNotOptimize(serial);
    }
}
BENCHMARK_CAPTURE(isDateOf, date, "25/12/1999");
BENCHMARK_CAPTURE(isDateOf, time, "1:45 pm");
BENCHMARK_CAPTURE(isDateOf, notADate, "hello");

void writeTbftoa(benchmark::State& state, double value) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tbftoa(value));
    }
}
BENCHMARK_CAPTURE(writeTbftoa, short, 1234.5);
// One third has no finite decimal form, unlike 1234.5, which needs five digits.
BENCHMARK_CAPTURE(writeTbftoa, long, 1.0 / 3.0);
BENCHMARK_CAPTURE(writeTbftoa, exponent, 6.02214076e23);

void writeFormatNumber(benchmark::State& state, int code) {
    // Declared outside the loop, so later passes can reuse its capacity. Value and decimals stay
    // the same in every case; only the code differs.
    std::string buffer;
    for (auto _ : state) {
        formatNumber(buffer, -1234567.891, 2, code);
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK_CAPTURE(writeFormatNumber, general, 0);
BENCHMARK_CAPTURE(writeFormatNumber, fixed, 2);
BENCHMARK_CAPTURE(writeFormatNumber, grouped, 3);
BENCHMARK_CAPTURE(writeFormatNumber, percent, 9);
BENCHMARK_CAPTURE(writeFormatNumber, date, 15);

}  // namespace

}  // namespace vorn
