// Delimited text: export of a range and import into a sheet.
#include "tests/document/PasteTestSupport.h"

#include "document/RangeText.h"
#include "tests/common/ScratchFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorn {

namespace {

using DelimitedTextTest = PasteFixture;

TEST_F(DelimitedTextTest, ExportWritesEveryPositionWithTheDecodedDelimiters) {
    put("A1", "one");
    put("A2", "0.000012345");
    put("B2", "=A2*2");
    sheet.doRecalc();
    EXPECT_EQ(writeTabText(sheet, at("A1"), at("B2"), "\\t", "\\n"), "one\t\n0.000012345\t0.00002469\n");
    EXPECT_EQ(writeTabText(sheet, at("A1"), at("B2"), ";", "\\r"), "one;\r0.000012345;0.00002469\r");
    EXPECT_EQ(decodeDelimiter("\\x"), "\\x");
}

TEST_F(DelimitedTextTest, ImportTakesFieldsExactlyBetweenDelimiters) {
    struct Case {
        const char* text;
        const char* col;
        std::vector<std::pair<const char*, const char*>> cells;  // address, input ("" for none)
    };
    const Case cases[] = {
        {"1,,3\n", ",", {{"A1", "1"}, {"B1", ""}, {"C1", "3"}}},
        {" a\tb \n", "\\t", {{"A1", " a"}, {"B1", "b "}}},
        {"x y  z\n", " ", {{"A1", "x"}, {"B1", "y"}, {"C1", ""}, {"D1", "z"}}},
        {"1||2\n3\n", "||", {{"A1", "1"}, {"B1", "2"}, {"A2", "3"}}},
    };
    for (const Case& c : cases) {
        sheet.clearRange(at("A1"), at("Z9"), 0);
        EXPECT_EQ(readTabText(sheet, c.text, c.col, "\\n"), TabTextResult::Read) << c.text;
        for (const auto& [where, text] : c.cells) EXPECT_EQ(input(where), text) << c.text << " " << where;
    }
}

TEST_F(DelimitedTextTest, ImportEntersFieldsAsTypedAndGrowsTheSheet) {
    sheet.setMaxNumberOfRows(20);
    std::string text = "=B1*2\t21\t1/2/2020\n";
    for (int i = 1; i < 200; ++i) text += std::to_string(i) + "\n";
    ASSERT_EQ(readTabText(sheet, text, "\\t", "\\n"), TabTextResult::Read);
    EXPECT_TRUE(cell("A1")->hasFormula());
    sheet.doRecalc();
    EXPECT_DOUBLE_EQ(number("A1"), 42.0);
    EXPECT_EQ(cell("C1")->getValueType(), kValueDate);
    // The text ends with its row delimiter: a last, empty line.
    EXPECT_EQ(sheet.getGlobalFormat()->numRows, 201);
    text.pop_back();
    sheet.setMaxNumberOfRows(20);
    readTabText(sheet, text, "\\t", "\\n");
    EXPECT_EQ(sheet.getGlobalFormat()->numRows, 200);
}

TEST_F(DelimitedTextTest, LatinOneTextIsReadAsLatinOne) {
    ASSERT_EQ(readTabText(sheet, "caf\xe9\tna\xefve\n", "\\t", "\\n"), TabTextResult::Read);
    EXPECT_EQ(input("A1"), "caf\xc3\xa9");
    EXPECT_EQ(input("B1"), "na\xc3\xafve");
}

TEST_F(DelimitedTextTest, BadDelimitersAlertAndTheSheetIsFinished) {
    put("A1", "kept");
    sheet.setChanged(0);
    EXPECT_EQ(readTabText(sheet, "1,2,3", ",", "\\n"), TabTextResult::RowDelimiterInvalid);
    EXPECT_EQ(world.alerts, std::vector<std::string>{"Text Import|Row delimiter may be invalid"});
    EXPECT_EQ(input("A1"), "kept");
    EXPECT_EQ(sheet.changed, 0);

    world.alerts.clear();
    EXPECT_EQ(readTabText(sheet, "\n\n1\n", "", "\\n"), TabTextResult::ColumnDelimiterInvalid);
    EXPECT_EQ(world.alerts, std::vector<std::string>{"Text Import|Column delimiter may be invalid"});
    // Finished as after a full import: marked changed, sizes worked out.
    EXPECT_EQ(sheet.changed, 1);
    EXPECT_EQ(input("A1"), "kept");
}

TEST_F(DelimitedTextTest, ExportToAFileThatCannotBeWrittenAlertsAndKeepsTheOldFile) {
    ScratchFolder dir;
    put("A1", "5");
    const std::string good = (dir.path() / "out.txt").string();
    ASSERT_TRUE(exportTabTextToFile(sheet, at("A1"), at("A1"), "\\t", "\\n", good));
    std::ifstream in(good);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(written.str(), "5\n");

    const std::string missing = (dir.path() / "no-such-folder" / "out.txt").string();
    EXPECT_FALSE(exportTabTextToFile(sheet, at("A1"), at("A1"), "\\t", "\\n", missing));
    ASSERT_EQ(world.alerts.size(), 1u);
    EXPECT_EQ(world.alerts[0].rfind("File IO Error:|", 0), 0u);

    // A target that is a folder is left as it was.
    const std::filesystem::path folder = dir.path() / "folder";
    std::filesystem::create_directory(folder);
    std::ofstream(folder / "inside") << "old";
    EXPECT_FALSE(exportTabTextToFile(sheet, at("A1"), at("A1"), "\\t", "\\n", folder.string()));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::exists(folder / "inside"));
    EXPECT_EQ(world.alerts.size(), 2u);
}

}  // namespace

}  // namespace vorn
