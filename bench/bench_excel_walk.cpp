// Walking a 10 MB BIFF8 workbook stream whose shared-string table holds
// 700,000 strings over CONTINUE records. The walk must find every string,
// the last one intact.

#include "document/WorkbookExcelStuff.h"
#include "platform/foundation/Log.h"

#include <benchmark/benchmark.h>

#include <string>

namespace vorn {

namespace {

// Builds a synthetic BIFF8 workbook stream in memory and times how long the archiver takes to open
// it and load its summary. The stream is made once, before timing, from length-prefixed strings
// packed into records, and each turn then reads it with a fresh archiver. A turn counts only if
// the summary has the full number of strings and the last one matches the text it was built from.
constexpr std::uint32_t kStrings = 700000;
constexpr std::size_t kRecordData = 8224;  // the most a BIFF8 record holds

// Low byte first, as BIFF stores its integers. The casts drop everything above bit 15, so a wider
// value has to be split by the caller.
void put16(ByteBuffer& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void putRecord(ByteBuffer& out, std::uint16_t id, const ByteBuffer& data, std::size_t from, std::size_t size) {
    put16(out, id);
    put16(out, static_cast<std::uint32_t>(size));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(from),
               data.begin() + static_cast<std::ptrdiff_t>(from + size));
}

std::string stringAt(std::uint32_t i) { return "Entry " + std::to_string(i); }

// A bare stream: the globals' BOF, the SST split at string boundaries, EOF.
ByteBuffer makeStream() {
    std::vector<ByteBuffer> strings;
    strings.reserve(kStrings);
    for (std::uint32_t i = 0; i < kStrings; ++i) {
        const std::string text = stringAt(i);
        ByteBuffer s;
        // Each string is a 16-bit character count, a flags byte and the text. Flags of 0 mean one
        // byte per character, so "Entry 699999" takes 2 + 1 + 12 = 15 bytes.
        put16(s, static_cast<std::uint32_t>(text.size()));
        s.push_back(0);
        s.insert(s.end(), text.begin(), text.end());
        strings.push_back(std::move(s));
    }
    ByteBuffer stream;
    const ByteBuffer bof = {0x00, 0x06, 0x05, 0x00, 0, 0, 0, 0};
    putRecord(stream, 0x0809, bof, 0, bof.size());
    ByteBuffer record;
    // The table opens with two 32-bit counts, total and unique, equal here because no string
    // repeats. Each goes out low word first: 700,000 is 0xAAE60, so 0xAE60 and then 0x000A.
    for (int k = 0; k < 2; ++k) {
        put16(record, kStrings & 0xFFFF);
        put16(record, kStrings >> 16);
    }
    std::uint16_t id = 0x00FC;
    for (const ByteBuffer& s : strings) {
        // The record is flushed before a string that would overflow it, so no string is cut in
        // two. Only the first flush carries the SST id; the later ones are CONTINUE records.
        if (record.size() + s.size() > kRecordData) {
            putRecord(stream, id, record, 0, record.size());
            record.clear();
            id = 0x003C;
        }
        record.insert(record.end(), s.begin(), s.end());
    }
    // The loop flushes only when the next string does not fit, so the last strings are still
    // waiting here.
    putRecord(stream, id, record, 0, record.size());
    putRecord(stream, 0x000A, {}, 0, 0);
    return stream;
}

void BM_WalkTenMegabyteStream(benchmark::State& state) {
    const ByteBuffer stream = makeStream();
    // Silences logging so that its output is not timed. A failed check leaves only the loop, so
    // the previous sink is still put back below.
    const LogSink previous = setLogSink([](const std::string&) {});
    for (auto _ : state) {
        ExcelArchiver archiver;
        archiver.openExcelData(stream);
        const ExcelWorkbookSummary summary = initAndLoadExcel(archiver);
        if (summary.sharedStrings.size() != kStrings || summary.sharedStrings.back() != stringAt(kStrings - 1)) {
            state.SkipWithError("the walk lost strings");
            break;
        }
        benchmark::DoNotOptimize(summary);
    }
    setLogSink(previous);
    state.counters["bytes"] = static_cast<double>(stream.size());
}

}  // namespace

BENCHMARK(BM_WalkTenMegabyteStream)->Unit(benchmark::kMillisecond);

}  // namespace vorn
