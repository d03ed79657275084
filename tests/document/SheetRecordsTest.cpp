// A sheet's records: a workbook of two sheets whose formulas read each
// other is saved sheet by sheet, loaded into a new workbook and saved again,
// in a memory archive and in a file; damaged sheets (cut short, flipped
// header bytes, records missing, doubled or out of place) are refused with
// one error and no sheet.

#include "DocumentTestSupport.h"
#include "document/ArchiveHead.h"
#include "platform/foundation/FileIOError.h"
#include "document/MemoryFileSource.h"
#include "document/SheetRecords.h"
#include "document/VornArchiver.h"
#include "engine/Cells.h"
#include "engine/FixedFontProvider.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

namespace {

CellAddress at(const char* text) {
    CellAddress a = CellAddress::none();
    EXPECT_GT(isCellNum(text, a, 0), 0) << text;
    return a;
}

std::unique_ptr<Sheet> blankSheet(const char* name) {
    auto sheet = std::make_unique<Sheet>();
    sheet->init();
    sheet->name = name;
    return sheet;
}

std::vector<Sheet*> sheetsOf(const WorkbookMgr& book) {
    std::vector<Sheet*> sheets;
    for (int i = 0; i < book.document().count(); ++i) sheets.push_back(book.document().sheetAt(i));
    return sheets;
}

// Each sheet bracketed by 9 and 10, then the end of the file, as the
// workbook file holds them.
void writeSheets(VornArchiver& archive, const std::vector<Sheet*>& sheets) {
    for (Sheet* sheet : sheets) {
        archive.writeARecord({}, kSheetStartRecord);
        SheetRecords::save(*sheet, archive);
        archive.writeARecord({}, kSheetEndRecord);
    }
    archive.writeARecord({}, 32);
    archive.finishWriteAndClose();
}

ByteBuffer saveToMemory(const std::vector<Sheet*>& sheets) {
    VornArchiver archive;
    archive.openMemoryForWriting();
    writeSheets(archive, sheets);
    return archive.getMemoryData();
}

void freeAll(std::vector<std::unique_ptr<Sheet>>& sheets) {
    for (auto& sheet : sheets)
        if (sheet) sheet->free();
    sheets.clear();
}

// Sheets loaded before a later one fails are freed.
struct LoadedSheets {
    std::vector<std::unique_ptr<Sheet>> sheets;
    ~LoadedSheets() { freeAll(sheets); }
};

// Skips the head and reads each bracketed sheet until record 32.
std::vector<std::unique_ptr<Sheet>> loadSheets(VornArchiver& archive) {
    LoadedSheets loaded;
    auto& sheets = loaded.sheets;
    std::uint32_t type = 0;
    archive.readARecord(type);
    EXPECT_EQ(type, kBOFRecordType);
    for (;;) {
        archive.readARecord(type);
        if (type == 32) break;
        EXPECT_EQ(type, kSheetStartRecord);
        sheets.push_back(SheetRecords::initAndLoad(archive, nullptr));
    }
    return std::move(sheets);
}

std::vector<std::unique_ptr<Sheet>> loadFromMemory(const ByteBuffer& bytes) {
    VornArchiver archive;
    archive.openMemoryForReading(bytes);
    return loadSheets(archive);
}

std::vector<std::unique_ptr<Sheet>> loadFromFileBytes(const ByteBuffer& bytes) {
    VornArchiver archive;
    archive.openSourceForReading(std::make_unique<MemoryFileSource>(bytes));
    return loadSheets(archive);
}

// What a cell shows and holds, for comparing two sheets.
std::string describe(Sheet& sheet, const char* where) {
    ACell* cell = sheet.cells.findCell(at(where));
    if (!cell) return "(no cell)";
    std::string out = std::to_string(cell->value().type) + "|";
    if (cell->value().type == kValueString && cell->value().string) out += cell->value().string;
    else if (cell->value().type == kValueError) out += std::to_string(cell->valueError());
    else out += std::to_string(cell->valueNumber());
    out += "|" + sheet.getCellString(at(where));
    out += "|" + std::string(cell->displayString() ? cell->displayString() : "");
    return out;
}

const char* const kMainCells[] = {"A1", "A2", "A3", "B1", "B2", "C1", "D5", "AA1000", "A11", "BR11"};
const char* const kCostsCells[] = {"A1", "A2", "B1", "C1", "C2"};

// Two sheets, "Main" and "Costs", in one workbook: numbers, strings, dates
// and formulas (one reading the other sheet), fonts, colours, borders, a
// row of 70 formats, a wide column, a hidden row and a page break, a
// header text and a print range, a current cell and range.
struct SheetFileTest : ::testing::Test {
    FixedFontProvider fonts;
    std::unique_ptr<WorkbookMgr> book;

