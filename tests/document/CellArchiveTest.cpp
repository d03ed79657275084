// The cell archive and the other forms of a copied range.
#include "tests/document/PasteTestSupport.h"

#include "document/ArchiveHead.h"
#include "document/DocumentSettings.h"
#include "document/DocumentSettingsSnapshot.h"
#include "document/RangeText.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "tests/common/SettingsGlobalsGuard.h"

#include <cmath>

namespace vorn {

namespace {

using CellArchiveTest = PasteFixture;

TEST_F(CellArchiveTest, ARangeRoundTripsThroughTheGeneralPasteboardByteForByte) {
    put("A1", "1500000");
    put("B1", "words and more");
    put("C1", "=A1/3");
    put("A2", "0.1");
    put("B3", "=SUM(A1:A2)");
    sheet.cells.setCellToFontStyle(at("B1"), kFontStyleBold);
    sheet.cells.setCellToFontStyle(at("A2"), kFontStyleItalic);
    sheet.cells.setCellToDisplayFormat(at("A1"), 2);
    sheet.doRecalc();
    // Taken before the copy, these bytes are the yardstick: one comparison then covers values,
    // formulas and formats together.
    const ByteBuffer before = snapshot("A1", "C3");

    copy("A1", "C3");
    // Into a sheet of another workbook that knows none of the fonts.
    std::unique_ptr<WorkbookMgr> other = WorkbookMgr::initNew("UNTITLED-2");
    Sheet& target = *other->theSheet();
    ASSERT_EQ(pasteRangeFrom(target, at("A1"), at("A1"), nullptr), 1);
    EXPECT_EQ(takeRangeSnapshot(target, at("A1"), at("C3")), before);
    // The bold style must have been given a font in the other workbook, which did not have it
    // before the paste.
    EXPECT_NE(target.cells.findCell(at("B1"))->getFormat().fontNum, 0);
    EXPECT_NEAR(target.cells.findCell(at("C1"))->value().number, 500000.0, 1e-9);
}

TEST_F(CellArchiveTest, ACopyDeclaresTheTypesOfTheSettingsInOrder) {
    // The copy settings are globals, so the guard is created before the first of them is changed.
    SettingsGlobalsGuard<DocumentSettingsSnapshot> guard;
    copyEPSData = 1;
    copyASCIIData = 1;
    copyTabularData = 1;
    sheet.pageLayoutOffer = 1;
    put("A1", "x");
    copy("A1", "A1");
    Pasteboard& board = Pasteboard::general();
    // The comparison covers the order of the types as well as their presence.
    const std::vector<std::string> expected{"TbCellType", "VornToFolioType", kPostScriptPboardType, "TbAsciiType",
                                            kStringPboardType};
    EXPECT_EQ(board.types(), expected);
    // A type can be declared without data: this one is listed but yields nothing, while the
    // PostScript type does have data, though it is empty.
    EXPECT_FALSE(board.dataForType("VornToFolioType").has_value());
    EXPECT_TRUE(board.dataForType(kPostScriptPboardType)->empty());
    // The text's bytes are the one data object of the entry.
    TypedUnarchiver ascii(*board.dataForType("TbAsciiType"));
    const ByteBuffer bytes = ascii.decodeData();
    // Even a single cell ends with the row separator, so the text is two characters long.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "x\n");
    EXPECT_TRUE(ascii.atEnd());
    EXPECT_EQ(board.stringForType(kStringPboardType), "x\n");

    copyEPSData = copyASCIIData = copyTabularData = 0;
    // This setting belongs to the sheet and not to the globals, so it has to be cleared
    // separately. With all of them off, the plain string type goes too and only the cell archive
    // is left.
    sheet.pageLayoutOffer = 0;
    copy("A1", "A1");
    EXPECT_EQ(board.types(), std::vector<std::string>{"TbCellType"});
}

TEST_F(CellArchiveTest, AnUndoSnapshotDeclaresOnlyTheArchiveAndAnEmptyRangeHasAnEmptyCellsRecord) {
    const ByteBuffer data = snapshot("B2", "C4");
    TypedUnarchiver unarchiver(data);
    EXPECT_EQ(readBOF(unarchiver), kBOFVersionWord);
    std::vector<std::uint32_t> kinds;
    ByteBuffer cells;
    // After the head come entries of a kind word, a second word and one data object. The second
    // word is not used here but must be decoded to keep the stream in step. When the loop ends,
    // cells holds the data of the last entry, kind 16.
    while (!unarchiver.atEnd()) {
        kinds.push_back(unarchiver.decodeUInt());
        unarchiver.decodeUInt();
        cells = unarchiver.decodeData();
    }
    EXPECT_EQ(kinds, (std::vector<std::uint32_t>{22, 20, 16}));
    EXPECT_TRUE(TypedUnarchiver(cells).atEnd());
    // Taking a snapshot hands the bytes back to the caller and leaves the undo pasteboard itself
    // without any types.
    EXPECT_TRUE(Pasteboard::named(kUndoPboardName).types().empty());
}

TEST_F(CellArchiveTest, TheTextOfASparseRangeKeepsEverySeparator) {
    put("B1", "mid");
    // Tabs stand between cells and a line break ends each row, the last one included. Three
    // columns therefore give two tabs per row, even in row 2, where no cell exists.
    EXPECT_EQ(rangeText(sheet, at("A1"), at("C2"), "\t", "\n"), "\tmid\t\n\t\t\n");
}

// A third needs sixteen digits to read back as the same number, while 0.1 needs only one. Small
// numbers stay in plain decimal form without an exponent, and a formula that yields text gives the
// bare text.
TEST_F(CellArchiveTest, NumbersAreWrittenAsTheShortestTextThatReadsBack) {
    put("A1", "1500000");
    put("A2", "0.1");
    put("A3", "0.000012345");
    put("A4", "=1/3");
    put("A5", "=\"text\"");
    sheet.doRecalc();
    const std::string text = rangeText(sheet, at("A1"), at("A5"), "\t", "\n");
    EXPECT_EQ(text, "1500000\n0.1\n0.000012345\n0.3333333333333333\ntext\n");
}

}  // namespace

}  // namespace vorn
