// The bodies of the workbook's tables (extracts, scenarios, queries, report
// formats) and of the scripts record. Their entries belong to higher parts of
// the program, which register as owners; what no owner takes is kept as read.
#include "workbook/WorkbookMgr.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "workbook/RecordOwners.h"
#include "workbook/WorkbookRecordTypes.h"

#include <algorithm>
#include <string>

namespace vorn {

namespace {

// A table's write and read pass the same constant, and saved files carry it as the tag of each
// entry, so changing one cuts off the files already written.
constexpr std::uint32_t kExtractEntryKind = 0x0E;
constexpr std::uint32_t kScenarioEntryKind = 0x0D;
constexpr std::uint32_t kQueryEntryKind = 0x0F;
constexpr std::uint32_t kReportEntryKind = 0x10;
// A tagged part takes at least its tag, its length and an empty data object.
constexpr std::size_t kSmallestPart = 15;

[[noreturn]] void damaged(const char* record, const std::string& what) {
    throw ArchiveError(std::string(record) + " record: " + what);
}

// The entries of a table body after its head, checked against what the body
// holds before any is read.
std::vector<ByteBuffer> readEntries(TypedUnarchiver& in, std::uint64_t count, std::size_t bodySize,
                                    std::uint32_t kind, const char* record) {
    // The count comes from the file, so it is bounded before reserve can ask for memory: a body of
    // 64 bytes allows 64 / 15 = 4 entries, and a count of 5 is refused. Dividing the size also
    // avoids the overflow that multiplying a huge count could cause.
    if (count > bodySize / kSmallestPart)
        damaged(record, std::to_string(count) + " entries in " + std::to_string(bodySize) + " bytes");
    std::vector<ByteBuffer> entries;
    entries.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) entries.push_back(in.decodeTaggedPart(kind));
    // Bytes left after the last entry count as damage too, since they would be lost at the next
    // save.
    if (!in.atEnd()) damaged(record, "more entries than its count of " + std::to_string(count));
    return entries;
}

// Entries go either to the registered owner, one by one in file order, or unread into kept.
// Clearing kept in the first case stops entries of an earlier read from lingering beside the
// owner's.
void takeEntries(WorkbookDocument& book, BookRecord type, std::vector<ByteBuffer> entries,
                 std::vector<ByteBuffer>& kept) {
    if (const TableEntryOwner* owner = tableEntryOwner(recordType(type))) {
        kept.clear();
        for (const ByteBuffer& entry : entries) owner->readEntry(book, entry);
    } else {
        kept = std::move(entries);
    }
}

// The counterpart of takeEntries: a registered owner supplies the entries from the workbook, even
// when that is an empty list, and kept is used only without one.
std::vector<ByteBuffer> entriesOf(const WorkbookDocument& book, BookRecord type,
                                  const std::vector<ByteBuffer>& kept) {
    if (const TableEntryOwner* owner = tableEntryOwner(recordType(type))) return owner->writeEntries(book);
    return kept;
}

void writeEntries(TypedArchiver& out, const std::vector<ByteBuffer>& entries, std::uint32_t kind) {
    for (const ByteBuffer& entry : entries) out.encodeTaggedPart(kind, entry);
}

// The body is an unsigned count followed by that many tagged parts. The entries are gathered first
// because the count precedes them.
ByteBuffer writeEngineTable(const WorkbookDocument& book, BookRecord type, const std::vector<ByteBuffer>& kept,
                            std::uint32_t kind) {
    const std::vector<ByteBuffer> entries = entriesOf(book, type, kept);
    TypedArchiver out;
    out.encodeUInt(static_cast<std::uint32_t>(entries.size()));
    writeEntries(out, entries, kind);
    return out.takeData();
}

// readEntries decodes the whole body before takeEntries runs, so a damaged body throws while the
// owner and kept are still untouched.
void readEngineTable(WorkbookDocument& book, const ByteBuffer& body, BookRecord type, std::vector<ByteBuffer>& kept,
                     std::uint32_t kind, const char* record) {
    TypedUnarchiver in(body);
    const std::uint32_t count = in.decodeUInt();
    takeEntries(book, type, readEntries(in, count, body.size(), kind, record), kept);
}

}  // namespace