    SheetFileTest() {
        FontProvider::setCurrent(&fonts);
        std::vector<std::unique_ptr<Sheet>> sheets;
        sheets.push_back(blankSheet("Main"));
        sheets.push_back(blankSheet("Costs"));
        book = WorkbookMgr::initToSheetList("Book", std::move(sheets));
        Sheet& main = this->main();
        Sheet& costs = this->costs();
        enter(costs, "A1", "11");
        enter(costs, "A2", "22");
        enter(costs, "B1", "on costs");
        enter(costs, "C1", "1/1/2001");
        enter(costs, "C2", "=\"Main\"!A1*100");
        enter(main, "A1", "1");
        enter(main, "A2", "=A1*2");
        enter(main, "A3", "=SUM(\"Costs\"!A1:A2)+A2");
        enter(main, "B1", "hello");
        enter(main, "B2", "=B1&\" world\"");
        enter(main, "C1", "12/25/2026");
        enter(main, "D5", "=C1+1");
        enter(main, "AA1000", "3.25");

        main.cells.setCellToBorder(at("A1"), 2);
        main.cells.setCellToColor(at("B1"), 0x00336699);
        main.cells.setCellToBkgColor(at("B2"), 0x05112233);
        main.cells.setCellToAlignment(at("A2"), 1);
        pFont times;
        times.initName("Times-Roman", 14.0f);
        main.cells.setCellToFont(at("B1"), &times);
        times.free();
        // Row 11 holds 70 cells of distinct colours: more than 64 formats,
        // and a row whose cell capacity has doubled several times.
        for (int column = 0; column < 70; ++column) {
            const CellAddress address = makeAddress(10, static_cast<std::uint32_t>(column));
            main.cells.setCellToNumber(address, column);
            main.cells.setCellToColor(address, 0x010101u * static_cast<unsigned>(column + 1));
        }
        main.cells.columnSizes().setSizeOf(1, 120);
        main.cells.rowSizes().hide(3, 1);
        main.cells.rowSizes().setBreak(7, 1);
        const std::string header = "Quarterly \xC3\xA9tat";
        main.cells.setTopText(&header);
        main.cells.pageSetup().titleRanges[4] = at("A1");
        main.cells.pageSetup().titleRanges[5] = at("D20");
        main.setCellAddress(at("B2"));
        main.setRange(at("A1"), at("C3"));
        main.doRecalc();
        costs.doRecalc();
    }
    ~SheetFileTest() override {
        book.reset();
        FontProvider::setCurrent(nullptr);
    }

    Sheet& main() { return *book->document().sheetAt(0); }
    Sheet& costs() { return *book->document().sheetAt(1); }

    static void enter(Sheet& sheet, const char* where, const char* text) {
        ASSERT_NE(sheet.setCellString(text, at(where), 0, nullptr, nullptr, 0, 0), 0) << where << " " << text;
    }

    // The values, inputs and display texts of both sheets' cells.
    static std::vector<std::string> contents(Sheet& main, Sheet& costs) {
        std::vector<std::string> out;
        for (const char* where : kMainCells) out.push_back(std::string("Main!") + where + " " + describe(main, where));
        for (const char* where : kCostsCells)
            out.push_back(std::string("Costs!") + where + " " + describe(costs, where));
        return out;
    }

