/*
 * Tests that a workbook survives saving, loading, reverting and saving under another name, and
 * that a broken file is refused with one alert instead of loading in part. Several tests save the
 * sample workbook, split the file with recordsOf, edit the list and join it with fileOf, which
 * sets the index offsets and a last check record right again, so the loader meets the intended
 * fault and not a side effect of the edit. Others make a save or revert fail and check that file
 * and workbook stay as they were. The fixture's world collects alerts across a whole test, so many
 * tests clear the list just before the step they count. Some tests check single records in memory,
 * without a file.
 */
#include "tests/common/FileSizeLimit.h"
#include "tests/workbook/WorkbookFileSupport.h"
#include "tests/workbook/WorkbookTestSupport.h"

#include "document/VornArchiver.h"
#include "engine/Sheet.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "workbook/KeptRecords.h"
#include "workbook/WorkbookRecordTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <cstring>

namespace vorn {

namespace {

// Gives each test its own scratch folder and alert list, so no test sees files or alerts of
// another.
class WorkbookFileTest : public ::testing::Test {
protected:
    // Declared first, so it is in place before the other members and outlives them.
    PinnedWorkbookWorld world;
    ScratchFolder folder;
    // Needs folder to be constructed already, so it must stay declared after it.
    std::string path = folder.file("Budget.vorn3");

    // Writes a new sample to path on each call and returns the file's bytes; the book itself is
    // gone afterwards. EXPECT is used because the ASSERT macros work only in functions that return
    // void.
    ByteBuffer savedSample() {
        auto book = makeSampleWorkbook(path);
        EXPECT_TRUE(book->save(false));
        return readWholeFile(path);
    }
};

// For a formula cell this is the formula as typed, not its result: the first cell of Summary gives
// "=\"Costs\"!A1+\"Costs\"!A2". Use number() for the result.
std::string text(WorkbookMgr& book, int sheet, CellAddress address) {
    return book.document().sheetAt(sheet)->getCellString(address);
}
// Reads the stored value without recalculating, so run doRecalc first where the result of a
// formula matters.
double number(WorkbookMgr& book, int sheet, CellAddress address) {
    return book.document().sheetAt(sheet)->cells.getCellNumber(address);
}

// Checks the loaded content piece by piece, then saves to the same path and compares bytes. The
// path has to stay the same because the file records it.
TEST_F(WorkbookFileTest, SavesLoadsAndSavesAgainToTheSameBytes) {
    const ByteBuffer first = savedSample();
    auto loaded = WorkbookMgr::openWorkbookFile(path);
    ASSERT_NE(loaded, nullptr) << (world.alerts.empty() ? "" : world.alerts.front());
    EXPECT_TRUE(world.alerts.empty());

    WorkbookDocument& doc = loaded->document();
    ASSERT_EQ(doc.count(), 3);
    EXPECT_EQ(std::string(*doc.sheetAt(0)->name), "Costs");
    EXPECT_EQ(std::string(*doc.sheetAt(2)->name), "Summary");
    EXPECT_EQ(loaded->sheetIndex(), 1);
    EXPECT_EQ(number(*loaded, 0, makeAddress(1, 0)), 32.5);
    EXPECT_EQ(text(*loaded, 0, makeAddress(0, 1)), "Rent");
    // Compared with a freshly made sample, so the test need not spell out the displayed text.
    EXPECT_EQ(text(*loaded, 0, makeAddress(2, 0)), text(*makeSampleWorkbook(path), 0, makeAddress(2, 0)));
    EXPECT_EQ(text(*loaded, 2, makeAddress(0, 0)), "=\"Costs\"!A1+\"Costs\"!A2");
    // Recalculates from the loaded cells, so a formula that lost its link to another sheet would
    // show here: Costs holds 10 and 32.5, which gives 42.5.
    doc.sheetAt(2)->doRecalc();
    EXPECT_EQ(number(*loaded, 2, makeAddress(0, 0)), 42.5);
    EXPECT_EQ(number(*loaded, 2, makeAddress(1, 0)), 21.0);
    EXPECT_EQ(number(*loaded, 2, makeAddress(2, 0)), 63.5);
    EXPECT_EQ(doc.sheetAt(0)->cells.columnSizes().sizeOf(1), 120);
    EXPECT_TRUE(doc.sheetAt(0)->cells.rowSizes().isHidden(5));
    CellAddress a, b;
    std::uint16_t key = 0;
    EXPECT_EQ(loaded->findLabelNamed("sales", a, b, key), 1);
    // The label refers to its sheet by key and not by position, so the key must still be that of
    // the second sheet after loading.
    EXPECT_EQ(key, doc.sheetAt(1)->sheetKey);
    EXPECT_EQ(loaded->windowRecord.hSplitBase, makeAddress(2, 0));
    EXPECT_EQ(loaded->windowRecord.vSplitSize, 90);
    EXPECT_EQ(loaded->sheetViewRecord.address, makeAddress(1, 1));
    EXPECT_EQ(doc.sheetAt(1)->rangeEnd, makeAddress(2, 1));
    // Neither loading nor the recalculation above may count as an edit.
    EXPECT_FALSE(doc.hasChanged());

    ASSERT_TRUE(loaded->save(false));
    const ByteBuffer second = readWholeFile(path);
    const std::vector<FileRecord> before = recordsOf(first);
    const std::vector<FileRecord> after = recordsOf(second);
    // Must stop the test on a mismatch: the loop below indexes both lists with one counter.
    // Comparing record by record first names the record that differs, where the whole-file
    // comparison at the end only says that something does.
    ASSERT_EQ(typesOf(before), typesOf(after));
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i].body, after[i].body) << "record " << i << " of type " << before[i].type << "\n"
;
    EXPECT_EQ(second, first);
}

