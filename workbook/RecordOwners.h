#pragma once
// The registration point through which a higher folder takes over records of
// the workbook file that belong to it: the entries of the workbook's tables
// (report formats 7, extracts 13, scenarios 14, queries 15) and whole records
// (scripts 29). The workbook frames and checks a table (its count and tagged
// parts) and hands each entry's body to the owner; a record or an entry with
// no owner stays bytes and is written back unchanged.
//
// Owners register at start-up, before any workbook is read; registering an
// empty owner for a type removes it.

#include "platform/foundation/ByteBuffer.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vorn {

class WorkbookDocument;

struct TableEntryOwner {
    // Reads one entry (the body of its part) into the workbook; raises
    // ArchiveError when the entry is damaged.
    std::function<void(WorkbookDocument& book, const ByteBuffer& entry)> readEntry;
    // The bodies of the workbook's entries, in the order they are written.
    std::function<std::vector<ByteBuffer>(const WorkbookDocument& book)> writeEntries;

    explicit operator bool() const { return readEntry && writeEntries; }
};

struct RecordOwner {
    std::function<void(WorkbookDocument& book, const ByteBuffer& body)> readRecord;
    std::function<ByteBuffer(const WorkbookDocument& book)> writeRecord;

    explicit operator bool() const { return readRecord && writeRecord; }
};

void registerTableEntryOwner(std::uint32_t recordType, TableEntryOwner owner);
void registerRecordOwner(std::uint32_t recordType, RecordOwner owner);
// Null when nothing owns the type.
const TableEntryOwner* tableEntryOwner(std::uint32_t recordType);
const RecordOwner* recordOwner(std::uint32_t recordType);

}  // namespace vorn