    // The loaded sheets in a workbook of their own, recalculated.
    static std::unique_ptr<WorkbookMgr> bookOf(std::vector<std::unique_ptr<Sheet>> sheets) {
        auto loaded = WorkbookMgr::initToSheetList("Loaded", std::move(sheets));
        for (Sheet* sheet : sheetsOf(*loaded)) sheet->doRecalc();
        return loaded;
    }
};

TEST_F(SheetFileTest, ASavedWorkbookLoadsRecalculatesToTheSameValuesAndSavesToTheSameBytes) {
    const std::vector<std::string> before = contents(main(), costs());
    ASSERT_EQ(before[2], "Main!A3 0|35.000000|=SUM(\"Costs\"!A1:A2)+A2|35");  // reads the other sheet
    const ByteBuffer saved = saveToMemory(sheetsOf(*book));

    auto loaded = bookOf(loadFromMemory(saved));
    ASSERT_EQ(loaded->document().count(), 2);
    Sheet& main = *loaded->document().sheetAt(0);
    Sheet& costs = *loaded->document().sheetAt(1);
    EXPECT_EQ(contents(main, costs), before);

    // The sheets themselves.
    EXPECT_EQ(main.name, "Main");
    EXPECT_EQ(main.sheetKey, this->main().sheetKey);
    EXPECT_EQ(costs.sheetKey, this->costs().sheetKey);
    EXPECT_EQ(main.currentCell, at("B2"));
    EXPECT_EQ(main.rangeStart, at("A1"));
    EXPECT_EQ(main.rangeEnd, at("C3"));
    EXPECT_EQ(main.cells.formats().count(), this->main().cells.formats().count());
    EXPECT_GT(main.cells.formats().count(), 70);
    EXPECT_EQ(main.cells.formulaList().count(), 4);
    EXPECT_EQ(costs.cells.formulaList().count(), 1);
    EXPECT_EQ(main.cells.columnSizes().sizeOf(1), 120);
    EXPECT_TRUE(main.cells.rowSizes().isHidden(3));
    EXPECT_TRUE(main.cells.rowSizes().isBroken(7));
    EXPECT_EQ(main.cells.pageSetup().topText, "Quarterly \xC3\xA9tat");
    EXPECT_FALSE(main.cells.pageSetup().bottomText.has_value());
    EXPECT_EQ(main.cells.pageSetup().titleRanges[5], at("D20"));
    EXPECT_EQ(main.cells.fontForCell(at("B1"))->font->fontName(), "Times-Roman");
    EXPECT_EQ(main.cells.colorForCell(at("B1")), 0x00336699u);
    EXPECT_EQ(main.cells.findCell(at("A1"))->getFormat().otherInfo.border(), 2u);

    // Changing the loaded workbook reaches across its sheets.
    enter(costs, "A1", "100");
    main.doRecalc();
    EXPECT_EQ(describe(main, "A3"), "0|124.000000|=SUM(\"Costs\"!A1:A2)+A2|124");
    enter(costs, "A1", "11");
    main.doRecalc();

    EXPECT_EQ(saveToMemory(sheetsOf(*loaded)), saved);
}

TEST_F(SheetFileTest, AFileHoldsTheSameRecordsAndSavesAgainToTheSameBytes) {
    ScratchFolder folder;
    const std::string path = folder.file("Book.vorn3");
    VornArchiver out;
    ASSERT_TRUE(out.openVornFileForWriting(path, false));
    writeSheets(out, sheetsOf(*book));
    const ByteBuffer first = readWholeFile(path);

    VornArchiver in;
    ASSERT_TRUE(in.openVornFileForReading(path));
    auto loaded = bookOf(loadSheets(in));
    in.finishWriteAndClose();
    EXPECT_EQ(contents(*loaded->document().sheetAt(0), *loaded->document().sheetAt(1)), contents(main(), costs()));

    const std::string again = folder.file("Again.vorn3");
    VornArchiver out2;
    ASSERT_TRUE(out2.openVornFileForWriting(again, false));
    writeSheets(out2, sheetsOf(*loaded));
    EXPECT_EQ(readWholeFile(again), first);
}

// The records of one saved sheet, as (type, body) pairs, for building
// archives with chosen damage.
struct Record {
    std::uint32_t type;
    ByteBuffer body;
};

std::vector<Record> recordsOf(const ByteBuffer& memoryArchive) {
    VornArchiver archive;
    archive.openMemoryForReading(memoryArchive);
    std::vector<Record> records;
    while (!archive.atEnd()) {
        std::uint32_t type = 0;
        auto body = archive.readARecord(type);
        records.push_back({type, body ? *body : ByteBuffer()});
    }
    return records;
}

ByteBuffer memoryArchiveOf(const std::vector<Record>& records) {
    VornArchiver archive;
    archive.openMemoryForWriting();
    for (const Record& record : records)
        if (record.type != kBOFRecordType) archive.writeARecord(record.body, record.type);
    archive.finishWriteAndClose();
    return archive.getMemoryData();
}

// The same records as a file holds them: each header, then its body.
ByteBuffer fileBytesOf(const std::vector<Record>& records) {
    ByteBuffer bytes;
    for (const Record& record : records) {
        const std::uint32_t header[2] = {record.type, static_cast<std::uint32_t>(record.body.size())};
        const auto* raw = reinterpret_cast<const std::uint8_t*>(header);
        bytes.insert(bytes.end(), raw, raw + sizeof header);
        bytes.insert(bytes.end(), record.body.begin(), record.body.end());
    }
    return bytes;
}

std::vector<std::uint32_t> typesOf(const std::vector<Record>& records) {
    std::vector<std::uint32_t> types;
    for (const Record& record : records) types.push_back(record.type);
    return types;
}

TEST_F(SheetFileTest, ASheetWritesItsRecordsInTheirOrder) {
    Sheet& costs = this->costs();
    const std::vector<Record> records = recordsOf(saveToMemory({&costs}));
    std::vector<std::uint32_t> want = {kBOFRecordType, kSheetStartRecord, kSheetRecord, kFontRecord,
                                       kGlobalFormatRecord};
    for (int i = 0; i < costs.cells.formats().count(); ++i) want.push_back(kFormatRecord);
    for (std::uint32_t type : std::initializer_list<std::uint32_t>{kRowSizeRecord, kColumnSizeRecord, kRowTableRecord, kRowHeaderRecord, kRowCellsRecord,
                               kRowHeaderRecord, kRowCellsRecord, kPrintSettingsRecord, kStoreEndRecord,
                               kSheetEndRecord, 32u})
        want.push_back(type);
    EXPECT_EQ(typesOf(records), want);
    // Saving leaves the sheet unchanged.
    EXPECT_EQ(costs.changed, 0);

    // Row 1 holds three cells: its header says so and its cells record
    // holds three cell records, tagged as cells.
    const std::size_t header = want.size() - 8;
    TypedUnarchiver row(records[header].body);
    EXPECT_EQ(row.decodeInt(), 0);
    EXPECT_EQ(row.decodeInt(), 3);
    TypedUnarchiver cells(records[header + 1].body);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cells.decodeTaggedPartHeader().tag, 0x80000004u);
        cells.decodeData();
    }
    EXPECT_TRUE(cells.atEnd());

    // No header or footer text: two zero flags and no string between.
    TypedUnarchiver page(records[want.size() - 4].body);
    for (int i = 0; i < 9; ++i) page.decodeFloat();
    EXPECT_EQ(page.decodeInt(), 0);
    EXPECT_EQ(page.decodeInt(), 0);
    EXPECT_EQ(page.decodeInt(), 1);
}

