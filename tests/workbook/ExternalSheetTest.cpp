// A formula that names a sheet of a closed workbook file: that one sheet is
// read through the file's index records and joins the referring workbook as
// an external sheet.
#include "tests/workbook/WorkbookFileSupport.h"
#include "tests/workbook/WorkbookTestSupport.h"

#include "engine/ACell.h"
#include "engine/CellAddress.h"
#include "engine/Cells.h"
#include "formula/FormulaErrorCode.h"
#include "engine/Sheet.h"
#include "platform/foundation/Log.h"
#include "workbook/WorkbookRecordTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace vorn {

namespace {

class ExternalSheetTest : public ::testing::Test {
protected:
    PinnedWorkbookWorld world;
    ScratchFolder folder;
    std::string planPath = folder.file("Plan.Vorn3");

    // Three sheets, each with its number in A1 and a text in B1.
    void savePlan() {
        auto plan = WorkbookMgr::initNew("Plan");
        plan->addSheet();
        plan->addSheet();
        const char* names[] = {"First", "Second", "Third"};
        for (int i = 0; i < 3; ++i) {
            Sheet* sheet = plan->document().sheetAt(i);
            sheet->name = names[i];
            sheet->setCellString(std::to_string((i + 1) * 10).c_str(), makeAddress(0, 0), 0, nullptr, nullptr, 0, 0);
            sheet->setCellString((std::string("on ") + names[i]).c_str(), makeAddress(0, 1), 0, nullptr, nullptr, 0, 0);
        }
        ASSERT_TRUE(plan->saveAs(planPath, false));
    }

    // A workbook saved beside the plan, whose A1 holds the formula.
    std::unique_ptr<WorkbookMgr> referring(const std::string& formula) {
        auto book = WorkbookMgr::initNew("Ref");
        EXPECT_TRUE(book->saveAs(folder.file("Ref.vorn3"), false));
        enter(*book, makeAddress(0, 0), formula);
        return book;
    }

    // The formula's value after one evaluation, as text: a number in %g,
    // an error as its tag.
    static std::string enter(WorkbookMgr& book, CellAddress address, const std::string& formula) {
        Cells& cells = book.document().sheetAt(0)->cells;
        cells.setCellString(address, formula.c_str(), 0, nullptr, nullptr, 0);
        const ACell* cell = cells.findCell(address);
        if (!cell) return "(no cell)";
        cell->recalc();
        return shown(cell->value());
    }
    static std::string shown(WorkbookMgr& book) {
        const ACell* cell = book.document().sheetAt(0)->cells.findCell(makeAddress(0, 0));
        return cell ? shown(cell->value()) : "(no cell)";
    }
    static std::string shown(const Value& v) {
        if (v.type == kValueError) return v.error ? errorString(v.error) : "empty";
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v.number);
        return buffer;
    }
};

TEST_F(ExternalSheetTest, TheThirdSheetOfAClosedFileIsReadAloneUnderAFreshKey) {
    savePlan();
    // Sheets one and two damaged beyond reading: only the third may be read.
    std::vector<FileRecord> records = recordsOf(readWholeFile(planPath));
    int sheetsSeen = 0;
    for (FileRecord& record : records) {
        if (record.type == recordType(BookRecord::SheetStart)) ++sheetsSeen;
        if (record.type == 26 && sheetsSeen < 3) record.body.assign(record.body.size(), 0xEE);
    }
    writeWholeFile(planPath, fileOf(records));

    auto book = referring("=[Plan.Vorn3]\"Third\"!A1");
    EXPECT_EQ(shown(*book), "30");
    EXPECT_TRUE(world.alerts.empty()) << world.alerts.front();

    WorkbookDocument& doc = book->document();
    ASSERT_EQ(doc.externalSheetList.size(), 1u);
    const SheetKey& external = *doc.externalSheetList.front();
    EXPECT_EQ(external.linkName(), "Plan.Vorn3//Third");
    EXPECT_EQ(external.getSheet()->getCellString(makeAddress(0, 1)), "on Third");
    EXPECT_EQ(external.getSheet()->owningBook, book.get());
    // The clock is pinned, so the plan's sheets have this workbook's keys.
    std::set<std::uint16_t> keys;
    for (const auto& key : doc.sheetList()) keys.insert(key->key());
    EXPECT_NE(external.key(), 0);
    EXPECT_EQ(keys.count(external.key()), 0u);
    EXPECT_EQ(external.getSheet()->sheetKey, external.key());
    EXPECT_EQ(doc.count(), 1);

    // A second reference finds the sheet already read.
    EXPECT_EQ(enter(*book, makeAddress(1, 0), "=[Plan.Vorn3]\"Third\"!A1*2"), "60");
    EXPECT_EQ(doc.externalSheetList.size(), 1u);
}