// Pins the order of the records by their raw type numbers, so that a change to the file layout
// fails here even if loading still works.
TEST_F(WorkbookFileTest, RecordsFollowTheFileOrderAndIndexRecordsPointAtTheirSheets) {
    const std::vector<FileRecord> records = recordsOf(savedSample());
    const std::vector<std::uint32_t> types = typesOf(records);
    // Everything before the first sheet. The three records of type 1 are the sheet indexes, one
    // for each sheet of the sample, so they stand at positions 1 to 3.
    const std::vector<std::uint32_t> head = {31, 1, 1, 1, 2, 3, 21, 5, 5, 4, 34, 11, 13, 14, 15, 29, 7};
    // Guards the iterator arithmetic on the next line, which would run past the end of a shorter
    // list.
    ASSERT_GT(types.size(), head.size());
    EXPECT_EQ(std::vector<std::uint32_t>(types.begin(), types.begin() + head.size()), head);
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types[types.size() - 2], 32u);
    EXPECT_EQ(types.back(), kCheckRecord);

    // Offset of the opening record (type 9) of each sheet, which is what the index records have to
    // point at.
    std::vector<std::uint64_t> starts;
    std::size_t i = head.size();
    // Walks one sheet per turn: it opens with types 9 and 8, and closes with 33 and 10. The
    // counter is left just past the 10, where the next sheet must begin.
    for (int sheet = 0; sheet < 3; ++sheet) {
        ASSERT_LT(i + 1, types.size());
        EXPECT_EQ(types[i], 9u);
        EXPECT_EQ(types[i + 1], 8u);
        starts.push_back(records[i].offset);
        while (i < types.size() && types[i] != 10) ++i;
        ASSERT_LT(i, types.size());
        EXPECT_EQ(types[i - 1], 33u);
        ++i;
    }
    // Only the end record and the check record may follow the last sheet.
    EXPECT_EQ(i + 2, types.size());
    const char* names[] = {"Costs", "Sales", "Summary"};
    for (int sheet = 0; sheet < 3; ++sheet) {
        const ByteBuffer& index = records[1 + sheet].body;
        // The lookup takes the sheet's name as well, and gives 0 when the record belongs to
        // another sheet.
        EXPECT_EQ(WorkbookMgr::_readIndexRecord(index, names[sheet]), starts[sheet]);
        EXPECT_EQ(WorkbookMgr::_readIndexRecord(index, "Other"), 0u);
    }
}

