// Pasting the cell archive and text: placement, tiling, paste special, and
// archives that must not be pasted.
#include "tests/document/PasteTestSupport.h"

#include "document/ArchiveHead.h"
#include "engine/Graph.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <functional>
#include <utility>

namespace vorn {

namespace {

using PasteTest = PasteFixture;

TEST_F(PasteTest, PastingAtOneCellReAimsRelativeAndInsideAbsoluteReferences) {
    put("A1", "1");
    put("B1", "=A1+1");
    put("A2", "=$B$1*2");
    put("B2", "=$C$9+A$1");
    copy("A1", "B2");
    // One destination cell stands for an area of the source's size, here D5:E6. The shift is 3
    // columns and 4 rows, so A1 becomes D5, and $B$1 becomes $E$5 because it lies inside the
    // copied range.
    ASSERT_EQ(paste("D5", "D5"), 1);
    EXPECT_EQ(input("D5"), "1");
    EXPECT_EQ(input("E5"), "=D5+1");
    EXPECT_EQ(input("D6"), "=$E$5*2");
    // $C$9 lies outside the source and keeps its place; A$1 lies inside.
    EXPECT_EQ(input("E6"), "=$C$9+D$5");
    EXPECT_DOUBLE_EQ(number("D6"), 4.0);
}

TEST_F(PasteTest, DestinationsTileWholeCopiesOrAreRefused) {
    put("A1", "7");
    put("B1", "8");
    copy("A1", "B1");
    // D1:G3 is 4 columns by 3 rows and the source 2 by 1, so it takes 2 copies across and 3 down.
    ASSERT_EQ(paste("D1", "G3"), 1);
    for (const char* c : {"D1", "F1", "D2", "F2", "D3", "F3"}) EXPECT_DOUBLE_EQ(number(c), 7.0) << c;
    for (const char* c : {"E1", "G1", "E2", "G2", "E3", "G3"}) EXPECT_DOUBLE_EQ(number(c), 8.0) << c;

    put("A2", "9");
    put("B2", "10");
    copy("A1", "B2");
    const ByteBuffer before = snapshot("A1", "Z20");
    // 3 by 3 is no whole number of 2 by 2 copies. The refusal must leave the cells as they were,
    // which the two snapshots compare.
    EXPECT_EQ(paste("J1", "L3"), 0);
    EXPECT_EQ(world.alerts, std::vector<std::string>{"Paste|Cannot Paste the range because the sizes do not match"});
    EXPECT_EQ(snapshot("A1", "Z20"), before);

    // One row by six columns: the columns repeat three times, the rows take
    // the source's two.
    ASSERT_EQ(paste("J1", "O1"), 1);
    for (const char* c : {"J1", "L1", "N1"}) EXPECT_DOUBLE_EQ(number(c), 7.0) << c;
    for (const char* c : {"K2", "M2", "O2"}) EXPECT_DOUBLE_EQ(number(c), 10.0) << c;
}

TEST_F(PasteTest, AWholeColumnDestinationFillsTheSheetsRowsOnly) {
    put("A1", "1");
    put("A2", "2");
    copy("A1", "A2");
    const int rows = sheet.getGlobalFormat()->numRows;
    // Addresses take the row first, so this ends at the highest row of column C. The paste is cut
    // to the sheet's rows instead of running on to maxCoord.
    ASSERT_EQ(pasteRangeFrom(sheet, at("C1"), makeAddress(maxCoord, 2), nullptr), 1);
    EXPECT_DOUBLE_EQ(number("C1"), 1.0);
    EXPECT_DOUBLE_EQ(number("C2"), 2.0);
    // Rows count from 0, so the last one is rows - 1. A cell there shows that the copies reached
    // the end, and none at rows shows that they stopped.
    const ACell* last = sheet.cells.findCell(makeAddress(static_cast<std::uint32_t>(rows - 1), 2));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(sheet.getGlobalFormat()->numRows, rows);
    EXPECT_EQ(sheet.cells.findCell(makeAddress(static_cast<std::uint32_t>(rows), 2)), nullptr);
}

TEST_F(PasteTest, AnArchiveWithoutCellsEmptiesTheArea) {
    // Nothing has been entered yet, so the archive holds a 2 by 2 range and no cells. Pasting it
    // still empties D4:E5, while F6 outside that area stays.
    copy("A1", "B2");
    put("D4", "5");
    put("E5", "6");
    put("F6", "kept");
    ASSERT_EQ(paste("D4", "D4"), 1);
    EXPECT_EQ(cell("D4"), nullptr);
    EXPECT_EQ(cell("E5"), nullptr);
    EXPECT_EQ(input("F6"), "kept");
    put("D4", "5");
    ASSERT_EQ(pasteValueRange(sheet, at("D4"), at("D4")), 1);
    EXPECT_EQ(cell("D4"), nullptr);
}

TEST_F(PasteTest, PasteSpecialValuesAndFormats) {
    put("A1", "3");
    put("B1", "=A1*2");
    sheet.cells.setCellToFontStyle(at("A1"), kFontStyleBold);
    sheet.doRecalc();
    copy("A1", "C1");
    put("E1", "40");
    put("F1", "41");
    put("G1", "42");

    ASSERT_EQ(pasteFormatRange(sheet, at("E1"), at("E1")), 1);
    EXPECT_DOUBLE_EQ(number("E1"), 40.0);
    // The bold font arrived with the format, while the number 40 stayed.
    EXPECT_NE(cell("E1")->getFormat().fontNum, 0);
    EXPECT_EQ(input("F1"), "41");
    // A position of the source without a cell changes nothing.
    EXPECT_EQ(input("G1"), "42");

    // The copy now starts at E2, so F2 takes B1's result, 3 * 2 = 6, as a plain number.
    ASSERT_EQ(pasteValueRange(sheet, at("E2"), at("E2")), 1);
    EXPECT_FALSE(cell("F2")->hasFormula());
    EXPECT_DOUBLE_EQ(number("F2"), 6.0);
}

TEST_F(PasteTest, PasteArithmeticCombinesNumbersOnly) {
    put("A1", "4");
    put("B1", "0");
    copy("A1", "B1");
    struct Case {
        int operation;
        const char* left;
        const char* right;
        double leftAfter;
        double rightAfter;
    };
    // Destination left op pasted; an empty destination starts at 0.
    const Case cases[] = {
        {kPasteAdd, "10", nullptr, 14.0, 0.0},     {kPasteSubtract, "10", "5", 6.0, 5.0},
        {kPasteMultiply, nullptr, "5", 0.0, 0.0},  {kPasteDivide, "10", "5", 2.5, 5.0},
    };
    for (const Case& c : cases) {
        sheet.clearRange(at("D1"), at("E1"), 0);
        if (c.left) put("D1", c.left);
        if (c.right) put("E1", c.right);
        ASSERT_EQ(pasteAddRange(sheet, at("D1"), at("D1"), c.operation), 1);
        EXPECT_DOUBLE_EQ(number("D1"), c.leftAfter) << c.operation;
        EXPECT_DOUBLE_EQ(number("E1"), c.rightAfter) << c.operation;
    }
    // A formula or a text in the destination is left as it is, and the paste still succeeds.
    put("D1", "=2+2");
    put("E1", "words");
    ASSERT_EQ(pasteAddRange(sheet, at("D1"), at("D1"), kPasteAdd), 1);
    EXPECT_EQ(input("D1"), "=2+2");
    EXPECT_EQ(input("E1"), "words");

    // With the pasteboard released there is nothing to paste: the result is 0, without an alert.
    Pasteboard::general().releaseGlobally();
    EXPECT_EQ(pasteAddRange(sheet, at("D1"), at("D1"), kPasteAdd), 0);
    EXPECT_TRUE(world.alerts.empty());
}

TEST_F(PasteTest, TextFromAnotherProgramIsEnteredAsTyped) {
    Pasteboard& board = Pasteboard::general();
    board.declareTypes({kStringPboardType});
    // Tabs separate columns and line ends separate rows. Unlike a formula from the cell archive, a
    // typed one is not re-aimed: in C3 it still reads B2 and C2, 1 + 2 = 3. The final line end
    // makes no cell in B4.
    board.setString("1\t2\n3\t=B2+C2\n", kStringPboardType);
    ASSERT_EQ(paste("B2", "B2"), 1);
    EXPECT_DOUBLE_EQ(number("B2"), 1.0);
    EXPECT_DOUBLE_EQ(number("C2"), 2.0);
    EXPECT_DOUBLE_EQ(number("B3"), 3.0);
    ASSERT_TRUE(cell("C3")->hasFormula());
    EXPECT_DOUBLE_EQ(number("C3"), 3.0);
    EXPECT_EQ(cell("B4"), nullptr);
}

TEST_F(PasteTest, CarriageReturnLineFeedTextAdvancesTwoRowsAndEmptiesTheSkippedCell) {
    put("A2", "old");
    sheet.cells.setCellToFontStyle(at("A2"), kFontStyleBold);
    Pasteboard& board = Pasteboard::general();
    board.declareTypes({kStringPboardType});
    // CR and LF each end a row here, so x goes to row 1, an empty field to row 2 and y to row 3.
    // The empty field clears the text of A2 but keeps the cell and its bold font.
    board.setString("x\r\ny\r\n", kStringPboardType);
    ASSERT_EQ(paste("A1", "A1"), 1);
    EXPECT_EQ(input("A1"), "x");
    ASSERT_NE(cell("A2"), nullptr);
    EXPECT_EQ(input("A2"), "");
    EXPECT_NE(cell("A2")->getFormat().fontNum, 0);
    EXPECT_EQ(input("A3"), "y");
}

TEST_F(PasteTest, TextWithZeroBytesLongFieldsAndRaggedLinesLosesNothingThatFits) {
    const std::string longField(100000, 'w');
    std::string text = "a";
    // Appended by itself, since a zero inside a literal would end the string there. The paste
    // drops the byte and joins a and b.
    text += '\0';
    text += "b\t" + longField + "\nsolo\n1\t2\t3\t4\n";
    Pasteboard& board = Pasteboard::general();
    board.declareTypes({kStringPboardType});
    board.setString(text, kStringPboardType);
    ASSERT_EQ(paste("A1", "A1"), 1);
    EXPECT_EQ(input("A1"), "ab");
    EXPECT_EQ(input("B1"), longField);
    EXPECT_EQ(input("A2"), "solo");
    EXPECT_DOUBLE_EQ(number("D3"), 4.0);
    EXPECT_GE(sheet.getGlobalFormat()->numCols, 4);

    // Inside a destination of more than one cell, only what lies in it.
    board.setString("5\t6\t7\n8\t9\t10\n11\n", kStringPboardType);
    // F1:G2 holds two of the three columns and two of the three lines, so 7, 10 and 11 are left
    // out.
    ASSERT_EQ(paste("F1", "G2"), 1);
    EXPECT_DOUBLE_EQ(number("G2"), 9.0);
    EXPECT_EQ(cell("H1"), nullptr);
    EXPECT_EQ(cell("F3"), nullptr);
}

TEST_F(PasteTest, APictureFromAnotherProgramPastesNothingAndSucceeds) {
    Pasteboard& board = Pasteboard::general();
    // The picture type takes precedence over the text declared with it: nothing is entered, yet
    // the result is 1.
    board.declareTypes({kTIFFPboardType, kStringPboardType});
    board.setString("1", kStringPboardType);
    EXPECT_EQ(paste("A1", "A1"), 1);
    EXPECT_EQ(cell("A1"), nullptr);
    board.declareTypes({"SomethingElse"});
    EXPECT_EQ(paste("A1", "A1"), 0);
    EXPECT_TRUE(world.alerts.empty());
}

// Archives built by hand from the pieces of a good one.
struct ArchiveParts {
    // Record kinds in archive order: range is 22, fonts 20 and cells 16. The parts hold the data
    // alone, without kind and length.
    ByteBuffer range;
    ByteBuffer fonts;
    ByteBuffer cells;
};

// Writes kind, length and data for the records in the order given, so a wrong order or kind is
// easy to build. Leaving out the head is another of the damages tested.
ByteBuffer assemble(const std::vector<std::pair<std::uint32_t, ByteBuffer>>& records, bool head = true) {
    TypedArchiver archiver;
    if (head) writeBOF(archiver);
    for (const auto& [kind, data] : records) {
        archiver.encodeUInt(kind);
        archiver.encodeUInt(static_cast<std::uint32_t>(data.size()));
        archiver.encodeData(data);
    }
    return archiver.takeData();
}

// Does not check the corners, so it can write them in the wrong order or beyond maxCoord.
ByteBuffer rangeRecord(CellAddress first, CellAddress last) {
    TypedArchiver archiver;
    archiver.encodeDoubleBits(first.bits);
    archiver.encodeDoubleBits(last.bits);
    return archiver.takeData();
}

TEST_F(PasteTest, ADamagedArchiveIsRefusedWithOneAlertAndNothingPasted) {
    put("A1", "1");
    put("B1", "two");
    sheet.cells.setCellToFontStyle(at("B1"), kFontStyleBold);
    copy("A1", "B1");
    const ByteBuffer good = *Pasteboard::general().dataForType(TbCellPboardType);
    ArchiveParts parts;
    {
        TypedUnarchiver unarchiver(good);
        readBOF(unarchiver);
        // The order of the parts must match the archive's. The two words skipped are the record's
        // kind and length.
        for (ByteBuffer* part : {&parts.range, &parts.fonts, &parts.cells}) {
            unarchiver.decodeUInt();
            unarchiver.decodeUInt();
            *part = unarchiver.decodeData();
        }
    }
    // The undamaged parts must give the copied archive byte for byte; otherwise the refusals below
    // could come from assemble and not from the damage.
    ASSERT_EQ(assemble({{22, parts.range}, {20, parts.fonts}, {16, parts.cells}}), good);

    // The cells record with its cell's format made to name font 99, or given
    // by index, or the cell's tag changed.
    const auto cellsWith = [&](const std::function<void(TypedArchiver&, ACell&)>& write) {
        TypedArchiver archiver;
        ACell* b1 = cell("B1");
        write(archiver, *b1);
        return archiver.takeData();
    };
    const ByteBuffer badFont = cellsWith([](TypedArchiver& a, ACell& c) {
        Format wrong = c.getFormat();
        wrong.fontNum = 99;
        TypedArchiver fields;
        // A cell record built field by field: address, an integer 0, then the tagged value, format
        // and input parts in that order. Font 99 is the one thing wrong in it.
        fields.encodeDoubleBits(c.address.bits);
        fields.encodeInt(0);
        const auto value = fields.openTaggedPart(kCellValuePart);
        c.value().writeValueFields(fields);
        fields.closeTaggedPart(value);
        fields.encodeTaggedPart(kCellFormatPart, wrong.writeFormatRecord());
        const auto inputPart = fields.openTaggedPart(kCellInputPart);
        c.input().writeInputFields(fields);
        fields.closeTaggedPart(inputPart);
        a.encodeTaggedPart(kArchiveCellPart, fields.takeData());
    });
    const ByteBuffer byIndex = cellsWith([](TypedArchiver& a, ACell& c) {
        // Argument 1 writes the format as an index, which a paste must refuse; the other cases use
        // 0.
        a.encodeTaggedPart(kArchiveCellPart, c.writeCellRecord(1));
    });
    const ByteBuffer wrongTag = cellsWith([](TypedArchiver& a, ACell& c) {
        a.encodeTaggedPart(7, c.writeCellRecord(0));
    });
    const ByteBuffer outside = cellsWith([](TypedArchiver& a, ACell& c) {
        // c is the sheet's own B1. Its address is changed just while the record is written and
        // then put back, so that the sheet's cell still knows its true place.
        const CellAddress kept = c.address;
        c.address = makeAddress(40, 40);
        a.encodeTaggedPart(kArchiveCellPart, c.writeCellRecord(0));
        c.address = kept;
    });
    ByteBuffer truncated = good;
    truncated.resize(good.size() - 9);
    ByteBuffer longerThanItsData = assemble({{22, parts.range}, {20, parts.fonts}, {16, parts.cells}});
    {
        // The stated length of the cells record, one more than its data.
        TypedArchiver check;
        writeBOF(check);
        check.encodeUInt(22);
        check.encodeUInt(static_cast<std::uint32_t>(parts.range.size()));
        check.encodeData(parts.range);
        check.encodeUInt(20);
        check.encodeUInt(static_cast<std::uint32_t>(parts.fonts.size()));
        check.encodeData(parts.fonts);
        check.encodeUInt(16);
        // States one byte more than the data that follows, while the data itself is whole.
        check.encodeUInt(static_cast<std::uint32_t>(parts.cells.size() + 1));
        check.encodeData(parts.cells);
        longerThanItsData = check.takeData();
    }

    const std::vector<std::pair<const char*, ByteBuffer>> cases = {
        {"truncated", truncated},
        {"no head", assemble({{22, parts.range}, {20, parts.fonts}, {16, parts.cells}}, false)},
        {"length past its data", longerThanItsData},
        {"unknown kind", assemble({{22, parts.range}, {20, parts.fonts}, {17, parts.cells}})},
        {"cells before range", assemble({{20, parts.fonts}, {16, parts.cells}, {22, parts.range}})},
        {"font record damaged", assemble({{22, parts.range}, {20, rangeRecord(at("A1"), at("A1"))}, {16, parts.cells}})},
        {"corners out of order", assemble({{22, rangeRecord(at("B1"), at("A1"))}, {20, parts.fonts}, {16, parts.cells}})},
        {"corner past maxCoord", assemble({{22, rangeRecord(at("A1"), makeAddress(0x80000001u, 1))}, {20, parts.fonts}, {16, parts.cells}})},
        {"font out of range", assemble({{22, parts.range}, {20, parts.fonts}, {16, badFont}})},
        {"format by index", assemble({{22, parts.range}, {20, parts.fonts}, {16, byIndex}})},
        {"tag of no cell", assemble({{22, parts.range}, {20, parts.fonts}, {16, wrongTag}})},
        {"cell outside its range", assemble({{22, parts.range}, {20, parts.fonts}, {16, outside}})},
    };
    put("D1", "stays");
    // D1 is occupied, so a destination emptied before the refusal would show. The area also takes
    // in the place where the cell from row 40, column 40 would land, 3 columns further right.
    const ByteBuffer before = snapshot("A1", "AZ60");
    // A refused archive must not leave its fonts behind in the sheet's font table.
    const int fonts = sheet.cells.fonts().numFonts();
    for (const auto& [name, data] : cases) {
        world.alerts.clear();
        EXPECT_EQ(readTbCellData(sheet, at("D1"), at("D1"), data, kPasteAll, 0), 0) << name;
        EXPECT_EQ(world.alerts, std::vector<std::string>{"Paste|Cannot Paste the range. Invalid pasteboard data"})
            << name;
        EXPECT_EQ(snapshot("A1", "AZ60"), before) << name;
        EXPECT_EQ(sheet.cells.fonts().numFonts(), fonts) << name;
    }
}

TEST_F(PasteTest, AnArchiveOfAnotherVersionAsksFirst) {
    put("A1", "1");
    copy("A1", "A1");
    ByteBuffer data = *Pasteboard::general().dataForType(TbCellPboardType);
    data[4] = 0x00;  // the version word's top bit
    // An answer of 0 turns the paste down with no cell written; the default answer below lets the
    // same data through.
    world.answer = 0;
    EXPECT_EQ(readTbCellData(sheet, at("C1"), at("C1"), data, kPasteAll, 0), 0);
    EXPECT_EQ(cell("C1"), nullptr);
    world.answer = kWorkbookAlertDefault;
    EXPECT_EQ(readTbCellData(sheet, at("C1"), at("C1"), data, kPasteAll, 0), 1);
    EXPECT_DOUBLE_EQ(number("C1"), 1.0);
}

TEST_F(PasteTest, ThePasteAreaCoversWhatAPasteAtOneCellFills) {
    put("A1", "1");
    put("B2", "2");
    copy("A1", "B2");
    CellAddress end;
    // Works out the end corner without pasting. A single cell grows to the source's 2 by 2, D4:E5,
    // while a larger destination is taken as stated.
    pasteArea(sheet, at("D4"), at("D4"), nullptr, end);
    EXPECT_EQ(end, at("E5"));
    pasteArea(sheet, at("D4"), at("G7"), nullptr, end);
    EXPECT_EQ(end, at("G7"));

    Pasteboard& board = Pasteboard::general();
    board.declareTypes({kStringPboardType});
    board.setString("1\t2\t3\n4\n", kStringPboardType);
    // The longest line sets the width: 3 fields and 2 lines from B2 end at D3.
    pasteArea(sheet, at("B2"), at("B2"), nullptr, end);
    EXPECT_EQ(end, at("D3"));
}

// A chart whose cells a paste changes is redrawn; a chart beside it is not.
// Without automatic recalculation, so that the paste alone decides.
TEST_F(PasteTest, APasteRedrawsOnlyTheChartsOverThePastedCells) {
    sheet.setAutorecalc(0);
    for (const char* c : {"A1", "A2", "B1", "B2", "D1", "D2", "E1", "E2"}) put(c, "1");
    // The charts cover A1:B2 and D1:E2, so column C belongs to neither.
    Graph* first = sheet.createGraphWithRect(VRect{0, 0, 50, 50}, kGraphColumn, at("A1"), at("B2"), 0);
    // The charts are kept by number and looked up afresh, so no pointer has to outlast a paste.
    const int left = first->graphNumber;
    const int right = sheet.createGraphWithRect(VRect{60, 0, 50, 50}, kGraphColumn, at("D1"), at("E2"), 0)->graphNumber;
    const auto shown = [&] {
        // Marks both charts as drawn; a paste that changes a chart's cells sets its mark back to
        // 0.
        sheet.cells.findGraph(left)->cacheValid = 1;
        sheet.cells.findGraph(right)->cacheValid = 1;
    };
    const auto redrawn = [&] {
        return std::make_pair(sheet.cells.findGraph(left)->cacheValid == 0, sheet.cells.findGraph(right)->cacheValid == 0);
    };
    put("H1", "5");
    copy("H1", "H1");
    shown();
    ASSERT_EQ(paste("E2", "E2"), 1);
    EXPECT_EQ(redrawn(), std::make_pair(false, true));
    shown();
    // Fills B1 and C1, and C1 lies under no chart, so just the left one is redrawn.
    pasteText(sheet, at("B1"), at("B1"), "3\t4");
    EXPECT_EQ(redrawn(), std::make_pair(true, false)) << "B1 alone";
    shown();
    pasteText(sheet, at("C1"), at("C1"), "3\t4");
    EXPECT_EQ(redrawn(), std::make_pair(false, true)) << "C1 and D1";
}

}  // namespace

}  // namespace vorn
