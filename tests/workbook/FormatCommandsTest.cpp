// The format commands of a workbook window with their undo and redo, the
// replays of their records, and what they refuse.
#include "tests/workbook/WorkbookTestSupport.h"

#include "engine/FixedFontProvider.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "engine/pFont.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "tests/workbook/SelectionListener.h"
#include "workbook/AttributeUndoRecords.h"
#include "workbook/WorkbookListener.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vorn {

namespace {

// The result of isCellNum is not checked, so text has to be a valid cell name.
CellAddress at(const char* text) {
    CellAddress address = CellAddress::none();
    isCellNum(text, address, 0);
    return address;
}

// Fonts whose names begin "Gone" are no longer installed.
class ForgetfulFonts : public FixedFontProvider {
public:
    // rfind with position 0 can match only at the start of the name, so "GoneSans" gives null and
    // a name with "Gone" further in does not.
    const FontHandle* fontNamed(const std::string& name, float size) override {
        return name.rfind("Gone", 0) == 0 ? nullptr : FixedFontProvider::fontNamed(name, size);
    }
};

// Drives one workbook through its command methods. The listener supplies the selected range, the
// sheet holds the current cell, and the effects are read back from formats, sizes, undo names and
// the beep count.
class FormatCommandsTest : public ::testing::Test {
protected:
    PinnedWorkbookWorld world;
    ForgetfulFonts fonts;
    std::unique_ptr<WorkbookMgr> book;
    SelectionListener selection;
    // Borrowed from book. It does not follow selectSheet, so a test that changes the shown sheet
    // must fetch it again or go on with the old one knowingly.
    Sheet* sheet = nullptr;
    int beeps = 0;

    FormatCommandsTest() {
        // The provider is installed before the workbook is made, so that fonts looked up during
        // its creation already come from it.
        FontProvider::setCurrent(&fonts);
        // The handler captures this fixture and sits in a shared object, so the destructor has to
        // take it out again.
        Environment::shared().setBeepHandler([this] { ++beeps; });
        book = WorkbookMgr::initNew("UNTITLED-1");
        book->setListener(&selection);
        sheet = book->theSheet();
    }
    ~FormatCommandsTest() override {
        // The workbook goes first, while the listener and the font provider it was set up with
        // still exist. selection is declared after book and would otherwise be destroyed before
        // it. Then the two shared settings that point into this fixture are cleared.
        book.reset();
        Environment::shared().setBeepHandler({});
        FontProvider::setCurrent(nullptr);
    }