// The offset is the last eight bytes of an index record, low byte first: 4096 is 0x1000 and so is
// stored as 00 10 followed by six zeros. Patching may change only these bytes, as the record's
// length and the name before them are already laid out.
TEST_F(WorkbookFileTest, IndexRecordsHoldTheWholeOffset) {
    auto book = WorkbookMgr::initNew("UNTITLED-1");
    const ByteBuffer blank = book->_writeSheetIndexRecord(0);
    struct Case {
        std::uint64_t offset;
        std::array<std::uint8_t, 8> tail;
    };
    const Case cases[] = {
        {4096, {0x00, 0x10, 0, 0, 0, 0, 0, 0}},
        {0x100001000ull, {0x00, 0x10, 0, 0, 0x01, 0, 0, 0}},  // beyond 4 GB: no longer cut to its low word
    };
    for (const Case& c : cases) {
        const ByteBuffer patched = WorkbookMgr::updateIndexRecord(blank, c.offset);
        ASSERT_EQ(patched.size(), blank.size());
        EXPECT_TRUE(std::equal(c.tail.begin(), c.tail.end(), patched.end() - 8));
        EXPECT_TRUE(std::equal(blank.begin(), blank.end() - 8, patched.begin()));
        EXPECT_EQ(WorkbookMgr::_readIndexRecord(patched, "Sheet 1"), c.offset);
    }
}

// A copied file still records the path of the original. If the loader took that path over, saving
// the copy would overwrite the original, which the last check would catch.
TEST_F(WorkbookFileTest, TheLoadedPathIsThePathOpenedFrom) {
    savedSample();
    const std::string copy = folder.file("Copy of Budget.vorn3");
    writeWholeFile(copy, readWholeFile(path));
    const ByteBuffer original = readWholeFile(path);

    auto loaded = WorkbookMgr::openWorkbookFile(copy);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->pathName(), copy);
    EXPECT_EQ(loaded->name(), "Copy of Budget.vorn3");
    loaded->document().sheetAt(0)->setCellString("99", makeAddress(0, 0), 0, nullptr, nullptr, 0, 0);
    ASSERT_TRUE(loaded->save(false));
    EXPECT_EQ(readWholeFile(path), original);  // the file it was copied from is not touched
}

// Rewrites the workbook record of a saved file with another current sheet.
ByteBuffer withSheetIndex(const ByteBuffer& file, std::int32_t index) {
    // Decodes the workbook record field by field and encodes it again in the same order, replacing
    // only the sheet index. A field added to the record has to be added here too, or it is dropped
    // from the rewritten body.
    std::vector<FileRecord> records = recordsOf(file);
    for (FileRecord& record : records) {
        if (record.type != recordType(BookRecord::Workbook)) continue;
        TypedUnarchiver in(record.body);
        TypedArchiver out;
        out.encodeChar(in.decodeChar());
        out.encodeString(in.decodeString());
        // Reads past the old index; without this the fields after it would be decoded from the
        // wrong place.
        in.decodeInt();
        out.encodeInt(index);
        out.encodeInt(in.decodeInt());
        out.encodeChar(in.decodeChar());
        out.encodeChar(in.decodeChar());
        record.body = out.takeData();
    }
    return fileOf(records);
}

TEST_F(WorkbookFileTest, AStoredSheetIndexOutsideTheListIsClamped) {
    const ByteBuffer file = savedSample();
    // Pairs of stored index and index shown. With three sheets the valid range is 0 to 2, so 7
    // becomes 2, -5 becomes 0 and 2 stays.
    const std::pair<std::int32_t, int> cases[] = {{7, 2}, {-5, 0}, {2, 2}};
    for (const auto& [stored, shown] : cases) {
        writeWholeFile(path, withSheetIndex(file, stored));
        auto loaded = WorkbookMgr::openWorkbookFile(path);
        ASSERT_NE(loaded, nullptr) << stored;
        EXPECT_EQ(loaded->sheetIndex(), shown) << stored;
        EXPECT_NE(loaded->theSheet(), nullptr);
    }
    EXPECT_TRUE(world.alerts.empty());
}

