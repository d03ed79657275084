// Arbitrary bytes as an Excel workbook file: the compound-document container
// (or a bare record stream) and the walk of its records may refuse them only
// with ExcelError; whatever reads must give a summary whose message can be
// made. Seeded by tests/fixtures/excel.

#include "document/WorkbookExcelStuff.h"
#include "platform/foundation/Log.h"

#include <cstddef>
#include <cstdint>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The walk logs every string it reads; the fuzzer's output is not the
    // place for them.
    static const LogSink quiet = setLogSink([](const std::string&) {});
    (void)quiet;
    try {
        ExcelArchiver archiver;
        archiver.openExcelData(ByteBuffer(data, data + size));
        const ExcelWorkbookSummary summary = initAndLoadExcel(archiver);
        (void)excelConversionMessage("fuzz.xls", summary);
    } catch (const ExcelError&) {
    }
    return 0;
}