TEST(SheetRecords, AnEmptySheetWritesAnEmptyRowTableAndReadsBackWithoutRows) {
    FixedFontProvider fonts;
    FontProvider::setCurrent(&fonts);
    auto sheet = blankSheet("Empty");
    const std::vector<Record> records = recordsOf(saveToMemory({sheet.get()}));
    std::size_t table = 0;
    while (records[table].type != kRowTableRecord) ++table;
    TypedUnarchiver rows(records[table].body);
    EXPECT_EQ(rows.decodeInt(), 0);
    EXPECT_EQ(rows.decodeInt(), 64);
    EXPECT_EQ(records[table + 1].type, kPrintSettingsRecord);
    // No graphs: nothing between the print settings and the store's end.
    EXPECT_EQ(records[table + 2].type, kStoreEndRecord);

    auto loaded = loadFromMemory(memoryArchiveOf(records));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->cells.rowCount(), 0);
    EXPECT_EQ(loaded[0]->name, "Empty");
    freeAll(loaded);
    sheet->free();
    FontProvider::setCurrent(nullptr);
}

// Counts and spans are written from the cells themselves, and a store left
// out of order is sorted first: a sheet always saves to a file that loads.
TEST_F(SheetFileTest, AStoreOutOfOrderStillSavesToAFileThatLoads) {
    Sheet& sheet = costs();
    _rowHeader& first = sheet.cells.rowAt(0);
    std::swap(first.cells[0], first.cells[2]);
    auto loaded = loadFromMemory(saveToMemory({&sheet}));
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(describe(*loaded[0], "A1"), "0|11.000000|11|11");
    EXPECT_EQ(describe(*loaded[0], "C1"), describe(sheet, "C1"));
    EXPECT_EQ(loaded[0]->cells.rowAt(0).lowestColumn(), 0);
    EXPECT_EQ(loaded[0]->cells.rowAt(1).highestColumn(), 2);
    freeAll(loaded);
}