TEST_F(WorkbookFileTest, AFileWithoutSheetsIsRefused) {
    std::vector<FileRecord> records;
    bool inSheet = false;
    for (FileRecord& record : recordsOf(savedSample())) {
        // Set before the filter and cleared after it, so that the opening record (9) and the
        // closing record (10) are dropped along with what lies between them. The type is still
        // readable after the move, since moving a record only copies its plain numbers.
        if (record.type == 9) inSheet = true;
        if (!inSheet && record.type != 1) records.push_back(std::move(record));
        if (record.type == 10) inSheet = false;
    }
    // fileOf renews the check record only when it is the last one, so the filter must have left it
    // there.
    ASSERT_EQ(records.back().type, kCheckRecord);
    writeWholeFile(path, fileOf(records));
    world.alerts.clear();
    EXPECT_EQ(WorkbookMgr::openWorkbookFile(path), nullptr);
    ASSERT_EQ(world.alerts.size(), 1u);
    EXPECT_NE(world.alerts[0].find("no sheet"), std::string::npos) << world.alerts[0];
}

TEST_F(WorkbookFileTest, ACutFileIsRefusedWithOneAlert) {
    const ByteBuffer file = savedSample();
    const std::string cut = folder.file("cut.vorn3");
    // Starts with an empty file, which must be refused in the same way, and goes on with the first
    // 97 bytes, 194 and so on.
    for (std::size_t size = 0; size < file.size(); size += 97) {
        writeWholeFile(cut, ByteBuffer(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)));
        world.alerts.clear();
        EXPECT_EQ(WorkbookMgr::openWorkbookFile(cut), nullptr) << size;
        EXPECT_EQ(world.alerts.size(), 1u) << size;
    }
}

TEST_F(WorkbookFileTest, AFileWithAFlippedRecordHeaderIsRefusedWithOneAlert) {
    // Without its check, so that the loader itself meets each fault.
    const ByteBuffer file = withoutCheckRecord(savedSample());
    const std::string damaged = folder.file("damaged.vorn3");
    for (const FileRecord& record : recordsOf(file)) {
        // Goes through the eight header bytes at the start of each record. XOR with 0xFF inverts
        // the whole byte, so the value always changes, and each round starts from an undamaged
        // copy.
        for (std::size_t byte = 0; byte < 8; ++byte) {
            ByteBuffer bad = file;
            bad[record.offset + byte] ^= 0xFF;
            writeWholeFile(damaged, bad);
            world.alerts.clear();
            // A wrong length misframes everything after it; a type turned
            // unknown loses a record the workbook needs.
            EXPECT_EQ(WorkbookMgr::openWorkbookFile(damaged), nullptr)
                << "record " << record.type << " at " << record.offset << " byte " << byte;
            EXPECT_EQ(world.alerts.size(), 1u);
        }
    }
}