    void put(const char* cell, const char* text) { sheet->setCellString(text, at(cell), 0, nullptr, nullptr, 0, 0); }
    // The range and the current cell are set apart from each other, so current may lie outside the
    // range, as in the wrap test with A1:B2 and D4.
    void select(const char* from, const char* to, const char* current) {
        selection.selStart = at(from);
        selection.selEnd = at(to);
        sheet->setCellAddress(at(current));
    }
    // Gives a reference, so a test that compares before and after must copy the Format or read the
    // value out first.
    const Format& format(const char* cell) { return sheet->getFormatForAddress(at(cell)); }
    bool exists(const char* cell) { return sheet->cells.findCell(at(cell)) != nullptr; }
    // The size is cut to a whole number, so 12.0 reads as "Helvetica 12".
    std::string fontOf(const char* cell) {
        const pFont* font = sheet->cells.fontForCell(at(cell));
        return font->getName() + " " + std::to_string(static_cast<int>(font->getSize()));
    }
    // With nothing to undo this gives an empty string.
    std::string undoName() { return book->undoMgr().undoName().value_or(""); }
    std::string redoName() { return book->undoMgr().redoName().value_or(""); }
    void undo() { book->undoMgr().undo(); }
    void redo() { book->undoMgr().redo(); }
};

TEST_F(FormatCommandsTest, EachCommandFilesItsNamesAndUndoRedoAlternate) {
    struct Case {
        const char* name;
        std::function<void(WorkbookMgr&)> command;
        std::function<int(const Format&)> attribute;
        const char* undo;
    };
    const Case cases[] = {
        {"underline", [](WorkbookMgr& b) { b.setUnderline(); },
         [](const Format& f) { return int(f.otherInfo2.underline()); }, "Undo Set Underline"},
        {"centre", [](WorkbookMgr& b) { b.alignRange(1); },
         [](const Format& f) { return int(f.otherInfo.alignment()); }, "Undo Set Alignment"},
        // Alignment 5 is word wrap, under its own names.
        {"wrap alignment", [](WorkbookMgr& b) { b.alignRange(5); },
         [](const Format& f) { return int(f.otherInfo2.wrap()); }, "Undo Set Wrap"},
        {"display format", [](WorkbookMgr& b) { b.rangeDisplayFormat(9); },
         [](const Format& f) { return f.displayFormat; }, "Undo Set Display Format"},
        {"thick border", [](WorkbookMgr& b) { b.outlineBorder(2); },
         [](const Format& f) { return int(f.otherInfo.border()); }, "Undo Thick Border"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("B2", "7");
        // The case before ends on a redo and leaves its attribute set, so the cells go back to
        // defaults before the next one.
        sheet->setRangeToDefaults(at("A1"), at("Z20"), 0);
        select("B2", "C3", "B2");
        // Read at C3, the far corner of the range, so a command that touched just the current cell
        // B2 would fail.
        const int before = c.attribute(format("C3"));
        c.command(*book);
        const int after = c.attribute(format("C3"));
        EXPECT_NE(after, before);
        EXPECT_EQ(undoName(), c.undo);
        // The second round shows that a redo files a record which can be undone in its turn, not
        // just the first one.
        for (int round = 0; round < 2; ++round) {
            undo();
            EXPECT_EQ(c.attribute(format("C3")), before);
            // substr(4) drops "Undo", so "Undo Set Wrap" becomes "Redo Set Wrap".
            EXPECT_EQ(redoName(), "Redo" + std::string(c.undo).substr(4));
            redo();
            EXPECT_EQ(c.attribute(format("C3")), after);
            EXPECT_EQ(undoName(), c.undo);
        }
    }
}

TEST_F(FormatCommandsTest, WrapAndUnderlineToggleFromTheCurrentCell) {
    // Just A1 wraps at first. The range takes the opposite of the current cell's state, so all
    // four cells end at 0; toggling cell by cell would have turned the other three on.
    sheet->setRangeToWrap(at("A1"), at("A1"), 1, 0);
    select("A1", "B2", "A1");
    book->wrapRange();
    for (const char* cell : {"A1", "A2", "B1", "B2"}) EXPECT_EQ(format(cell).otherInfo2.wrap(), 0u) << cell;
    select("A1", "B2", "D4");  // an empty current cell turns wrapping on
    book->wrapRange();
    for (const char* cell : {"A1", "A2", "B1", "B2"}) EXPECT_EQ(format(cell).otherInfo2.wrap(), 1u) << cell;

    // No range: the current cell alone.
    select("D5", "D5", "D5");
    // select has made D5 the current cell; clearing the range afterwards leaves the command
    // nothing else to go by.
    selection.selStart = selection.selEnd = CellAddress::none();
    book->setUnderline();
    EXPECT_EQ(format("D5").otherInfo2.underline(), 1u);
    EXPECT_FALSE(exists("D6"));
}

TEST_F(FormatCommandsTest, UndoLeavesDefaultCellsWhereNoneWere) {
    put("A1", "1");
    select("A1", "B2", "A1");
    book->styleFontRange(kFontStyleBold);
    EXPECT_EQ(fontOf("B2"), "Helvetica-Bold 12");
    undo();
    // Bold made cells at A2, B1 and B2. The undo does not remove them again but leaves them with
    // format 0.
    for (const char* cell : {"A1", "A2", "B1", "B2"}) {
        EXPECT_TRUE(exists(cell)) << cell;
        EXPECT_EQ(sheet->cells.findCell(at(cell))->format, 0) << cell;
    }
    EXPECT_EQ(redoName(), "Redo Set Font Style");
}

TEST_F(FormatCommandsTest, UndoOfADisplayFormatShowsTheTextAsBefore) {
    put("B2", "0.5");
    // Looks the cell up on each call and copies the text, so an earlier result is not changed by a
    // later command.
    const auto shown = [this] { return std::string(sheet->cells.findCell(at("B2"))->displayString()); };
    const std::string before = shown();
    select("B2", "B2", "B2");
    book->rangeDisplayFormat(kDisplayPercent);
    const std::string percent = shown();
    EXPECT_NE(percent, before);
    undo();
    EXPECT_EQ(shown(), before);
    redo();
    EXPECT_EQ(shown(), percent);
}

TEST_F(FormatCommandsTest, WholeSheetFormatsComeBackThroughTheFormatTable) {
    put("A1", "1");
    sheet->setRangeToAlignment(at("A1"), at("A1"), 2, 0);
    const GlobalFormat& g = *sheet->getGlobalFormat();
    select("A1", "A1", "A1");
    // Addresses count from 0, so the last corner is one less than the row and column counts. With
    // A1 as the start, this selects the whole sheet.
    selection.selEnd = makeAddress(static_cast<std::uint32_t>(g.numRows - 1), static_cast<std::uint32_t>(g.numCols - 1));
    book->styleFontRange(kFontStyleBold);
    EXPECT_EQ(fontOf("A1"), "Helvetica-Bold 12");
    EXPECT_EQ(fontOf("F9"), "Helvetica-Bold 12");  // no cell: the default format
    undo();
    EXPECT_EQ(fontOf("A1"), "Helvetica 12");
    EXPECT_EQ(fontOf("F9"), "Helvetica 12");
    // The alignment was set before the command, so the undo must bring back the earlier format and
    // not a plain default one.
    EXPECT_EQ(format("A1").otherInfo.alignment(), 2u);
    redo();
    EXPECT_EQ(fontOf("F9"), "Helvetica-Bold 12");
}

TEST_F(FormatCommandsTest, SnapshotsOfWholeColumnsStopAtTheSheetsLastRow) {
    const GlobalFormat& g = *sheet->getGlobalFormat();
    selection.selStart = at("B1");
    // The end row is the largest coordinate, far past the sheet's rows. The snapshot of this one
    // column must still hold one entry per existing row.
    selection.selEnd = makeAddress(maxCoord, 1);
    const FormatSnapshot snapshot = takeFormatSnapshot(*sheet, selection.selStart, selection.selEnd);
    EXPECT_EQ(snapshot.count(), static_cast<std::size_t>(g.numRows));
    book->outlineBorder(1);  // the border record is bounded too
    undo();
    // The sheet was empty, so the cells left by the border and its undo show how far the record
    // reached: one per row of column B.
    EXPECT_EQ(sheet->cells.cellCount(), static_cast<std::size_t>(g.numRows));
}

TEST_F(FormatCommandsTest, FontEntriesOfEveryPositionInRowOrder) {
    put("B2", "x");
    pFont times;
    times.initName("Times-Roman", 18.0f);
    sheet->setRangeToFont(at("B2"), at("B2"), &times, 0);
    const ByteBuffer record = fontUndoRecord(*sheet, at("B2"), at("C3"));
    TypedUnarchiver in(record);
    std::vector<std::string> entries;
    // The record has no leading count; it is read to its end. An entry is the name's bytes, the
    // size and the address as a double, and must be decoded in that order. C2, B3 and C3 have no
    // cell, yet get entries with the default font.
    while (!in.atEnd()) {
        const ByteBuffer name = in.decodeData();
        const float size = in.decodeFloat();
        std::string cell;
        adToStr(CellAddress::fromDouble(in.decodeDouble()), cell);
        entries.push_back(cell + " " + std::string(name.begin(), name.end()) + " " +
                          std::to_string(static_cast<int>(size)));
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"B2 Times-Roman 18", "C2 Helvetica 12", "B3 Helvetica 12",
                                                 "C3 Helvetica 12"}));