// A deleted sheet kept for undo: the head, the sheet's records and its end
// record in a memory archive, read back after the head.
TEST_F(SheetFileTest, ASheetKeptInAMemoryArchiveComesBackWhole) {
    VornArchiver out;
    out.openMemoryForWriting();
    SheetRecords::save(costs(), out);
    out.writeARecord({}, kSheetEndRecord);
    out.finishWriteAndClose();

    VornArchiver in;
    in.openMemoryForReading(out.getMemoryData());
    std::uint32_t type = 0;
    in.readARecord(type);
    ASSERT_EQ(type, kBOFRecordType);
    std::vector<std::unique_ptr<Sheet>> sheets;
    sheets.push_back(SheetRecords::initAndLoad(in, nullptr));
    EXPECT_TRUE(in.atEnd());
    auto loaded = bookOf(std::move(sheets));
    Sheet& back = *loaded->document().sheetAt(0);
    for (const char* where : {"A1", "A2", "B1", "C1"}) EXPECT_EQ(describe(back, where), describe(costs(), where)) << where;
    // Alone in a workbook, the formula keeps its text; the sheet it reads is not there.
    EXPECT_EQ(back.getCellString(at("C2")), "=\"Main\"!A1*100");
}

// Graph records (12) come after the print settings, one per graph; without
// the charts layer a graph keeps its renderer's settings as they were read.
TEST_F(SheetFileTest, GraphsAreSavedAfterThePrintSettingsAndReadBackToTheSameBytes) {
    Graph* line = costs().cells.newGraphAt(VRect{10, 10, 100, 50});
    line->setType(kGraphLine);
    line->keptChartRecord = {1, 2, 3};
    costs().cells.newGraphAt(VRect{5, 5, 20, 20})->setType(kGraphOval);
    const ByteBuffer saved = saveToMemory({&costs()});
    const std::vector<Record> records = recordsOf(saved);
    std::size_t end = 0;
    while (records[end].type != kStoreEndRecord) ++end;
    EXPECT_EQ(records[end - 1].type, kGraphRecord);
    EXPECT_EQ(records[end - 2].type, kGraphRecord);
    EXPECT_EQ(records[end - 3].type, kPrintSettingsRecord);

    auto loaded = loadFromMemory(saved);
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_EQ(loaded[0]->cells.graphCount(), 2);
    EXPECT_EQ(loaded[0]->cells.graphs()[0].keptChartRecord, (ByteBuffer{1, 2, 3}));
    EXPECT_EQ(loaded[0]->cells.graphs()[1].type, kGraphOval);
    EXPECT_EQ(saveToMemory({loaded[0].get()}), saved);
    freeAll(loaded);
}

// A recalculation running while the sheet was written is no state of the
// loaded sheet: taken over, its flag would make the sheet drop every
// recalculation asked of it.
TEST_F(SheetFileTest, AStoredRecalculatingFlagIsNotTakenOver) {
    costs().recalculating = 1;
    const ByteBuffer saved = saveToMemory({&costs()});
    costs().recalculating = 0;
    auto loaded = bookOf(loadFromMemory(saved));
    Sheet& sheet = *loaded->document().sheetAt(0);
    EXPECT_EQ(sheet.recalculating, 0);
    enter(sheet, "A1", "5");
    enter(sheet, "D1", "=A1+1");
    enter(sheet, "A1", "7");
    sheet.doRecalc();
    EXPECT_EQ(sheet.cells.findCell(at("D1"))->value().number, 8.0);
}