// Whole records changed, removed or added: each case with the alert it
// gives, or none when the file still loads.
TEST_F(WorkbookFileTest, WholeRecordsOutOfPlaceAreRefusedOrSkipped) {
    const std::vector<FileRecord> saved = recordsOf(savedSample());
    // Position of the nth record of a type, counted from 0. nth is lowered only when the type
    // matches, so indexOf(8, 1) passes the first record of type 8 and returns the second. It
    // searches the saved list and not the edited one, so each position must be used before an edit
    // shifts the records.
    auto indexOf = [&saved](std::uint32_t type, int nth) {
        for (std::size_t i = 0; i < saved.size(); ++i)
            if (saved[i].type == type && nth-- == 0) return i;
        throw std::runtime_error("no such record");
    };
    using Edit = std::function<void(std::vector<FileRecord>&)>;
    struct Case {
        const char* what;
        Edit edit;
        const char* alert;  // start of the one alert; null: loads without one
    };
    const Case cases[] = {
        {"a sheet start without its sheet", [&](auto& r) { r.erase(r.begin() + indexOf(8, 0)); },
         "Loading Sheet:|Sheet Data Not Found!"},
        {"two sheets with one key",
         [&](auto& r) {
             // Bytes 1 and 2 of a sheet's type 8 record hold its key; this gives the second sheet
             // the key of the first.
             std::copy_n(r[indexOf(8, 0)].body.begin() + 1, 2, r[indexOf(8, 1)].body.begin() + 1);
         },
         "File IO Error:|"},
        {"a lost sheet index", [&](auto& r) { r.erase(r.begin() + indexOf(1, 2)); }, "File IO Error:|"},
        {"a second workbook record", [&](auto& r) { r.insert(r.begin() + indexOf(2, 0), r[indexOf(2, 0)]); },
         "File IO Error:|"},
        {"a sheet record outside a sheet", [&](auto& r) { r.insert(r.begin() + indexOf(2, 0), r[indexOf(24, 0)]); },
         "File IO Error:|"},
        {"a record of an unknown type", [&](auto& r) { r.insert(r.begin() + indexOf(2, 0), FileRecord{0, 77, {}}); },
         nullptr},
        {"bytes after the end record", [&](auto& r) { r.push_back(FileRecord{0, 2, {1, 2, 3}}); }, nullptr},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that edits do not add up.
        std::vector<FileRecord> records = saved;
        c.edit(records);
        writeWholeFile(path, fileOf(records));
        world.alerts.clear();
        auto loaded = WorkbookMgr::openWorkbookFile(path);
        if (!c.alert) {
            EXPECT_NE(loaded, nullptr) << c.what;
            EXPECT_TRUE(world.alerts.empty()) << c.what;
            continue;
        }
        EXPECT_EQ(loaded, nullptr) << c.what;
        ASSERT_EQ(world.alerts.size(), 1u) << c.what;
        // rfind with start 0 can match only at the beginning, so this tests for a prefix.
        EXPECT_EQ(world.alerts[0].rfind(c.alert, 0), 0u) << c.what << ": " << world.alerts[0];
    }
}

TEST_F(WorkbookFileTest, TablesOfPartsNotBuiltAreWrittenEmptyAndKeptAsRead) {
    std::vector<FileRecord> records = recordsOf(savedSample());
    // Returns a reference into records, so assigning to the result below replaces the body in the
    // list itself.
    auto bodyOf = [&records](BookRecord type) -> ByteBuffer& {
        for (FileRecord& record : records)
            if (record.type == recordType(type)) return record.body;
        throw std::runtime_error("no such record");
    };
    EXPECT_EQ(bodyOf(BookRecord::Extracts), emptyEngineTableRecord());
    EXPECT_EQ(bodyOf(BookRecord::Scripts), emptyScriptRecord());
    EXPECT_EQ(bodyOf(BookRecord::ReportFormats), emptyReportTableRecord());
    {
        TypedUnarchiver report(bodyOf(BookRecord::ReportFormats));
        EXPECT_EQ(report.decodeInt(), 16);
        EXPECT_EQ(report.decodeInt(), 0);
    }

    // One query as some later version would write it.
    TypedArchiver query;
    query.encodeString("Customers");
    TypedArchiver table;
    table.encodeUInt(1);
    table.encodeTaggedPart(0x0F, query.takeData());
    bodyOf(BookRecord::Queries) = table.takeData();
    TypedArchiver button;
    for (float v : {10.0f, 12.0f, 24.0f, 24.0f}) button.encodeFloat(v);
    button.encodeUInt(0x200);
    button.encodeString("save:");
    bodyOf(BookRecord::CommandButton) = button.takeData();
    // fileOf does not change the list it is given, so records keeps its old index and check
    // bodies; the comparison at the end has to leave those two types out.
    const ByteBuffer file = fileOf(records);
    writeWholeFile(path, file);

    auto loaded = WorkbookMgr::openWorkbookFile(path);
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->save(false));
    const std::vector<FileRecord> again = recordsOf(readWholeFile(path));
    ASSERT_EQ(typesOf(again), typesOf(records));
    for (std::size_t i = 0; i < again.size(); ++i) {
        // Offsets moved with the longer bodies, and the check with the bytes.
        if (again[i].type == recordType(BookRecord::SheetIndex) || again[i].type == kCheckRecord) continue;
        EXPECT_EQ(again[i].body, records[i].body) << "record " << again[i].type;
    }
}

