#pragma once
// Shared by the workbook file tests: a scratch folder, whole-file reads and
// writes, a workbook file taken apart into its records and put together
// again, and a small workbook with something of every kind in it.

#include "platform/foundation/ByteBuffer.h"
#include "tests/common/ScratchFiles.h"
#include "workbook/WorkbookMgr.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

struct FileRecord {
    std::uint64_t offset = 0;
    std::uint32_t type = 0;
    ByteBuffer body;
};
// The records of a file as they stand; stops at the first that does not fit.
std::vector<FileRecord> recordsOf(const ByteBuffer& file);
// Index records are pointed at their sheets again, and a last check record
// is made to match the records before it.
ByteBuffer fileOf(const std::vector<FileRecord>& records);
// The file as saved but without its check record, as earlier versions wrote.
ByteBuffer withoutCheckRecord(const ByteBuffer& file);
inline constexpr std::uint32_t kCheckRecord = 35;
std::vector<std::uint32_t> typesOf(const std::vector<FileRecord>& records);

// Three sheets ("Costs", "Sales", "Summary") with numbers, strings, a date,
// formulas reading the other sheets, labels, a display format, a column
// width, a hidden row, frozen panes and a selection; the second sheet shown.
std::unique_ptr<WorkbookMgr> makeSampleWorkbook(const std::string& path);

}  // namespace vorn