// Not a sheet record where one belongs: the record is left for the caller
// (who shows "Sheet Data Not Found!"), in memory and in a file.
TEST(SheetRecords, WithoutASheetRecordNothingIsReadAndNoSheetIsMade) {
    for (bool file : {false, true}) {
        ScratchFolder folder;
        VornArchiver out;
        const std::string path = folder.file("NoSheet.vorn3");
        if (file) ASSERT_TRUE(out.openVornFileForWriting(path, false));
        else out.openMemoryForWriting();
        out.writeARecord({}, kSheetStartRecord);
        TypedArchiver other;
        other.encodeInt(42);
        out.writeARecord(other.takeData(), 12);
        out.writeARecord({}, kSheetEndRecord);
        out.finishWriteAndClose();

        VornArchiver in;
        if (file) ASSERT_TRUE(in.openVornFileForReading(path));
        else in.openMemoryForReading(out.getMemoryData());
        std::uint32_t type = 0;
        in.readARecord(type);
        in.readARecord(type);
        ASSERT_EQ(type, kSheetStartRecord);
        try {
            SheetRecords::initAndLoad(in, nullptr);
            ADD_FAILURE() << "a sheet was made";
        } catch (const SheetDataNotFound& error) {
            EXPECT_STREQ(error.what(), "Sheet Data Not Found!");
        }
        const auto body = in.readARecord(type);
        EXPECT_EQ(type, 12u) << (file ? "file" : "memory");
        ASSERT_TRUE(body.has_value());
        EXPECT_EQ(TypedUnarchiver(*body).decodeInt(), 42);
        in.readARecord(type);
        EXPECT_EQ(type, kSheetEndRecord);
        EXPECT_TRUE(in.atEnd());
    }
}

// Loading either gives every sheet or fails with the archive's or the
// file's error, never a crash, a leak or a partial sheet.
bool loadFails(const std::function<std::vector<std::unique_ptr<Sheet>>()>& load, std::string* message = nullptr) {
    try {
        auto sheets = load();
        freeAll(sheets);
        return false;
    } catch (const ArchiveError& error) {
        if (message) *message = error.what();
        return true;
    } catch (const FileIOError& error) {
        if (message) *message = error.what();
        return true;
    }
}

struct Damage {
    const char* name;
    std::function<void(std::vector<Record>&)> apply;
    const char* message;  // a part of the error's text
};

std::size_t indexOf(const std::vector<Record>& records, std::uint32_t type, int nth = 0) {
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].type == type && nth-- == 0) return i;
    throw std::logic_error("no such record");
}

ByteBuffer ints(std::initializer_list<int> values) {
    TypedArchiver archiver;
    for (int value : values) archiver.encodeInt(value);
    return archiver.takeData();
}

