// Writing and reading typed streams and Value records: every cell of a saved
// workbook goes through these.

#include "formula/Value.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <benchmark/benchmark.h>

namespace vorn {

namespace {

// Times encoding and decoding separately for a mixed stream, and together for a string Value. The
// stream repeats an int, a double and a string 1,000 times, hence the 3,000 items counted per
// pass. The reader must take the values out in the order they were written.
void BM_WriteMixedStream(benchmark::State& state) {
    for (auto _ : state) {
        TypedArchiver a;
        for (int i = 0; i < 1000; ++i) {
            a.encodeInt(i);
            a.encodeDouble(i * 0.5);
            a.encodeString("cell text");
        }
        benchmark::DoNotOptimize(a.takeData());
    }
    state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_WriteMixedStream);

void BM_ReadMixedStream(benchmark::State& state) {
    TypedArchiver a;
    for (int i = 0; i < 1000; ++i) {
        a.encodeInt(i);
        a.encodeDouble(i * 0.5);
        a.encodeString("cell text");
    }
    const ByteBuffer stream = a.takeData();
    for (auto _ : state) {
        // A new reader in each pass starts again at the front of the same stream, which is built
        // once outside the timing.
        TypedUnarchiver u(stream);
        while (!u.atEnd()) {
            benchmark::DoNotOptimize(u.decodeInt());
            benchmark::DoNotOptimize(u.decodeDouble());
            benchmark::DoNotOptimize(u.decodeString());
        }
    }
    state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_ReadMixedStream);

void BM_ValueRecordRoundTrip(benchmark::State& state) {
    Value v;
    v.setStringWithCopy("a string value of a cell");
    Value back;
    for (auto _ : state) {
        // The same back takes the record in each pass; both values are freed only after the loop.
        back.readValueRecord(v.writeValueRecord());
        benchmark::DoNotOptimize(back.string);
    }
    back.free();
    v.free();
}
BENCHMARK(BM_ValueRecordRoundTrip);

}  // namespace

}  // namespace vorn