// The extract, scenario and query tables share one layout and differ in record type, kept list and
// entry kind. All three must agree between a table's write and its read.
ByteBuffer WorkbookMgr::_writeExtractTableRecord() const {
    return writeEngineTable(*document_, BookRecord::Extracts, document_->keptRecords.extracts, kExtractEntryKind);
}

void WorkbookMgr::_readExtractTableRecord(const ByteBuffer& body) {
    readEngineTable(*document_, body, BookRecord::Extracts, document_->keptRecords.extracts, kExtractEntryKind,
                    "extracts");
}

ByteBuffer WorkbookMgr::_writeScenarioTableRecord() const {
    return writeEngineTable(*document_, BookRecord::Scenarios, document_->keptRecords.scenarios, kScenarioEntryKind);
}

void WorkbookMgr::_readScenarioTableRecord(const ByteBuffer& body) {
    readEngineTable(*document_, body, BookRecord::Scenarios, document_->keptRecords.scenarios, kScenarioEntryKind,
                    "scenarios");
}

ByteBuffer WorkbookMgr::_writeQueryTableRecord() const {
    return writeEngineTable(*document_, BookRecord::Queries, document_->keptRecords.queries, kQueryEntryKind);
}

void WorkbookMgr::_readQueryTableRecord(const ByteBuffer& body) {
    readEngineTable(*document_, body, BookRecord::Queries, document_->keptRecords.queries, kQueryEntryKind,
                    "queries");
}

// Unlike the other tables, this body starts with two signed numbers, the room and the count in
// use. With a kept room of 16, 3 entries are written as 16 and 3, while 20 entries raise the room
// and are written as 20 and 20.
ByteBuffer WorkbookMgr::_writeReportTableRecord() const {
    const KeptBookRecords& kept = document_->keptRecords;
    const std::vector<ByteBuffer> entries = entriesOf(*document_, BookRecord::ReportFormats, kept.reports);
    const auto count = static_cast<std::int32_t>(entries.size());
    TypedArchiver out;
    out.encodeInt(std::max(kept.reportRoom, count));
    out.encodeInt(count);
    writeEntries(out, entries, kReportEntryKind);
    return out.takeData();
}

void WorkbookMgr::_readReportTableRecord(const ByteBuffer& body) {
    TypedUnarchiver in(body);
    const std::int32_t room = in.decodeInt();
    const std::int32_t count = in.decodeInt();
    // Tested while still signed: a room of -5 with 2 in use would otherwise vanish in the max
    // below, and a count of -1 would turn into a huge unsigned number in the cast.
    if (room < 0 || count < 0)
        damaged("report formats", "room for " + std::to_string(room) + " and " + std::to_string(count) + " in use");
    std::vector<ByteBuffer> entries =
        readEntries(in, static_cast<std::uint64_t>(count), body.size(), kReportEntryKind, "report formats");
    // Nothing is stored until all entries are decoded, so a body that fails above leaves the
    // earlier room and entries as they were.
    KeptBookRecords& kept = document_->keptRecords;
    // More report formats than room: the array grows to hold them all.
    kept.reportRoom = std::max(room, count);
    takeEntries(*document_, BookRecord::ReportFormats, std::move(entries), kept.reports);
}

// The owner's record comes first, then the body kept from a load, then an empty record. The
// optional tells a workbook that never kept a scripts record from one whose kept body must be
// written back unchanged.
ByteBuffer WorkbookMgr::_writeScriptRecord() const {
    if (const RecordOwner* owner = recordOwner(recordType(BookRecord::Scripts))) return owner->writeRecord(*document_);
    const std::optional<ByteBuffer>& kept = document_->keptRecords.scripts;
    return kept ? *kept : emptyScriptRecord();
}

void WorkbookMgr::_readScriptRecord(const ByteBuffer& body) {
    if (const RecordOwner* owner = recordOwner(recordType(BookRecord::Scripts))) {
        owner->readRecord(*document_, body);
        return;
    }
    // The check comes before the assignment, so a body it throws on does not replace the one
    // already kept.
    checkKeptRecord(body, "scripts");
    document_->keptRecords.scripts = body;
}

}  // namespace vorn