    select("B2", "C3", "B2");
    pFont courier;
    courier.initName("Courier", 10.0f);
    book->changeFont(courier);
    EXPECT_EQ(undoName(), "Undo Set Font");
    EXPECT_EQ(fontOf("C3"), "Courier 10");
    undo();
    // The range held two different fonts, so one remembered font would not do: B2 and C3 must each
    // get their own back.
    EXPECT_EQ(fontOf("B2"), "Times-Roman 18");
    EXPECT_EQ(fontOf("C3"), "Helvetica 12");
    redo();
    EXPECT_EQ(fontOf("B2"), "Courier 10");
}

TEST_F(FormatCommandsTest, SizeUndoAndRedoUnderOnePairOfNames) {
    // Sizes are numbered from 0, so A4 is row 3 in the checks below.
    sheet->setRowSizeOfRange(40, at("A4"), at("A4"), 0);
    put("A3", "tall");
    select("A3", "A5", "A3");
    book->resetRowSize();
    EXPECT_EQ(undoName(), "Undo Reset Row Size");
    // Read after the reset, so the test does not depend on a fixed default height.
    const int defaultHeight = sheet->cells.rowSizes().sizeOf(3);
    EXPECT_NE(defaultHeight, 40);
    undo();
    EXPECT_EQ(sheet->cells.rowSizes().sizeOf(3), 40);
    EXPECT_EQ(redoName(), "Redo Reset Row Size");
    redo();
    EXPECT_EQ(sheet->cells.rowSizes().sizeOf(3), defaultHeight);
    EXPECT_EQ(undoName(), "Undo Reset Row Size");
    undo();
    EXPECT_EQ(sheet->cells.rowSizes().sizeOf(3), 40);

    // The snapshot: the axis, then (height, number) for rows 3 to 5.
    TypedUnarchiver in(sizesOf(*sheet, at("A3"), at("A5"), 1));
    // The first number is the axis passed to sizesOf, here 1 for rows. The undo above has put row
    // 3 back to 40, which is why it differs from its neighbours in the loop.
    EXPECT_EQ(in.decodeInt(), 1);
    for (int row = 2; row <= 4; ++row) {
        EXPECT_EQ(in.decodeInt(), row == 3 ? 40 : defaultHeight);
        EXPECT_EQ(in.decodeInt(), row);
    }
    EXPECT_TRUE(in.atEnd());
}

