#pragma once
// The record types of the workbook file that the workbook itself writes and
// reads; the sheets' own records are the document layer's. Order and bodies
// are described in document/README.md.

#include <cstdint>

namespace vorn {

enum class BookRecord : std::uint32_t {
    SheetIndex = 1,
    Workbook = 2,
    Window = 3,
    DisplayFormatTable = 4,
    CommandButton = 5,
    ReportFormats = 7,
    SheetStart = 9,
    SheetEnd = 10,
    NamedRanges = 11,
    Extracts = 13,
    Scenarios = 14,
    Queries = 15,
    SheetView = 21,
    Scripts = 29,
    Head = 31,
    EndOfFile = 32,
    NumberSeparators = 34,
};

constexpr std::uint32_t recordType(BookRecord record) { return static_cast<std::uint32_t>(record); }

}  // namespace vorn
