// Delimited text: export of a range and import into a sheet.
#include "tests/document/PasteTestSupport.h"

#include "document/DelimitedTextReader.h"
#include "document/RangeText.h"
#include "engine/ACell.h"
#include "tests/common/ScratchFiles.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vorn {

namespace {

using DelimitedTextTest = PasteFixture;

// The column delimiter stands between fields and the row delimiter ends each row, the last one
// included. A position without a cell, such as B1, still gives an empty field, so the rows keep
// the same number of columns.
TEST_F(DelimitedTextTest, ExportWritesEveryPositionWithTheDecodedDelimiters) {
    put("A1", "one");
    put("A2", "0.000012345");
    put("B2", "=A2*2");
    // B2 is exported as its value, not its formula text, so it is calculated first: 0.000012345 *
    // 2 is 0.00002469, written without an exponent.
    sheet.doRecalc();
    EXPECT_EQ(writeTabText(sheet, at("A1"), at("B2"), "\\t", "\\n"), "one\t\n0.000012345\t0.00002469\n");
    EXPECT_EQ(writeTabText(sheet, at("A1"), at("B2"), ";", "\\r"), "one;\r0.000012345;0.00002469\r");
    // An escape the decoder does not know comes back unchanged, backslash included.
    EXPECT_EQ(decodeDelimiter("\\x"), "\\x");
}

TEST_F(DelimitedTextTest, ImportTakesFieldsExactlyBetweenDelimiters) {
    struct Case {
        const char* text;
        const char* col;
        std::vector<std::pair<const char*, const char*>> cells;  // address, input ("" for none)
    };
    // Fields are not trimmed, so spaces beside a tab stay. With the space as delimiter, two in a
    // row enclose an empty field, which moves z to D1. A delimiter may have more than one
    // character, and a short line fills just its own columns.
    const Case cases[] = {
        {"1,,3\n", ",", {{"A1", "1"}, {"B1", ""}, {"C1", "3"}}},
        {" a\tb \n", "\\t", {{"A1", " a"}, {"B1", "b "}}},
        {"x y  z\n", " ", {{"A1", "x"}, {"B1", "y"}, {"C1", ""}, {"D1", "z"}}},
        {"1||2\n3\n", "||", {{"A1", "1"}, {"B1", "2"}, {"A2", "3"}}},
    };
    for (const Case& c : cases) {
        // Cells of the case before would otherwise stand where this case expects none.
        sheet.clearRange(at("A1"), at("Z9"), 0);
        EXPECT_EQ(readTabText(sheet, c.text, c.col, "\\n"), TabTextResult::Read) << c.text;
        for (const auto& [where, text] : c.cells) EXPECT_EQ(input(where), text) << c.text << " " << where;
    }
}

TEST_F(DelimitedTextTest, ImportEntersFieldsAsTypedAndGrowsTheSheet) {
    sheet.setMaxNumberOfRows(20);
    // The formula in A1 is entered before the B1 it reads, so the sheet is recalculated below
    // before 21 * 2 = 42 is expected.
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
    // Back to 20, because the first import left 201 rows. Without the final delimiter the same 200
    // lines need 200 rows.
    sheet.setMaxNumberOfRows(20);
    readTabText(sheet, text, "\\t", "\\n");
    EXPECT_EQ(sheet.getGlobalFormat()->numRows, 200);
}

TEST_F(DelimitedTextTest, LatinOneTextIsReadAsLatinOne) {
    // 0xE9 before a tab and 0xEF before a letter are not valid UTF-8, so the bytes are taken as
    // Latin-1 and stored as UTF-8: E9 becomes C3 A9 and EF becomes C3 AF.
    ASSERT_EQ(readTabText(sheet, "caf\xe9\tna\xefve\n", "\\t", "\\n"), TabTextResult::Read);
    EXPECT_EQ(input("A1"), "caf\xc3\xa9");
    EXPECT_EQ(input("B1"), "na\xc3\xafve");
}

TEST_F(DelimitedTextTest, BadDelimitersAlertAndTheSheetIsFinished) {
    put("A1", "kept");
    // Clears the mark that entering A1 may have left, so that the checks below show what the
    // import does to it.
    sheet.setChanged(0);
    // The row delimiter does not occur in the text: the import ends without touching a cell or
    // marking the sheet.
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

TEST_F(DelimitedTextTest, ImportHonoursQuotedFieldsAndCrLf) {
    struct Case {
        const char* text;
        const char* col;
        const char* row;
        std::vector<std::pair<const char*, const char*>> cells;  // address, input ("" for none)
    };
    // A quote opens a quoted field at the field's start, so ab"c keeps its quote. Inside,
    // delimiters and line ends are text and a doubled quote stands for one. What follows the
    // closing quote joins the field: "x"y gives xy. A quote left open takes the rest of the text,
    // which is why A3 stays empty in that case. Outside quotes, CR LF counts as one line end with
    // either row delimiter.
    const Case cases[] = {
        {"\"Smith, J\",3\n", ",", "\\n", {{"A1", "Smith, J"}, {"B1", "3"}, {"C1", ""}}},
        {"1\r\n2\r\n", ",", "\\n", {{"A1", "1"}, {"A2", "2"}, {"A3", ""}}},
        {"a,b\r\nc\r\n", ",", "\\r", {{"A1", "a"}, {"B1", "b"}, {"A2", "c"}, {"A3", ""}}},
        {"\"a\"\"b\",\"two\nlines\"\nnext\n", ",", "\\n", {{"A1", "a\"b"}, {"B1", "two\nlines"}, {"A2", "next"}}},
        {"\"kept\r\n\"\r\n", ",", "\\n", {{"A1", "kept\r\n"}, {"A2", ""}}},
        {"\"x\"y,z\n", ",", "\\n", {{"A1", "xy"}, {"B1", "z"}}},
        {"ab\"c,d\n", ",", "\\n", {{"A1", "ab\"c"}, {"B1", "d"}}},
        {"\"\",2\n", ",", "\\n", {{"A1", ""}, {"B1", "2"}}},
        {"\"a||b\"||c\n", "||", "\\n", {{"A1", "a||b"}, {"B1", "c"}}},
        {"1\n\"open,2\n3\n", ",", "\\n", {{"A1", "1"}, {"A2", "open,2\n3\n"}, {"B2", ""}, {"A3", ""}}},
        // A quote as a delimiter: quotes are plain characters.
        {"a\"b\n\"c\n", "\"", "\\n", {{"A1", "a"}, {"B1", "b"}, {"A2", ""}, {"B2", "c"}}},
    };
    for (const Case& c : cases) {
        sheet.clearRange(at("A1"), at("Z9"), 0);
        EXPECT_EQ(readTabText(sheet, c.text, c.col, c.row), TabTextResult::Read) << c.text;
        for (const auto& [where, text] : c.cells) EXPECT_EQ(input(where), text) << c.text << " " << where;
    }
    // The CR of a CR LF file is no part of the number.
    readTabText(sheet, "1\r\n2\r\n", ",", "\\n");
    ASSERT_NE(cell("A2"), nullptr);
    EXPECT_EQ(cell("A2")->getValueType(), kValueNumber);
    EXPECT_DOUBLE_EQ(number("A2"), 2.0);
}

TEST_F(DelimitedTextTest, EveryWayOfCuttingTheTextIntoBlocksReadsTheSame) {
    // The first field opens with a quote that closes right before x, so the commas and the CR LF
    // up to there belong to A1. Doubled quotes, two-byte characters and an end without a row
    // delimiter are further places where a cut could lose something.
    const std::string text = "\"a,\"\"b\"\",c\r\n1.5,\"x\ny\"\r\n,,\"\"\r\n\xc3\xa9t\xc3\xa9,\"q\"\"\"\r\nend";
    for (const char* row : {"\\n", "\\r"}) {
        sheet.clearRange(at("A1"), at("Z9"), 0);
        readTabText(sheet, text, ",", row);
        // The area goes at least one row and one column past the fields, so a stray cell would
        // show. Neither | nor # occurs in the text, so they cannot be mistaken for cell contents.
        const std::string whole = rangeText(sheet, at("A1"), at("D6"), "|", "#", true);
        for (std::size_t size = 1; size <= text.size(); ++size) {
            sheet.clearRange(at("A1"), at("Z9"), 0);
            // A reader carries an unfinished field from one block to the next, so each size starts
            // with a fresh one. It is given decoded delimiters, while readTabText takes the
            // escaped form.
            DelimitedTextReader reader(sheet, ",", decodeDelimiter(row));
            // The flag given to feed is true for the block that reaches the end of the text, where
            // the last field has no delimiter to close it.
            for (std::size_t from = 0; from < text.size(); from += size)
                ASSERT_TRUE(reader.feed(std::string_view(text).substr(from, size), from + size >= text.size()));
            EXPECT_EQ(rangeText(sheet, at("A1"), at("D6"), "|", "#", true), whole) << "blocks of " << size;
        }
    }
}

TEST_F(DelimitedTextTest, ExportThenImportGivesBackEveryCell) {
    const std::vector<std::string> texts = {
        "Smith, J", "say \"hi\"", "\"quoted\"", "two\nlines", "cr\r\nlf", "tab\there", "semi;colon", "pipe||pipe",
        "caf\xc3\xa9", "trailing\"", "a\rb", "plain"};
    // These are compared for equality below, so the written text must carry enough digits to give
    // back the same double.
    const std::vector<double> numbers = {0.1, -2.5e-300, 123456789012.0, 1.0 / 3.0, 7.0};
    for (const auto& [col, row] : std::vector<std::pair<const char*, const char*>>{
             {",", "\\n"}, {"\\t", "\\n"}, {";", "\\r"}, {"||", "\\n"}, {",", "##"}}) {
        auto from = WorkbookMgr::initNew("FROM");
        Sheet& source = *from->theSheet();
        std::uint32_t r = 0;
        for (const std::string& t : texts) {
            source.cells.newCell(makeAddress(r, 0))->setString(t.c_str());
            // The same text again in the last column, where the row delimiter follows it instead
            // of the column delimiter.
            source.cells.newCell(makeAddress(r, 2))->setString(t.c_str());
            ++r;
        }
        for (std::size_t i = 0; i < numbers.size(); ++i)
            source.cells.newCell(makeAddress(static_cast<std::uint32_t>(i), 1))->setNumber(numbers[i]);
        const std::string written = writeTabText(source, makeAddress(0, 0), makeAddress(r - 1, 2), col, row);

        auto to = WorkbookMgr::initNew("TO");
        Sheet& target = *to->theSheet();
        ASSERT_EQ(readTabText(target, written, col, row), TabTextResult::Read) << col;
        for (std::uint32_t i = 0; i < r; ++i) {
            for (const std::uint32_t c : {0u, 2u}) {
                ACell* got = target.cells.findCell(makeAddress(i, c));
                ASSERT_NE(got, nullptr) << col << " " << texts[i];
                ASSERT_EQ(got->getValueType(), kValueString) << col << " " << texts[i];
                EXPECT_EQ(std::string(got->getValueString()), texts[i]) << col;
            }
            ACell* n = target.cells.findCell(makeAddress(i, 1));
            if (i < numbers.size()) {
                ASSERT_NE(n, nullptr);
                EXPECT_EQ(n->value().number, numbers[i]) << col;
            } else {
                EXPECT_EQ(n, nullptr) << col;
            }
        }
        EXPECT_EQ(target.cells.findCell(makeAddress(r, 0)), nullptr) << col;
    }
}

TEST_F(DelimitedTextTest, AFileIsReadABlockAtATime) {
    ScratchFolder dir;
    // Past the first block: a quoted field and a two-byte character cut by
    // the block's end.
    std::string text;
    const std::size_t edge = kTabTextBlockBytes;
    std::uint32_t lines = 0;
    // Lines of 1000 bytes, stopping with 1 to 1000 bytes left before edge - 2, so the length
    // worked out for the next line cannot fall below zero.
    while (text.size() + 1000 < edge - 2) {
        text += std::string(999, 'a') + "\n";
        ++lines;
    }
    text += std::string(edge - 2 - text.size() - 1, 'b') + "\n";
    ++lines;
    // The opening quote lies at edge - 2 and 0xC3 at edge - 1, the last byte of the first block;
    // 0xA9 starts the second.
    text += "\"\xc3\xa9,\n\"\"q\",tail\r\n";
    ASSERT_EQ(text[edge - 2], '"');
    const std::string path = (dir.path() / "big.txt").string();
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(path, std::ios::binary) << text;

    std::vector<std::pair<std::uint64_t, std::uint64_t>> steps;
    const auto progress = [&steps](std::uint64_t done, std::uint64_t total) {
        steps.emplace_back(done, total);
        return true;
    };
    ASSERT_EQ(readTabTextFile(sheet, path, ",", "\\n", progress), TabTextResult::Read);
    EXPECT_EQ(sheet.getCellString(makeAddress(lines, 0)), "\xc3\xa9,\n\"q");
    EXPECT_EQ(sheet.getCellString(makeAddress(lines, 1)), "tail");
    // The line of b: edge - 2 bytes, less its own line end and less the lines - 1 lines before it,
    // each 999 letters and a line end.
    EXPECT_EQ(sheet.getCellString(makeAddress(lines - 1, 0)).size(), edge - 3 - 999 * (lines - 1) - (lines - 1));
    // The filler lines, the quoted line and the empty line after the last delimiter.
    EXPECT_EQ(sheet.getGlobalFormat()->numRows, static_cast<int>(lines + 2));
    ASSERT_FALSE(steps.empty());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The total is twice the file's size, and the count done must grow from call to call.
        EXPECT_EQ(steps[i].second, 2 * text.size());
        if (i) {
            EXPECT_GT(steps[i].first, steps[i - 1].first);
        }
    }

    // Stopped after the first block: Stopped, and no alert.
    auto other = WorkbookMgr::initNew("OTHER");
    EXPECT_EQ(readTabTextFile(*other->theSheet(), path, ",", "\\n", [](std::uint64_t, std::uint64_t) { return false; }),
              TabTextResult::Stopped);
    EXPECT_TRUE(world.alerts.empty());

    // Latin-1 bytes, a missing row delimiter, a missing file.
    const std::string latin = (dir.path() / "latin.txt").string();
    std::ofstream(latin, std::ios::binary) << "caf\xe9\tx\n";
    ASSERT_EQ(readTabTextFile(sheet, latin, "\\t", "\\n"), TabTextResult::Read);
    EXPECT_EQ(input("A1"), "caf\xc3\xa9");
    std::ofstream(latin, std::ios::binary) << "no line end";
    EXPECT_EQ(readTabTextFile(sheet, latin, "\\t", "\\n"), TabTextResult::RowDelimiterInvalid);
    EXPECT_EQ(world.alerts, std::vector<std::string>{"Text Import|Row delimiter may be invalid"});
    EXPECT_EQ(readTabTextFile(sheet, (dir.path() / "none").string(), "\\t", "\\n"), TabTextResult::CannotRead);
    EXPECT_EQ(readTabTextFile(sheet, dir.path().string(), "\\t", "\\n"), TabTextResult::CannotRead);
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
    // A backward search from position 0 can match just at the start, so this tests the prefix and
    // leaves the rest of the message open.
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