TEST_F(FormatCommandsTest, UndoGoesToTheSheetTheCommandChangedWhicheverIsShown) {
    book->addSheet();
    book->selectSheet(0);
    // addSheet may change which sheet is shown, so the first one is selected and fetched again
    // before the commands.
    sheet = book->theSheet();
    Sheet* second = book->document().sheetAt(1);
    select("A2", "A2", "A2");
    sheet->setRowSizeOfRange(40, at("A2"), at("A2"), 0);
    book->resetRowSize();
    book->setUnderline();
    book->selectSheet(1);
    // Runs the underline's reverse first, then the row size's, both while the second sheet is
    // shown. The checks below make sure that sheet gets neither the height nor a cell.
    undo();
    undo();
    EXPECT_EQ(sheet->cells.rowSizes().sizeOf(1), 40);
    EXPECT_EQ(sheet->getFormatForAddress(at("A2")).otherInfo2.underline(), 0u);
    EXPECT_NE(second->cells.rowSizes().sizeOf(1), 40);
    EXPECT_EQ(second->cells.findCell(at("A2")), nullptr);
}

TEST_F(FormatCommandsTest, AFontOverTheWholeSheetComesOffEveryPosition) {
    put("B2", "x");
    const GlobalFormat& g = *sheet->getGlobalFormat();
    select("A1", "A1", "A1");
    selection.selEnd = makeAddress(static_cast<std::uint32_t>(g.numRows - 1), static_cast<std::uint32_t>(g.numCols - 1));
    pFont courier;
    courier.initName("Courier", 10.0f);
    book->changeFont(courier);
    EXPECT_EQ(fontOf("B2"), "Courier 10");
    EXPECT_EQ(fontOf("H8"), "Courier 10");
    // H8 shows Courier without a cell of its own; B2 is still the sheet's one cell. The undo must
    // therefore restore the sheet's default font as well as the cell's.
    EXPECT_EQ(sheet->cells.cellCount(), 1u);  // no cell made for it
    undo();
    EXPECT_EQ(fontOf("B2"), "Helvetica 12");
    EXPECT_EQ(fontOf("H8"), "Helvetica 12");
    redo();
    EXPECT_EQ(fontOf("H8"), "Courier 10");
}