TEST_F(SheetFileTest, DamagedSheetsAreRefusedWithOneError) {
    Sheet* const sheets[] = {&main()};
    const std::vector<Record> good = recordsOf(saveToMemory({sheets[0]}));
    const auto drop = [](std::uint32_t type, int nth = 0) {
        return [=](std::vector<Record>& r) { r.erase(r.begin() + static_cast<std::ptrdiff_t>(indexOf(r, type, nth))); };
    };
    const auto twice = [](std::uint32_t type) {
        return [=](std::vector<Record>& r) {
            const std::size_t i = indexOf(r, type);
            r.insert(r.begin() + static_cast<std::ptrdiff_t>(i), r[i]);
        };
    };
    const auto body = [](std::uint32_t type, int nth, ByteBuffer replacement) {
        return [=](std::vector<Record>& r) { r[indexOf(r, type, nth)].body = replacement; };
    };
    const Damage cases[] = {
        {"no font table", drop(kFontRecord), "no font table"},
        {"no sheet defaults", drop(kGlobalFormatRecord), "no sheet defaults"},
        {"no row sizes", drop(kRowSizeRecord), "no row sizes"},
        {"no print settings", drop(kPrintSettingsRecord), "no print settings"},
        {"two row tables", twice(kRowTableRecord), "appears twice"},
        {"two column size tables", twice(kColumnSizeRecord), "appears twice"},
        {"row sizes stored as columns",
         [](std::vector<Record>& r) { r[indexOf(r, kRowSizeRecord)].body = r[indexOf(r, kColumnSizeRecord)].body; },
         "other axis"},
        {"a row header without its cells", drop(kRowCellsRecord, 1), "is followed by record 27"},
        {"cells without their row header", drop(kRowHeaderRecord, 1), "without their row header"},
        {"a row fewer than the row table says", body(kRowTableRecord, 0, ints({7, 64, 0, 999})), "7 rows but 6"},
        {"more rows than the row table says", body(kRowTableRecord, 0, ints({5, 64, 0, 999})), "more row headers"},
        {"a capacity below the row count", body(kRowTableRecord, 0, ints({6, 5, 0, 999})), "capacity"},
        {"a wrong lowest row", body(kRowTableRecord, 0, ints({6, 64, 1, 999})), "do not match"},
        {"a row claiming more cells", body(kRowHeaderRecord, 0, ints({0, 4, 16, 0, 2})), "3 of its 4 cells"},
        {"a row claiming fewer cells", body(kRowHeaderRecord, 0, ints({0, 2, 16, 0, 2})), "more than its 2"},
        {"a row's cells under another row's header",
         [](std::vector<Record>& r) { std::swap(r[indexOf(r, kRowCellsRecord, 1)].body, r[indexOf(r, kRowCellsRecord, 2)].body); },
         "row"},
        {"rows out of order",
         [](std::vector<Record>& r) {
             const std::size_t a = indexOf(r, kRowHeaderRecord, 1), b = indexOf(r, kRowHeaderRecord, 2);
             std::swap(r[a], r[b]);
             std::swap(r[a + 1], r[b + 1]);
         },
         "follows row"},
        {"a negative row", body(kRowHeaderRecord, 0, ints({-1, 3, 16, 0, 2})), "no row of a sheet"},
        {"an empty row with a column span", body(kRowHeaderRecord, 0, ints({0, 0, 16, 0, 1})), "column span"},
        {"a format fewer than the cells use", drop(kFormatRecord, 5), "format index"},
        {"a record that has no place in a store",
         [](std::vector<Record>& r) { r.insert(r.begin() + static_cast<std::ptrdiff_t>(indexOf(r, kRowTableRecord)), {99, {}}); },
         "record 99"},
        {"the store's end missing", drop(kStoreEndRecord), "record 10"},
        {"a graph record that is no whole record",
         [](std::vector<Record>& r) {
             r.insert(r.begin() + static_cast<std::ptrdiff_t>(indexOf(r, kStoreEndRecord)), {kGraphRecord, {'i', 1, 2}});
         },
         ""},
        {"a graph record of another layout",
         [](std::vector<Record>& r) {
             TypedArchiver graph;
             graph.encodeInt(258);
             graph.encodeString("a line");
             r.insert(r.begin() + static_cast<std::ptrdiff_t>(indexOf(r, kStoreEndRecord)), {kGraphRecord, graph.takeData()});
         },
         ""},
        {"the sheet's end missing", drop(kSheetEndRecord), "record 32"},
        {"a body cut short",
         [](std::vector<Record>& r) { r[indexOf(r, kGlobalFormatRecord)].body.resize(10); },
         ""},
        {"a sheet record without a name",
         [](std::vector<Record>& r) {
             ByteBuffer& b = r[indexOf(r, kSheetRecord)].body;
             TypedUnarchiver u(b);
             TypedArchiver a;
             a.encodeUShort(u.decodeUShort());
             a.encodeDoubleBits(u.decodeDoubleBits());
             b = a.takeData();
         },
         ""},
        {"a current range with one corner",
         [](std::vector<Record>& r) {
             TypedArchiver a;
             a.encodeUShort(3);
             a.encodeDoubleBits(at("A1").bits);
             for (int i = 0; i < 4; ++i) a.encodeInt(0);
             a.encodeDoubleBits(at("A1").bits);
             a.encodeDoubleBits(CellAddress::none().bits);
             a.encodeString("Main");
             r[indexOf(r, kSheetRecord)].body = a.takeData();
         },
         "one corner"},
        {"a print scale of 0",
         [](std::vector<Record>& r) {
             ByteBuffer& b = r[indexOf(r, kPrintSettingsRecord)].body;
             std::memset(b.data() + 1, 0, 4);  // the first float's bits
         },
         "scale"},
    };
    for (const Damage& damage : cases) {
        std::vector<Record> records = good;
        damage.apply(records);
        std::string message;
        EXPECT_TRUE(loadFails([&] { return loadFromMemory(memoryArchiveOf(records)); }, &message)) << damage.name;
        EXPECT_NE(message.find(damage.message), std::string::npos) << damage.name << ": " << message;
        // The user learns which sheet was lost.
        EXPECT_TRUE(message.find("in the sheet \"Main\": ") == 0 || message.find("in the sheet record: ") == 0)
            << damage.name << ": " << message;
    }
}

