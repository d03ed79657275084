#pragma once
// Records of the workbook file that belong to parts of the program not in
// this build (queries, extracts, scenarios, scripts and
// report formats). A workbook that has none writes each as the empty record
// its owner would write; a record read from a file is kept as it was read and
// written back unchanged, so opening and saving a workbook loses nothing.
// The tables (7, 13, 14, 15) are kept entry by entry, for the entries whose
// owner has not registered (workbook/RecordOwners.h).

#include "platform/foundation/ByteBuffer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorn {

// The bodies of empty records, as their owners write them.
ByteBuffer emptyEngineTableRecord();  // extracts, scenarios, queries: no entries
ByteBuffer emptyScriptRecord();       // no scripts, no global variables
ByteBuffer emptyReportTableRecord();  // no report formats, room for 16

// The workbook-wide ones.
struct KeptBookRecords {
    // The bodies of the tables' entries, in file order.
    std::vector<ByteBuffer> extracts;
    std::vector<ByteBuffer> scenarios;
    std::vector<ByteBuffer> queries;
    std::vector<ByteBuffer> reports;
    // Room in the report array: never less than the report formats held.
    std::int32_t reportRoom = 16;
    std::optional<ByteBuffer> scripts;
};

// A kept record must at least be a whole typed stream, so that whoever reads
// it later meets no worse damage than any other record; raises ArchiveError.
void checkKeptRecord(const ByteBuffer& body, const char* what);

}  // namespace vorn
