#pragma once
// Records of the workbook file that belong to parts of the program not in
// this build (command buttons, queries, extracts, scenarios, scripts and
// report formats). A workbook that has none writes each as the empty record
// its owner would write; a record read from a file is kept as it was read and
// written back unchanged, so opening and saving a workbook loses nothing.

#include "platform/foundation/ByteBuffer.h"

#include <array>
#include <optional>

namespace vorn {

// The bodies of empty records, as their owners write them.
ByteBuffer emptyCommandRecord();      // an empty button: a zero frame, type word 0
ByteBuffer emptyEngineTableRecord();  // extracts, scenarios, queries: no entries
ByteBuffer emptyScriptRecord();       // no scripts, no global variables
ByteBuffer emptyReportTableRecord();  // no report formats, room for 16

// The workbook-wide ones; the command buttons are the window's.
struct KeptBookRecords {
    std::optional<ByteBuffer> extracts;
    std::optional<ByteBuffer> scenarios;
    std::optional<ByteBuffer> queries;
    std::optional<ByteBuffer> scripts;
    std::optional<ByteBuffer> reports;
};

using KeptCommandRecords = std::array<std::optional<ByteBuffer>, 2>;

// A kept record must at least be a whole typed stream, so that whoever reads
// it later meets no worse damage than any other record; raises ArchiveError.
void checkKeptRecord(const ByteBuffer& body, const char* what);

}  // namespace vorn
