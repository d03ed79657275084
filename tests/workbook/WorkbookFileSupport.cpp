/*
 * Takes saved workbook files apart into records and puts them together again, so that tests can
 * damage one record and keep the rest consistent. A test saves the sample workbook, splits the
 * bytes with recordsOf, edits the list and writes back what fileOf returns. On the way fileOf
 * corrects the sheet offsets and the closing check, so a load meets the intended damage and not a
 * side effect of the edit.
 */
#include "tests/workbook/WorkbookFileSupport.h"

#include "document/Crc32.h"
#include "engine/Sheet.h"
#include "platform/foundation/TypedArchiver.h"

#include <cstring>

namespace vorn {

// A record is a four-byte type, a four-byte length and the body, so one with a body of 6 takes 14
// bytes. Reading stops without an error at a tail shorter than a header or at a length that runs
// past the end; those bytes are missing from the result.
std::vector<FileRecord> recordsOf(const ByteBuffer& file) {
    std::vector<FileRecord> records;
    std::size_t at = 0;
    while (file.size() - at >= 8) {
        FileRecord record;
        record.offset = at;
        std::uint32_t length = 0;
        std::memcpy(&record.type, file.data() + at, 4);
        std::memcpy(&length, file.data() + at + 4, 4);
        // Compares with what is left after the header; the loop condition guarantees at least 8
        // bytes, so the subtraction cannot wrap.
        if (length > file.size() - at - 8) break;
        record.body.assign(file.begin() + static_cast<std::ptrdiff_t>(at + 8),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
        records.push_back(std::move(record));
        at += 8 + length;
    }
    return records;
}

ByteBuffer fileOf(const std::vector<FileRecord>& given) {
    // Bodies may have changed length: each index record is pointed at its
    // sheet's start again.
    std::vector<FileRecord> records = given;
    // Offsets of the type 9 records, in file order. A first record with a body of 4 takes 12
    // bytes, so a type 9 record after it starts at 12.
    std::vector<std::uint64_t> starts;
    std::uint64_t at = 0;
    for (const FileRecord& record : records) {
        if (record.type == 9) starts.push_back(at);
        at += 8 + record.body.size();
    }
    std::size_t sheet = 0;
    // The first index record gets the first start, the second the second, and so on. The starts
    // were measured beforehand, so they hold only while the new bodies keep the length of the old
    // ones.
    for (FileRecord& record : records)
        if (record.type == 1 && sheet < starts.size())
            record.body = WorkbookMgr::updateIndexRecord(record.body, starts[sheet++]);
    ByteBuffer file;
    for (const FileRecord& record : records) {
        const auto length = static_cast<std::uint32_t>(record.body.size());
        const auto* type = reinterpret_cast<const std::uint8_t*>(&record.type);
        const auto* size = reinterpret_cast<const std::uint8_t*>(&length);
        file.insert(file.end(), type, type + 4);
        file.insert(file.end(), size, size + 4);
        file.insert(file.end(), record.body.begin(), record.body.end());
    }
    // A file that ended with its check gets the check of what it now holds.
    if (!records.empty() && records.back().type == kCheckRecord) {
        // The check covers what stands before its own record: in a file of 214 bytes with a check
        // body of 6, the first 200. It comes last because the corrected index records are part of
        // those bytes.
        const std::size_t checked = file.size() - 8 - records.back().body.size();
        Crc32 crc;
        crc.add(file.data(), checked);
        TypedArchiver body;
        body.encodeUInt(crc.value());
        const ByteBuffer fresh = body.takeData();
        // Overwrites the body in place without resizing, so the old body must be at least as long
        // as the new one.
        std::copy(fresh.begin(), fresh.end(), file.begin() + static_cast<std::ptrdiff_t>(checked + 8));
    }
    return file;
}

ByteBuffer withoutCheckRecord(const ByteBuffer& file) {
    std::vector<FileRecord> records = recordsOf(file);
    // Removed before rebuilding, because fileOf renews a check only when the list ends with one.
    if (!records.empty() && records.back().type == kCheckRecord) records.pop_back();
    return fileOf(records);
}

std::vector<std::uint32_t> typesOf(const std::vector<FileRecord>& records) {
    std::vector<std::uint32_t> types;
    for (const FileRecord& record : records) types.push_back(record.type);
    return types;
}

// Builds the workbook in memory and hands it to the caller; nothing is written to path until the
// caller saves.
std::unique_ptr<WorkbookMgr> makeSampleWorkbook(const std::string& path) {
    auto book = WorkbookMgr::initNew("UNTITLED-1");
    book->addSheet();
    book->addSheet();
    WorkbookDocument& doc = book->document();
    // The refusal tests expect this name in their alert, and the formulas on the third sheet refer
    // to it.
    doc.sheetAt(0)->setName("Costs");
    doc.sheetAt(1)->setName("Sales");
    doc.sheetAt(2)->setName("Summary");

    Sheet& costs = *doc.sheetAt(0);
    costs.setCellString("10", makeAddress(0, 0), 0, nullptr, nullptr, 0, 0);
    // The check tests search the saved bytes for this very number and read it back from this cell,
    // so change them together.
    costs.setCellString("32.5", makeAddress(1, 0), 0, nullptr, nullptr, 0, 0);
    costs.setCellString("Rent", makeAddress(0, 1), 0, nullptr, nullptr, 0, 0);
    costs.setCellString("12/25/2026", makeAddress(2, 0), 0, nullptr, nullptr, 0, 0);
    costs.cells.setCellToDisplayFormat(makeAddress(1, 0), 4);
    costs.cells.columnSizes().setSizeOf(1, 120);
    costs.cells.rowSizes().hide(5, 1);

    Sheet& sales = *doc.sheetAt(1);
    sales.setCellString("7", makeAddress(0, 0), 0, nullptr, nullptr, 0, 0);
    sales.setCellString("=A1*2", makeAddress(0, 1), 0, nullptr, nullptr, 0, 0);
    sales.setCellString("Total", makeAddress(3, 2), 0, nullptr, nullptr, 0, 0);
    sales.setRange(makeAddress(0, 0), makeAddress(2, 1));

    Sheet& summary = *doc.sheetAt(2);
    // Worked out, the three cells are 10 + 32.5 = 42.5, then 7 + 14 = 21 from the second sheet,
    // and their sum 63.5.
    summary.setCellString("=\"Costs\"!A1+\"Costs\"!A2", makeAddress(0, 0), 0, nullptr, nullptr, 0, 0);
    summary.setCellString("=SUM(\"Sales\"!A1:B1)", makeAddress(1, 0), 0, nullptr, nullptr, 0, 0);
    summary.setCellString("=A1+A2", makeAddress(2, 0), 0, nullptr, nullptr, 0, 0);

    book->addLabel("rent", makeAddress(0, 1), makeAddress(0, 1), costs.sheetKey, 0);
    book->addLabel("sales", makeAddress(0, 0), makeAddress(0, 1), sales.sheetKey, 1);

    book->windowRecord.frame = {40, 60, 720, 480};
    book->windowRecord.hSplitBase = makeAddress(2, 0);
    book->windowRecord.hSplitSize = 36;
    book->windowRecord.vSplitBase = makeAddress(0, 1);
    book->windowRecord.vSplitSize = 90;
    book->sheetViewRecord.address = makeAddress(1, 1);
    book->sheetViewRecord.upperLeft = makeAddress(0, 0);
    book->sheetViewRecord.lowerRight = makeAddress(2, 1);
    book->sheetViewRecord.home = makeAddress(0, 0);
    book->sheetViewRecord.visibleRect = {0, 0, 500, 300};

    book->selectSheet(1);
    book->setPathName(path);
    return book;
}

}  // namespace vorn
