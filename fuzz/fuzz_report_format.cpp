// Arbitrary bytes as a report-format record. Only ArchiveError may come out;
// a failed read must leave the report as it was, and a report that read must
// write a record that reads back to the same bytes.

#include "platform/foundation/ArchiveError.h"
#include "reports/ReportFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReportFormat report;
    report.setName("Kept");
    report.setRange(0, "A1:B2");
    const ByteBuffer before = report.writeReportFormatRecord();
    try {
        report.readReportFormatRecord(ByteBuffer(data, data + size));
    } catch (const ArchiveError&) {
        if (report.writeReportFormatRecord() != before) std::abort();
        return 0;
    }
    const ByteBuffer written = report.writeReportFormatRecord();
    ReportFormat again;
    again.readReportFormatRecord(written);
    if (again.writeReportFormatRecord() != written) std::abort();
    return 0;
}