TEST_F(WorkbookFileTest, RevertReadsTheSavedWorkbookAgain) {
    auto book = makeSampleWorkbook(path);
    ASSERT_TRUE(book->save(false));
    // Used only for the edit before the revert. The checks afterwards fetch the sheet through the
    // document again, which by then holds sheets read from the file.
    Sheet* costs = book->document().sheetAt(0);
    costs->setCellString("1000", makeAddress(0, 0), 0, nullptr, nullptr, 0, 0);
    book->addSheet();
    ASSERT_TRUE(book->document().hasChanged());

    // Any answer but the default must leave the workbook alone, the added fourth sheet included.
    world.answer = kWorkbookAlertDefault + 1;  // Cancel
    EXPECT_FALSE(book->revertToSaved());
    EXPECT_EQ(book->document().count(), 4);

    world.answer = kWorkbookAlertDefault;
    world.alerts.clear();
    ASSERT_TRUE(book->revertToSaved());
    EXPECT_EQ(world.alerts, std::vector<std::string>{"Vorn|You will lose all unsaved changes"});
    EXPECT_EQ(book->document().count(), 3);
    EXPECT_EQ(number(*book, 0, makeAddress(0, 0)), 10.0);
    EXPECT_EQ(book->sheetIndex(), 1);
    EXPECT_FALSE(book->document().hasChanged());
    // Undo steps recorded before the revert would act on cells that have since been replaced.
    EXPECT_EQ(book->undoMgr().numberOfUndos(), 0u);
    // The reverted sheets belong to this window.
    EXPECT_EQ(book->document().sheetAt(0)->owningBook, book.get());
    ASSERT_TRUE(book->save(false));
}

TEST_F(WorkbookFileTest, RevertInOneWindowLeavesTheOtherWindowsTheirSheets) {
    auto book = makeSampleWorkbook(path);
    ASSERT_TRUE(book->save(false));
    // Both windows show one document, so the edit made through the first is seen in the second as
    // well. The revert must then give the first window a document of its own and leave the shared
    // one, edit included, to the other.
    auto other = book->anotherWindow();
    book->document().sheetAt(0)->setCellString("1000", makeAddress(0, 0), 0, nullptr, nullptr, 0, 0);

    ASSERT_TRUE(book->revertToSaved());
    EXPECT_EQ(number(*book, 0, makeAddress(0, 0)), 10.0);
    EXPECT_EQ(number(*other, 0, makeAddress(0, 0)), 1000.0);
    EXPECT_NE(&book->document(), &other->document());
    EXPECT_EQ(other->document().windowCount(), 1);
    EXPECT_EQ(other->document().sheetAt(0)->owningBook, other.get());
}

TEST_F(WorkbookFileTest, AFailedRevertLeavesTheWorkbookAsItWas) {
    auto book = makeSampleWorkbook(path);
    ASSERT_TRUE(book->save(false));
    book->document().sheetAt(0)->setCellString("1000", makeAddress(0, 0), 0, nullptr, nullptr, 0, 0);
    ByteBuffer file = readWholeFile(path);
    // Half a file cannot load. The new workbook must therefore be read completely before the old
    // one is given up, or this revert would lose the edited sheets.
    writeWholeFile(path, ByteBuffer(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2)));

    world.alerts.clear();
    EXPECT_FALSE(book->revertToSaved());
    EXPECT_EQ(world.alerts.size(), 2u);  // the question, then the one error
    EXPECT_EQ(number(*book, 0, makeAddress(0, 0)), 1000.0);
    EXPECT_EQ(book->document().count(), 3);
    EXPECT_TRUE(book->document().hasChanged());
}

TEST_F(WorkbookFileTest, RevertOfABookNeverSavedAsksNothing) {
    auto book = WorkbookMgr::initNew("UNTITLED-1");
    EXPECT_FALSE(book->revertToSaved());
    EXPECT_TRUE(world.alerts.empty());
}