// The cells of a tall sheet are decoded ahead on other threads, but of two
// faults the one earlier in the file is told, whichever kinds they are: a
// cell record that does not decode, a row header refused as it is read, or
// a cell refused as it is taken in.
TEST_F(SheetFileTest, OfTwoFaultsInATallSheetTheEarlierIsTold) {
    for (int row = 100; row < 500; ++row)
        for (std::uint32_t column = 0; column < 3; ++column)
            main().cells.setCellToNumber(makeAddress(static_cast<std::uint32_t>(row), column), row + column);
    const std::vector<Record> good = recordsOf(saveToMemory({&main()}));
    // Rows 0, 1, 2, 4 and 10 come first: row 100 + k is the (5 + k)th.
    const auto rowAt = [](int row) { return row - 100 + 5; };
    const auto cutCells = [&](int row) {
        return [=](std::vector<Record>& r) {
            ByteBuffer& body = r[indexOf(r, kRowCellsRecord, rowAt(row))].body;
            body.resize(body.size() / 2);
        };
    };
    const auto negativeRow = [&](int row) {
        return [=](std::vector<Record>& r) { r[indexOf(r, kRowHeaderRecord, rowAt(row))].body = ints({-1, 3, 16, 0, 2}); };
    };
    const auto cellsOfNextRow = [&](int row) {
        return [=](std::vector<Record>& r) {
            r[indexOf(r, kRowCellsRecord, rowAt(row))].body = r[indexOf(r, kRowCellsRecord, rowAt(row) + 1)].body;
        };
    };
    struct TwoFaults {
        const char* name;
        std::function<void(std::vector<Record>&)> early;
        std::function<void(std::vector<Record>&)> late;
        const char* told;
        const char* notTold;
    };
    const TwoFaults cases[] = {
        {"cells that do not decode, then a bad header", cutCells(140), negativeRow(460), "damaged record",
         "no row of a sheet"},
        {"a bad header, then cells that do not decode", negativeRow(140), cutCells(460), "no row of a sheet",
         "damaged record"},
        {"a cell of another row, then cells that do not decode", cellsOfNextRow(140), cutCells(460), "of another row",
         "damaged record"},
        {"cells that do not decode in neighbouring rows", cutCells(140), cellsOfNextRow(141), "damaged record",
         "of another row"},
    };
    for (const TwoFaults& faults : cases) {
        std::vector<Record> records = good;
        faults.early(records);
        faults.late(records);
        const ByteBuffer archive = memoryArchiveOf(records);
        std::string fromMemory;
        std::string fromFile;
        EXPECT_TRUE(loadFails([&] { return loadFromMemory(archive); }, &fromMemory)) << faults.name;
        EXPECT_TRUE(loadFails([&] { return loadFromFileBytes(fileBytesOf(records)); }, &fromFile)) << faults.name;
        for (const std::string& message : {fromMemory, fromFile}) {
            EXPECT_NE(message.find(faults.told), std::string::npos) << faults.name << ": " << message;
            EXPECT_EQ(message.find(faults.notTold), std::string::npos) << faults.name << ": " << message;
        }
    }
}

// Every length short of the whole file, and every byte of every record
// header inside the sheet's bracket flipped, is refused.
TEST_F(SheetFileTest, TruncatedFilesAndFlippedHeaderBytesAreRefused) {
    ScratchFolder folder;
    const std::string path = folder.file("Costs.vorn3");
    VornArchiver out;
    ASSERT_TRUE(out.openVornFileForWriting(path, false));
    writeSheets(out, {&costs()});
    const ByteBuffer bytes = readWholeFile(path);
    ASSERT_FALSE(loadFails([&] { return loadFromFileBytes(bytes); }));

    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const ByteBuffer cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_TRUE(loadFails([&] { return loadFromFileBytes(cut); })) << "cut at " << length;
    }

    // Headers from the sheet record to the sheet's end record.
    std::vector<std::size_t> headers;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::uint32_t type = hostWord(bytes, at);
        if (type != kBOFRecordType && type != kSheetStartRecord && type != 32) headers.push_back(at);
        at += VornArchiver::header_length + hostWord(bytes, at + 4);
    }
    ASSERT_GT(headers.size(), 10u);
    for (std::size_t header : headers)
        for (std::size_t byte = 0; byte < VornArchiver::header_length; ++byte)
            for (std::uint8_t flip : {0x01, 0x10, 0x80, 0xFF}) {
                ByteBuffer damaged = bytes;
                damaged[header + byte] ^= flip;
                EXPECT_TRUE(loadFails([&] { return loadFromFileBytes(damaged); }))
                    << "header at " << header << " byte " << byte << " ^ " << int(flip);
            }
}

}  // namespace

}  // namespace vorn
