/*
 * Keeps the workbook's table of report formats and joins it to the workbook file's records.
 * Entries are stored by move through takeFrom, which leaves the caller's object set up afresh.
 * Adding a new name or updating an entry sorts the table again, so an index found earlier may then
 * mean another report. The changes made through the controller also mark the workbook as changed.
 */
#include "reports/WorkbookMgrDoesPrint.h"

#include "reports/ReportFormat.h"
#include "workbook/RecordOwners.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"
#include "workbook/WorkbookRecordTypes.h"

#include <algorithm>

namespace vorn {

namespace {

constexpr int kRoomStep = 16;

// The cast is unchecked and relies on the table holding ReportFormat entries, as takeFrom makes
// them. A const book still gives a mutable report, since the constness stops at the owning
// pointer.
ReportFormat& at(const WorkbookDocument& book, std::size_t index) {
    return static_cast<ReportFormat&>(*book.tables.reports[index]);
}

// Index of the first report of that name, or -1.
int indexOf(const WorkbookDocument& book, const std::string& name) {
    // A linear scan works in any order, which matters because entries read from a file are not
    // sorted.
    for (std::size_t i = 0; i < book.tables.reports.size(); ++i)
        if (at(book, i).getName() == name) return static_cast<int>(i);
    return -1;
}

std::unique_ptr<ReportTableEntry> takeFrom(ReportFormat& rf) {
    auto taken = std::make_unique<ReportFormat>(std::move(rf));
    rf.init();
    return taken;
}

void append(WorkbookDocument& book, ReportFormat& rf) {
    auto& room = book.keptRecords.reportRoom;
    // With room 16 and 16 reports stored, the next append makes the room 32.
    if (numReports(book) >= room) room += kRoomStep;
    book.tables.reports.push_back(takeFrom(rf));
}

}  // namespace

int numReports(const WorkbookDocument& book) { return static_cast<int>(book.tables.reports.size()); }

// The reader in installReports adds entries without raising the stored room, so the larger of the
// two figures is given.
int reportRoom(const WorkbookDocument& book) { return std::max(book.keptRecords.reportRoom, numReports(book)); }

std::string getReportNumber(const WorkbookDocument& book, int index) {
    if (index < 0 || index >= numReports(book)) return {};
    return at(book, static_cast<std::size_t>(index)).getName();
}

ReportFormat* findReport(const WorkbookDocument& book, const std::string& name) {
    const int index = indexOf(book, name);
    return index < 0 ? nullptr : &at(book, static_cast<std::size_t>(index));
}

void addReport(WorkbookMgr& mgr, ReportFormat& rf) {
    mgr.noteWorkbookChanged(true);
    WorkbookDocument& book = mgr.document();
    const int index = indexOf(book, rf.getName());
    if (index >= 0) {
        // The replacement has the same name, so the order holds without a sort. The old entry is
        // destroyed here, and pointers to it from findReport with it.
        book.tables.reports[static_cast<std::size_t>(index)] = takeFrom(rf);
        return;
    }
    append(book, rf);
    sortReports(book);
}

void updateReport(WorkbookMgr& mgr, const std::string& oldName, ReportFormat& rf) {
    WorkbookDocument& book = mgr.document();
    const int index = indexOf(book, oldName);
    if (index < 0) {
        addReport(mgr, rf);
        return;
    }
    mgr.noteWorkbookChanged(true);
    book.tables.reports[static_cast<std::size_t>(index)] = takeFrom(rf);
    // A renamed report may now clash with another entry: the later one goes.
    const std::string& name = at(book, static_cast<std::size_t>(index)).getName();
    // Renaming A to C in a table of A, B, C leaves C in slot 0; slot 2 is erased and the sort
    // gives B, C. With unique names there is at most one clash, so the loop stops there, before
    // index can go stale.
    for (std::size_t i = 0; i < book.tables.reports.size(); ++i)
        if (static_cast<int>(i) != index && at(book, i).getName() == name) {
            book.tables.reports.erase(book.tables.reports.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    sortReports(book);
}

void deleteReport(WorkbookMgr& mgr, const std::string& name) {
    mgr.noteWorkbookChanged(true);
    WorkbookDocument& book = mgr.document();
    const int index = indexOf(book, name);
    if (index >= 0) book.tables.reports.erase(book.tables.reports.begin() + index);
}

void sortReports(WorkbookDocument& book) {
    // Stable, so that entries of equal name keep their relative order.
    std::stable_sort(book.tables.reports.begin(), book.tables.reports.end(),
                     [](const std::unique_ptr<ReportTableEntry>& a, const std::unique_ptr<ReportTableEntry>& b) {
                         return static_cast<const ReportFormat&>(*a).getName() <
                                static_cast<const ReportFormat&>(*b).getName();
                     });
}

// If CopyOfSales is already there, copying Sales gives CopyOfCopyOfSales.
std::string duplicateReport(WorkbookMgr& mgr, const std::string& name) {
    WorkbookDocument& book = mgr.document();
    const ReportFormat* source = findReport(book, name);
    if (!source) return {};
    std::string copyName = "CopyOf" + name;
    while (findReport(book, copyName)) copyName = "CopyOf" + copyName;
    ReportFormat copy;
    copy.copyFrom(*source);
    copy.setName(copyName);
    addReport(mgr, copy);
    // The local string is returned because addReport has emptied copy.
    return copyName;
}

void installReports() {
    TableEntryOwner owner;
    owner.readEntry = [](WorkbookDocument& book, const ByteBuffer& entry) {
        ReportFormat rf;
        rf.readReportFormatRecord(entry);
        // Stored order is kept: the table is not sorted again.
        book.tables.reports.push_back(takeFrom(rf));
    };
    owner.writeEntries = [](const WorkbookDocument& book) {
        std::vector<ByteBuffer> out;
        out.reserve(book.tables.reports.size());
        // Entries go out in table order, which the reader above then keeps.
        for (std::size_t i = 0; i < book.tables.reports.size(); ++i)
            out.push_back(at(book, i).writeReportFormatRecord());
        return out;
    };
    registerTableEntryOwner(recordType(BookRecord::ReportFormats), std::move(owner));
}

void uninstallReports() { registerTableEntryOwner(recordType(BookRecord::ReportFormats), {}); }

}  // namespace vorn