TEST_F(WorkbookFileTest, AFailedSaveKeepsTheOldFileAndSaysSo) {
    auto book = makeSampleWorkbook(path);
    ASSERT_TRUE(book->save(false));
    const ByteBuffer old = readWholeFile(path);
    book->document().sheetAt(0)->setCellString("1000", makeAddress(0, 0), 0, nullptr, nullptr, 0, 0);
    ASSERT_TRUE(book->document().hasChanged());

    world.alerts.clear();
    // Starts as true, so that the check below passes only if save itself reported the failure.
    bool saved = true;
    {
        // Limits the file size to 300 bytes, too few for the sample, so writing fails partway. The
        // block ends the limit before the files are read and compared.
        FileSizeLimit full(300);
        saved = book->save(true);
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(world.alerts.size(), 1u);
    EXPECT_EQ(world.alerts[0].rfind("File IO Error:|", 0), 0u) << world.alerts[0];
    EXPECT_EQ(readWholeFile(path), old);
    EXPECT_TRUE(book->document().hasChanged());
    EXPECT_EQ(folder.names(), std::vector<std::string>{"Budget.vorn3"});  // no backup, no temporary file left

    world.alerts.clear();
    // A folder that does not exist fails at opening the file, not at writing it, and gives a
    // different alert.
    book->setPathName(folder.file("missing/Budget.vorn3"));
    EXPECT_FALSE(book->save(false));
    EXPECT_EQ(world.alerts, std::vector<std::string>{"Vorn|Cannot open file " + folder.file("missing/Budget.vorn3")});
}

TEST_F(WorkbookFileTest, SavingWithBackupKeepsTheOldFileBesideTheNewOne) {
    auto book = makeSampleWorkbook(path);
    ASSERT_TRUE(book->save(true));
    const ByteBuffer first = readWholeFile(path);
    book->document().sheetAt(0)->setCellString("1000", makeAddress(0, 0), 0, nullptr, nullptr, 0, 0);
    ASSERT_TRUE(book->save(true));
    // The backup has the file's own name with "~" added and holds the bytes of the save before.
    EXPECT_EQ(readWholeFile(path + "~"), first);
    EXPECT_NE(readWholeFile(path), first);
    EXPECT_FALSE(book->document().hasChanged());
}

TEST_F(WorkbookFileTest, SaveAsRenamesTheBookAndTellsEveryWorkbook) {
    auto book = makeSampleWorkbook(path);
    // Declared before the observer, whose callback holds a reference to it, so that it is
    // destroyed after it.
    std::vector<std::string> told;
    NotificationObserver observer = NotificationCenter::defaultCenter().observe(
        "VornWorkbookNameChanged", nullptr, [&told](const Notification& note) {
            told.push_back(*note.info<std::string>("OldName") + ">" + *note.info<std::string>("NewName"));
        });
    const std::string other = folder.file("Plan.v3");
    ASSERT_TRUE(book->saveAs(other, false));
    EXPECT_EQ(told, std::vector<std::string>{path + ">" + other});
    // saveAs drops the extension from the book's name, while opening a file keeps it, as the last
    // line of this test shows.
    EXPECT_EQ(book->name(), "Plan");
    EXPECT_EQ(book->pathName(), other);
    EXPECT_FALSE(book->document().hasChanged());
    auto loaded = WorkbookMgr::openWorkbookFile(other);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->name(), "Plan.v3");
}

TEST_F(WorkbookFileTest, AFailedSaveAsKeepsTheOldPathAndTellsNoWorkbook) {
    auto book = makeSampleWorkbook(path);
    ASSERT_TRUE(book->save(false));
    // Taken before the attempt, since a failed saveAs has to leave or put back the name and title
    // along with the path.
    const std::string oldName = book->name();
    const std::string oldTitle = book->windowTitle();
    int told = 0;
    NotificationObserver observer = NotificationCenter::defaultCenter().observe(
        "VornWorkbookNameChanged", nullptr, [&told](const Notification&) { ++told; });
    world.alerts.clear();
    EXPECT_FALSE(book->saveAs(folder.file("missing/Plan.v3"), false));
    EXPECT_EQ(world.alerts.size(), 1u);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(book->pathName(), path);
    EXPECT_EQ(book->name(), oldName);
    EXPECT_EQ(book->windowTitle(), oldTitle);
    EXPECT_TRUE(book->document().hasChanged());  // the file on disk is not what the window shows
    EXPECT_TRUE(book->save(false));              // and Save still goes to the old file
}