TEST_F(FormatCommandsTest, ThinBorderOutlinesAndLeavesTheCentreAlone) {
    // Gives the centre a border of its own that differs from the thin one, so a command that wrote
    // to the inside of the range would show.
    sheet->setRangeToBorder(at("B2"), at("B2"), 2, 0);
    sheet->setRangeToTopBorder(at("B2"), at("B2"), 1, 0);
    select("A1", "C3", "A1");
    book->outlineBorder(1);
    EXPECT_EQ(format("B2").otherInfo.border(), 2u);
    EXPECT_EQ(format("B2").otherInfo.leftBorder(), 0u);
    EXPECT_EQ(format("A1").otherInfo.border(), 1u);
    // A1 is a corner and gets both its top and left edge, while B3 in the middle of the bottom row
    // gets the bottom edge and no top.
    EXPECT_EQ(format("A1").otherInfo.topBorder() + format("A1").otherInfo.leftBorder(), 2u);
    EXPECT_EQ(format("B3").otherInfo.bottomBorder(), 1u);
    EXPECT_EQ(format("B3").otherInfo.topBorder(), 0u);
    undo();
    EXPECT_EQ(format("A1").otherInfo.border(), 0u);
    EXPECT_EQ(format("A1").otherInfo.topBorder(), 0u);
    EXPECT_EQ(format("B2").otherInfo.topBorder(), 1u);
    EXPECT_EQ(redoName(), "Redo Thin Border");
}

TEST_F(FormatCommandsTest, HidingIsUndoneByShowingAndSelectingAgain) {
    select("A3", "A4", "A3");
    book->hideStuff(1);
    EXPECT_TRUE(sheet->cells.rowSizes().isHidden(2));
    // Moves the selection away, so that finding A3 selected after the undo proves the record
    // brought it back.
    selection.selStart = selection.selEnd = at("H1");
    undo();
    EXPECT_FALSE(sheet->cells.rowSizes().isHidden(2));
    EXPECT_EQ(selection.selStart, at("A3"));
    EXPECT_EQ(redoName(), "Redo Insert");
    redo();
    // Index 3 is A4, the second hidden row, so the redo must cover the whole range and not just
    // its first row.
    EXPECT_TRUE(sheet->cells.rowSizes().isHidden(3));
}

TEST_F(FormatCommandsTest, DefaultFormatRecordsOnlyTheCellsThere) {
    put("B2", "1");
    sheet->setRangeToAlignment(at("B2"), at("B2"), 1, 0);
    select("A1", "C3", "A1");
    book->setToDefaults();
    // Files under the same title as styleFontRange.
    EXPECT_EQ(undoName(), "Undo Set Font Style");
    EXPECT_EQ(format("B2").otherInfo.alignment(), sheet->cells.defaultFormat().otherInfo.alignment());
    undo();
    EXPECT_EQ(format("B2").otherInfo.alignment(), 1u);
    // Unlike the undo of a font style, this one makes no cells: B2 was the one cell in A1:C3, so
    // it alone was recorded.
    EXPECT_FALSE(exists("A1"));
}

TEST_F(FormatCommandsTest, CodesThatDoNotExistBeepAndChangeNothing) {
    put("A1", "1");
    select("A1", "A1", "A1");
    const Format before = format("A1");
    // The number of known formats plus 500 lies past the table whatever its size.
    book->rangeDisplayFormat(sheet->cells.formats().count() + 500);
    book->rangeDisplayFormat(-1);
    book->alignRange(6);
    book->alignRange(-2);
    book->styleFontRange(0);
    book->styleFontRange(6);
    // Six refused calls, one beep for each.
    EXPECT_EQ(beeps, 6);
    EXPECT_EQ(book->undoMgr().numberOfUndos(), 0u);
    // Compares the whole packed word, so a change to a border or alignment bit would show too.
    EXPECT_EQ(format("A1").otherInfo.bits, before.otherInfo.bits);
    EXPECT_EQ(format("A1").displayFormat, before.displayFormat);
}