TEST_F(ExternalSheetTest, NamesThatDoNotMatchGiveNoSheetAndNoAlert) {
    savePlan();
    for (const char* formula : {"=[Plan.Vorn3]\"third\"!A1", "=[Plan.Vorn3]\"Fourth\"!A1"}) {
        auto book = referring(formula);
        EXPECT_EQ(shown(*book), "!LINK") << formula;
        EXPECT_TRUE(book->document().externalSheetList.empty());
    }
    // Only workbook files of this program are read.
    std::filesystem::copy_file(planPath, folder.file("Plan.txt"));
    EXPECT_EQ(shown(*referring("=[Plan.txt]\"Third\"!A1")), "!LINK");
    EXPECT_TRUE(world.alerts.empty());

    // The full path and the short suffix in any case are read.
    std::filesystem::copy_file(planPath, folder.file("Short.v3"));
    EXPECT_EQ(shown(*referring("=[" + folder.file("Short.v3") + "]\"Second\"!A1")), "20");
}

TEST_F(ExternalSheetTest, AMissingFileIsToldAndADamagedIndexGivesNoSheet) {
    auto missing = referring("=[Gone.Vorn3]\"Third\"!A1");
    EXPECT_EQ(shown(*missing), "!LINK");
    ASSERT_EQ(world.alerts.size(), 1u);
    EXPECT_EQ(world.alerts[0], "Vorn|Cannot open " + folder.file("Gone.Vorn3"));

    // The third index record points at the workbook record, not at a sheet's
    // start: no sheet is made from what follows there.
    savePlan();
    ByteBuffer file = readWholeFile(planPath);
    const std::vector<FileRecord> records = recordsOf(file);
    std::uint64_t workbookAt = 0;
    std::vector<const FileRecord*> indexes;
    for (const FileRecord& record : records) {
        if (record.type == recordType(BookRecord::Workbook)) workbookAt = record.offset;
        if (record.type == recordType(BookRecord::SheetIndex)) indexes.push_back(&record);
    }
    ASSERT_EQ(indexes.size(), 3u);
    const std::uint32_t low = static_cast<std::uint32_t>(workbookAt);
    std::memcpy(file.data() + indexes[2]->offset + 8 + indexes[2]->body.size() - 8, &low, 4);
    writeWholeFile(planPath, file);

    world.alerts.clear();
    std::vector<std::string> logged;
    const LogSink previous = setLogSink([&](const std::string& line) { logged.push_back(line); });
    auto book = referring("=[Plan.Vorn3]\"Third\"!A1");
    setLogSink(previous);
    EXPECT_EQ(shown(*book), "!LINK");
    EXPECT_TRUE(book->document().externalSheetList.empty());
    EXPECT_EQ(logged, std::vector<std::string>{"Difficulty...."});
    EXPECT_TRUE(world.alerts.empty());
}

TEST_F(ExternalSheetTest, ADamagedSheetIsToldAndGivesNoSheet) {
    savePlan();
    std::vector<FileRecord> records = recordsOf(readWholeFile(planPath));
    for (FileRecord& record : records)
        if (record.type == 26) record.body.assign(record.body.size(), 0xEE);
    writeWholeFile(planPath, fileOf(records));
    auto book = referring("=[Plan.Vorn3]\"Second\"!A1");
    EXPECT_EQ(shown(*book), "!LINK");
    ASSERT_EQ(world.alerts.size(), 1u);
    EXPECT_EQ(world.alerts[0].rfind("File IO Error:|" + planPath + " is damaged: in the sheet \"Second\"", 0), 0u)
        << world.alerts[0];
}

}  // namespace

}  // namespace vorn