TEST_F(WorkbookFileTest, DisplayFormatsKeepTheirKindAndSeparators) {
    auto book = WorkbookMgr::initNew("UNTITLED-1");
    DisplayFormatTable& table = book->document().displayFormats;
    // Removes the formats a new workbook starts with, so that the three added below get the
    // indexes 0, 1 and 2.
    table.clear();
    table.append("%d.%m.%Y", "Birthday", false);  // a date format whose name does not say so
    table.append("#,##0.00", "Money", true);
    table.numberFormatterAt(1)->setThousandSeparator(".");
    table.numberFormatterAt(1)->setDecimalSeparator(",");
    table.append("0", "Plain", true);
    table.numberFormatterAt(2)->setHasThousandSeparators(false);

    const ByteBuffer formats = book->_writeDisplayFormatTableRecord();
    const ByteBuffer separators = book->_writeAncilliaryDisplayFormatData();
    auto other = WorkbookMgr::initNew("UNTITLED-2");
    // The formats have to be read first: the separator record refers to entries by index and needs
    // a number format at each of them.
    other->_readDisplayFormatTableRecord(formats);
    other->_readAncilliaryDisplayFormatData(separators);
    DisplayFormatTable& read = other->document().displayFormats;
    ASSERT_EQ(read.count(), 3);
    EXPECT_TRUE(read.formatterAtIndex(0)->isDateFormatter());
    EXPECT_EQ(std::string(read.nameAtIndex(1)), "Money");
    EXPECT_EQ(read.numberFormatterAt(1)->thousandSeparator(), ".");
    EXPECT_EQ(read.numberFormatterAt(1)->decimalSeparator(), ",");
    EXPECT_FALSE(read.numberFormatterAt(2)->hasThousandSeparators());
    // Writing the separators again also covers what the checks above do not read one by one.
    EXPECT_EQ(other->_writeAncilliaryDisplayFormatData(), separators);

    // A separator group for an entry that is not a number format cannot be
    // read past: the record is refused.
    TypedArchiver bad;
    // Entry 0 is the date format "Birthday", so it has no separators to set.
    bad.encodeInt(0);
    bad.encodeChar(0);
    bad.encodeString(".");
    EXPECT_THROW(other->_readAncilliaryDisplayFormatData(bad.takeData()), ArchiveError);
}

}  // namespace

namespace {

TEST(WorkbookWindowRecordTest, ReadsBackWhatItWroteAndRefusesWhatNoWindowHas) {
    WorkbookWindowRecord window;
    window.frame = {10, 20, 640, 400};
    window.vSplitBase = makeAddress(0, 3);
    window.vSplitSize = 120;
    EXPECT_EQ(WorkbookWindowRecord::read(window.write()), window);
    EXPECT_FALSE(WorkbookWindowRecord::read(WorkbookWindowRecord{}.write()).hasHSplit());

    const ByteBuffer whole = window.write();
    // Changes one field of a default record and writes it. The bad value has to get through
    // write() unhindered, because read() is where it must be refused.
    auto damaged = [](auto change) {
        WorkbookWindowRecord bad;
        change(bad);
        return bad.write();
    };
    // One bad value per record, and last a good record cut six bytes short. They are all built
    // before the loop, so only read() can throw inside EXPECT_THROW.
    const ByteBuffer cases[] = {
        damaged([](WorkbookWindowRecord& w) { w.frame.width = std::numeric_limits<float>::infinity(); }),
        damaged([](WorkbookWindowRecord& w) { w.frame.height = -1; }),
        damaged([](WorkbookWindowRecord& w) { w.hSplitBase = CellAddress{0x8000000000000001ull}; }),
        damaged([](WorkbookWindowRecord& w) { w.vSplitSize = -4; }),
        ByteBuffer(whole.begin(), whole.end() - 6),
    };
    for (const ByteBuffer& body : cases) EXPECT_THROW(WorkbookWindowRecord::read(body), ArchiveError);
}

}  // namespace

}  // namespace vorn