TEST_F(FormatCommandsTest, ReplayedRecordsRefuseBadEntriesAndApplyTheRest) {
    for (const char* cell : {"A1", "A2", "A3", "A4", "A5"}) put(cell, "x");
    // Writes an entry in the layout fontUndoRecord uses: name bytes, size, address.
    const auto fontEntry = [](TypedArchiver& out, const std::string& name, float size, const char* cell) {
        out.encodeData(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
        out.encodeFloat(size);
        out.encodeDouble(at(cell).toDouble());
    };
    TypedArchiver fontsOut;
    fontEntry(fontsOut, "Courier", 0.0f, "A1");
    fontEntry(fontsOut, "Courier", -3.0f, "A2");
    // Comparisons with NaN are false, so a test for sizes of zero or less would let this one
    // through.
    fontEntry(fontsOut, "Courier", std::numeric_limits<float>::quiet_NaN(), "A3");
    fontEntry(fontsOut, "", 10.0f, "A4");
    fontEntry(fontsOut, "Courier", 10.0f, "A5");
    fontEntry(fontsOut, "Courier", 10.0f, "Z9");  // no cell there
    // The good entry for A5 comes after four refused ones, so a bad entry has to be skipped
    // without ending the replay.
    replayFonts(*sheet, fontsOut.takeData());
    for (const char* cell : {"A1", "A2", "A3", "A4"}) EXPECT_EQ(fontOf(cell), "Helvetica 12") << cell;
    EXPECT_EQ(fontOf("A5"), "Courier 10");
    EXPECT_FALSE(exists("Z9"));

    // A name no longer installed: the default format's font.
    TypedArchiver gone;
    fontEntry(gone, "GoneSans", 14.0f, "A5");
    // A replay returns the record that reverses it. back holds Courier 10 for A5, and replaying it
    // puts that font back.
    const ByteBuffer back = replayFonts(*sheet, gone.takeData());
    EXPECT_EQ(fontOf("A5"), "Helvetica 12");
    replayFonts(*sheet, back);
    EXPECT_EQ(fontOf("A5"), "Courier 10");

    // Colours: a pattern past the 87 is refused; a record cut short applies
    // the entries before the cut.
    TypedArchiver colorsOut;
    const auto colorEntry = [&](ColorWord bkg, ColorWord text, const char* cell) {
        colorsOut.encodeInt(1);
        colorsOut.encodeUInt(bkg);
        colorsOut.encodeUInt(text);
        colorsOut.encodeDouble(at(cell).toDouble());
    };
    colorEntry(combinePattern(0x0000ff, 88), 0x00ff00, "A1");
    colorEntry(0x0000ff, 0x00ff00, "A2");
    colorEntry(0x0000ff, combinePattern(0x00ff00, 87), "A3");
    ByteBuffer cut = colorsOut.takeData();
    // The pattern of A3 is 87, the highest allowed, so this entry can fail only because it is
    // incomplete. A2, read before the cut, must still take its colours.
    cut.resize(cut.size() - 6);  // A3's address cut
    replayColors(*sheet, cut);
    EXPECT_NE(format("A1").textColor, 0x00ff00u);
    EXPECT_EQ(format("A2").textColor, 0x00ff00u);
    EXPECT_EQ(format("A2").otherInfo2.hasBkg(), 1u);
    EXPECT_NE(getPatternOnly(format("A3").textColor), 87u);
}

TEST_F(FormatCommandsTest, FindMovesOnOrBeepsWhenOnlyTheStartMatches) {
    put("B2", "needle");
    put("D7", "needle too");
    select("A1", "A1", "B2");
    CellSearch how;
    // A single selected cell means the whole sheet.
    EXPECT_EQ(book->find("needle", 1, how), at("D7"));
    EXPECT_EQ(beeps, 0);
    how.forward = false;
    // Backwards from B2 the search wraps round the sheet to D7. That also shows the first find
    // left the current cell at B2: from D7 the answer would have been B2.
    EXPECT_EQ(book->find("needle", 0, how), at("D7"));
    EXPECT_TRUE(book->find("absent", 0, how).isNone());  // nothing matches
    sheet->setCellAddress(at("D7"));
    EXPECT_TRUE(book->find("too", 0, how).isNone());  // only the start matches
    // One beep for "absent" and one for "too", whose single match is the start cell D7. The empty
    // search below comes after this count, so its beeps are not tested.
    EXPECT_EQ(beeps, 2);
    EXPECT_TRUE(book->find("", 0, how).isNone());
}

}  // namespace

}  // namespace vorn
