// Format attributes given to a block, whole columns and the whole sheet in
// one call; the refusals of values no panel, macro or file may set; the
// outline; hiding, showing and resetting rows and columns; page breaks.

#include "SheetTestSupport.h"

#include "engine/TbFont.h"
#include "engine/pFont.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

namespace vorn {

namespace {

// A sheet of 40 rows and 10 columns with fifteen filled cells. Its size decides what counts as the
// whole sheet, A1 to J40, and where a column reaching to maxCoord must stop. The helpers look up a
// cell's format and follow its font through the sheet's font table.
struct RangeAttributesTest : SheetFixture {
    RangeAttributesTest() {
        GlobalFormat* g = sheet.getGlobalFormat();
        g->numRows = 40;
        g->numCols = 10;
        sheet.cells.rowSizes().recalcStarts();
        // A1:C5 hold numbers and share the default entry.
        for (const char* at : {"A1", "B1", "C1", "A2", "B2", "C2", "A3", "B3", "C3", "A4", "B4", "C4", "A5", "B5", "C5"})
            put(at, "1");
        // Filling the cells marks the sheet changed and may send notices; both are cleared so that
        // each test sees only its own effects.
        sheet.changed = 0;
        bridge.clear();
    }
    // The cell must exist, because the lookup gives null for an absent one and the result is used
    // at once.
    const Format& formatOf(const char* at) { return sheet.cells.findCell(ref(at))->getFormat(); }
    std::string fontNameOf(const Format& f) { return f.getFont(sheet.cells.fonts())->getName(); }
    float fontSizeOf(const Format& f) { return f.getFont(sheet.cells.fonts())->getSize(); }
    int cellsInColumn(int column) {
        int n = 0;
        // Rows 0 to 200 reach well past the sheet's 40, so cells made beyond its last row would be
        // counted.
        for (std::uint32_t r = 0; r <= 200; ++r) n += sheet.cells.findCell(makeAddress(r, std::uint32_t(column))) ? 1 : 0;
        return n;
    }
};

// Pairs a setter with a check of its result. The check must fail for the default format, since the
// tests also use it to show that cells outside the range were left alone.
struct AttributeCase {
    const char* name;
    std::function<bool(Sheet&, CellAddress, CellAddress)> set;
    std::function<bool(const Format&)> holds;
};

const ColorWord kRed = 0x0000ff;

// Several rows pass more than a field can hold, and only the low bits stay: underline 6 (binary
// 110) is stored as 2, border 10 (1010) as 2, and wrap 3 as 1. Other setters refuse values out of
// range instead, which a later test covers.
const AttributeCase attributeCases[] = {
    {"text colour", [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToColor(a, b, kRed, 1); },
     [](const Format& f) { return f.textColor == kRed; }},
    {"background colour turns the background on",
     [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToBkgColor(a, b, kRed, 1); },
     [](const Format& f) { return f.bkgColor == kRed && f.otherInfo2.hasBkg() == 1; }},
    {"alternate colour", [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToAltColor(a, b, kRed, 1); },
     [](const Format& f) { return f.altColor == kRed; }},
    {"border colour", [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToBorderColor(a, b, kRed, 1); },
     [](const Format& f) { return f.borderColor == kRed; }},
    {"background on", [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToHasBkgColor(a, b, 3, 1); },
     [](const Format& f) { return f.otherInfo2.hasBkg() == 1 && f.bkgColor == kWhiteColorWord; }},
    {"text pattern keeps the colour",
     [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToPattern(a, b, 87, 1); },
     [](const Format& f) { return getPatternOnly(f.textColor) == 87 && getColorOnly(f.textColor) == 0; }},
    {"background pattern", [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToBkgPattern(a, b, 5, 1); },
     [](const Format& f) {
         // Setting a pattern keeps the colour, here the default white, and also turns the
         // background on.
         return f.bkgColor == combinePattern(kWhiteColorWord, 5) && f.otherInfo2.hasBkg() == 1;
     }},
    {"alternate pattern", [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToAltPattern(a, b, 6, 1); },
     [](const Format& f) { return getPatternOnly(f.altColor) == 6; }},
    {"border pattern", [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToBorderPattern(a, b, 7, 1); },
     [](const Format& f) { return getPatternOnly(f.borderColor) == 7; }},
    {"display format", [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToDisplayFormat(a, b, 9, 1); },
     [](const Format& f) { return f.displayFormat == 9; }},
    {"alignment", [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToAlignment(a, b, kAlignRight, 1); },
     [](const Format& f) { return f.otherInfo.alignment() == kAlignRight; }},
    {"baseline switches wrap off",
     [](Sheet& s, CellAddress a, CellAddress b) {
         // Wrap goes on first so that the baseline call has something to switch off. The final 0
         // keeps this preparatory call from sending its command and redraw notices.
         return s.setRangeToWrap(a, b, 1, 0) && s.setRangeToBaseline(a, b, 2, 1);
     },
     [](const Format& f) { return f.otherInfo2.nbaseLine() == 2 && f.otherInfo2.wrap() == 0; }},
    {"wrap", [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToWrap(a, b, 3, 1); },
     [](const Format& f) { return f.otherInfo2.wrap() == 1; }},
    {"underline", [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToUnderline(a, b, 6, 1); },
     [](const Format& f) { return f.otherInfo2.underline() == 2; }},
    {"border kind", [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToBorder(a, b, 10, 1); },
     [](const Format& f) { return f.otherInfo.border() == 2; }},
    {"sides",
     [](Sheet& s, CellAddress a, CellAddress b) {
         // All four sides go on before the left one comes off, to show that clearing one side
         // disturbs neither the border kind nor the other three.
         return s.setRangeToBorder(a, b, 3, 0) && s.setRangeToTopBorder(a, b, 1, 0) &&
                s.setRangeToBottomBorder(a, b, 1, 0) && s.setRangeToLeftBorder(a, b, 1, 0) &&
                s.setRangeToRightBorder(a, b, 1, 0) && s.setRangeToLeftBorder(a, b, 0, 1);
     },
     [](const Format& f) {
         const Format::_oi& o = f.otherInfo;
         return o.border() == 3 && o.topBorder() && o.bottomBorder() && !o.leftBorder() && o.rightBorder();
     }},
    {"mode", [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToMode(a, b, kModeUnprotected, 1); },
     [](const Format& f) { return f.otherInfo.mode() == kModeUnprotected; }},
    {"run script after entry",
     [](Sheet& s, CellAddress a, CellAddress b) { return s.setRangeToRunScriptAfterEntry(a, b, 1, 1); },
     [](const Format& f) { return f.otherInfo2.runScriptAfterEntry() == 1; }},
    {"whole format",
     [](Sheet& s, CellAddress a, CellAddress b) {
         // Only two fields are set after init(), so the alignment of 3 in the check is init()'s
         // own and shows that the whole format was carried over.
         Format f;
         f.init();
         f.displayFormat = 2;
         f.textColor = kRed;
         return s.setRangeToFormat(a, b, &f, 1);
     },
     [](const Format& f) { return f.displayFormat == 2 && f.textColor == kRed && f.otherInfo.alignment() == 3; }},
};

}  // namespace

TEST_F(RangeAttributesTest, EachAttributeOverABlockChangesOnlyTheBlocksCells) {
    for (const AttributeCase& c : attributeCases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case: the filled cells lose their formats and the cells made in
        // column D are removed, so the checks for absent cells hold again.
        sheet.cells.clearFormatInRange(ref("A1"), ref("J40"));
        sheet.cells.deleteRange(ref("D1"), ref("J40"));
        const int entries = sheet.cells.formats().count();
        ASSERT_TRUE(c.set(sheet, ref("B2"), ref("D3")));
        for (const char* at : {"B2", "C2", "D2", "B3", "C3", "D3"}) EXPECT_TRUE(c.holds(formatOf(at))) << at;
        // One cell on each side of the block or beyond it, so that an error of one row or column
        // would show.
        for (const char* at : {"A2", "B1", "B4", "A5"}) EXPECT_FALSE(c.holds(formatOf(at))) << at;
        EXPECT_FALSE(c.holds(sheet.cells.defaultFormat()));
        // D2:D3 were made; nothing outside the block.
        EXPECT_NE(cell("D2"), nullptr);
        EXPECT_EQ(cell("E2"), nullptr);
        EXPECT_EQ(cell("D4"), nullptr);
        // Equal formats share one entry: each call added at most one.
        EXPECT_LE(sheet.cells.formats().count(), entries + 6);
        // B2 existed and D3 was made by the call, yet both must carry the same entry number.
        EXPECT_EQ(cell("B2")->format, cell("D3")->format);
    }
}

TEST_F(RangeAttributesTest, EachAttributeOverAWholeColumnStopsAtTheSheetsLastRow) {
    for (const AttributeCase& c : attributeCases) {
        SCOPED_TRACE(c.name);
        // Columns count from 0, so 4 is column E. Clearing it first keeps cells made by the
        // previous case out of the count of 40.
        sheet.cells.deleteRange(ref("E1"), makeAddress(maxCoord, 4));
        // An end row of maxCoord stands for the whole column; the setter has to stop at the
        // sheet's 40 rows and not make a cell for every possible row.
        ASSERT_TRUE(c.set(sheet, ref("E1"), makeAddress(maxCoord, 4)));
        EXPECT_EQ(cellsInColumn(4), 40);
        EXPECT_TRUE(c.holds(formatOf("E1")));
        EXPECT_TRUE(c.holds(formatOf("E40")));
    }
}

TEST_F(RangeAttributesTest, EachAttributeOverTheWholeSheetChangesTheTableInPlace) {
    const CellAddress last = makeAddress(39, 9);
    for (const AttributeCase& c : attributeCases) {
        // These two do not work through the table on a whole sheet: mode is refused, and run
        // script visits each cell. The next test covers them.
        if (std::string(c.name) == "mode" || std::string(c.name) == "run script after entry") continue;
        SCOPED_TRACE(c.name);
        // A new sheet for each case, because the call alters the default entry itself and clearing
        // cell formats would not bring that back.
        Sheet fresh;
        fresh.init();
        fresh.getGlobalFormat()->numRows = 40;
        fresh.getGlobalFormat()->numCols = 10;
        fresh.setCellString("1", ref("A1"), 0, nullptr, nullptr, 0, 0);
        // Gives the table a second entry, so that the loop below covers more than the default one.
        fresh.cells.setCellToAlignment(ref("B7"), kAlignLeft);
        const std::size_t cellsBefore = fresh.cells.cellCount();
        const int entries = fresh.cells.formats().count();
        ASSERT_TRUE(c.set(fresh, ref("A1"), last));
        EXPECT_EQ(fresh.cells.cellCount(), cellsBefore);  // no cell visited into being
        EXPECT_EQ(fresh.cells.formats().count(), entries);
        for (int i = 0; i < entries; ++i) EXPECT_TRUE(c.holds(fresh.cells.formatAt(i))) << i;
        // A cell made later takes the attribute too.
        EXPECT_TRUE(c.holds(fresh.cells.newCell(ref("H30"))->getFormat()));
        fresh.free();
    }
}

TEST_F(RangeAttributesTest, ModeRefusesTheWholeSheetAndRunScriptGoesCellByCell) {
    const CellAddress last = makeAddress(39, 9);
    // The refusal must come before any change: the changed mark, the default entry and the cells'
    // own formats all stay as they were.
    EXPECT_FALSE(sheet.setRangeToMode(ref("A1"), last, kModeUnprotected, 1));
    EXPECT_EQ(sheet.changed, 0);
    EXPECT_EQ(sheet.cells.defaultFormat().otherInfo.mode(), kModeAny);
    EXPECT_EQ(formatOf("B2").otherInfo.mode(), kModeAny);

    EXPECT_TRUE(sheet.setRangeToRunScriptAfterEntry(ref("A1"), last, 1, 0));
    // 40 rows by 10 columns: each cell of the sheet had to be made, since the default entry stays
    // unset.
    EXPECT_EQ(sheet.cells.cellCount(), 400u);
    EXPECT_EQ(sheet.cells.defaultFormat().otherInfo2.runScriptAfterEntry(), 0u);
    EXPECT_EQ(formatOf("J40").otherInfo2.runScriptAfterEntry(), 1u);
}

TEST_F(RangeAttributesTest, ASetterTellsTheWorkbookAroundItsChange) {
    sheet.setRangeToColor(ref("B2"), ref("C3"), kRed, 1);
    // The order is part of the rule: the sheet is marked changed first, then the command is noted,
    // and the redraw comes last.
    ASSERT_EQ(bridge.notices.size(), 3u);
    EXPECT_EQ(bridge.notices[0], "setChanged 1");
    EXPECT_EQ(bridge.notices[1], "noteCommand 6 B2 C3");
    EXPECT_EQ(bridge.notices[2], "redrawRange B2 C3");
    bridge.clear();
    // With the last argument 0 the change is made without noting a command or asking for a redraw,
    // as a caller making several changes needs.
    sheet.setRangeToColor(ref("B2"), ref("C3"), kRed, 0);
    EXPECT_EQ(bridge.count("noteCommand"), 0);
    EXPECT_EQ(bridge.count("redrawRange"), 0);
    // Corners back to front visit no cell.
    sheet.setRangeToColor(ref("F9"), ref("E8"), kRed, 0);
    EXPECT_EQ(cell("E8"), nullptr);
}

TEST_F(RangeAttributesTest, DisplayFormatOverTheWholeSheetChangesEveryShownText) {
    put("D7", "0.5");
    EXPECT_EQ(shown("D7"), "0.5");
    // The cells keep their entry numbers while the entry behind them changes, so any text already
    // shown must be made anew: 0.5 becomes "50 %" under code 9.
    ASSERT_TRUE(sheet.setRangeToDisplayFormat(ref("A1"), makeAddress(39, 9), 9, 0));
    EXPECT_EQ(shown("D7"), "50 %");
    EXPECT_EQ(shown("A1"), "100 %");
}

TEST_F(RangeAttributesTest, FontStyleStylesEachSharedEntryOnce) {
    // Fifteen cells share the default entry, four more another one.
    sheet.cells.setCellToAlignment(ref("E1"), kAlignLeft);
    for (const char* at : {"E2", "E3", "E4"}) sheet.cells.setCellToAlignment(ref(at), kAlignLeft);
    const std::string plain = fontNameOf(formatOf("A1"));

    // Bold is a toggle, as the whole-sheet call further down shows by turning A1 plain again.
    // Applying it once for each cell would flip a shared entry back and forth, so each entry must
    // be styled once per call.
    ASSERT_TRUE(sheet.setRangeToFontStyle(ref("A1"), ref("E5"), kFontStyleBold, 0));
    const std::string bold = fontNameOf(formatOf("A1"));
    EXPECT_NE(bold, plain);
    for (const char* at : {"B2", "C5", "E1", "E4", "E5"}) EXPECT_EQ(fontNameOf(formatOf(at)), bold) << at;
    // Only the font changes; the alignment that set this entry apart must survive.
    EXPECT_EQ(formatOf("E1").otherInfo.alignment(), kAlignLeft);

    ASSERT_TRUE(sheet.setRangeToFontStyle(ref("A1"), ref("C5"), kFontStyleLarger, 0));
    EXPECT_FLOAT_EQ(fontSizeOf(formatOf("A1")), 14.0f);
    EXPECT_FLOAT_EQ(fontSizeOf(formatOf("C5")), 14.0f);

    // The whole sheet: every entry once, the default one included.
    ASSERT_TRUE(sheet.setRangeToFontStyle(ref("A1"), makeAddress(39, 9), kFontStyleBold, 0));
    // Every entry is toggled on its own: the bold ones become plain, while the default entry,
    // still plain until now, becomes bold.
    EXPECT_EQ(fontNameOf(formatOf("A1")), plain);
    EXPECT_EQ(fontNameOf(formatOf("E1")), plain);
    EXPECT_NE(fontNameOf(sheet.cells.defaultFormat()), plain);
    ASSERT_TRUE(sheet.setRangeToFontStyle(ref("A1"), makeAddress(39, 9), kFontStyleLarger, 0));
    // A1 has been enlarged twice, to 14 and then 16. E1 was outside the earlier block and is
    // enlarged only now, to 14.
    EXPECT_FLOAT_EQ(fontSizeOf(formatOf("A1")), 16.0f);
    EXPECT_FLOAT_EQ(fontSizeOf(formatOf("E1")), 14.0f);
}

TEST_F(RangeAttributesTest, AllCellsToFontStyleStylesTheEntriesInUseOnce) {
    const std::string plain = fontNameOf(formatOf("A1"));
    // An even number of cells matters: toggling the shared entry once per cell would end at plain
    // again, whereas the fixture's fifteen would end styled and hide the mistake.
    put("A6", "1");                                // sixteen cells share the default entry
    sheet.cells.setCellToColor(ref("D9"), kRed);  // a second entry, one cell
    sheet.cells.setAllCellsToFontStyle(kFontStyleItalic);
    const std::string italic = fontNameOf(formatOf("A1"));
    EXPECT_NE(italic, plain);
    EXPECT_EQ(fontNameOf(formatOf("C5")), italic);
    EXPECT_EQ(fontNameOf(formatOf("D9")), italic);
}

TEST_F(RangeAttributesTest, BadValuesAreRefusedAndChangeNothing) {
    // Each of these formats is valid after init() except for one field, so a refusal can only come
    // from that field.
    Format badFont;
    badFont.init();
    badFont.fontNum = 99;
    Format badDisplay;
    badDisplay.init();
    badDisplay.displayFormat = 100000;
    Format badAlignment;
    badAlignment.init();
    badAlignment.otherInfo.setAlignment(7);
    Format badPattern;
    badPattern.init();
    // The highest pattern is 87, so 88 is the first value past the end.
    badPattern.bkgColor = combinePattern(0, 88);
    // Left as constructed, this is a font object that describes no font, which must be refused
    // just like a null pointer.
    pFont noFont;
    const struct {
        const char* name;
        std::function<bool(CellAddress, CellAddress)> set;
    } cases[] = {
        {"pattern 88", [&](CellAddress a, CellAddress b) { return sheet.setRangeToPattern(a, b, 88, 1); }},
        {"pattern -1", [&](CellAddress a, CellAddress b) { return sheet.setRangeToBkgPattern(a, b, -1, 1); }},
        {"alt pattern 200", [&](CellAddress a, CellAddress b) { return sheet.setRangeToAltPattern(a, b, 200, 1); }},
        {"border pattern 88", [&](CellAddress a, CellAddress b) { return sheet.setRangeToBorderPattern(a, b, 88, 1); }},
        {"colour word with pattern 90",
         [&](CellAddress a, CellAddress b) { return sheet.setRangeToColor(a, b, combinePattern(kRed, 90), 1); }},
        {"background colour word with pattern 255",
         [&](CellAddress a, CellAddress b) { return sheet.setRangeToBkgColor(a, b, 0xff000000u, 1); }},
        {"display format past the table",
         [&](CellAddress a, CellAddress b) { return sheet.setRangeToDisplayFormat(a, b, 100000, 1); }},
        {"display format -1", [&](CellAddress a, CellAddress b) { return sheet.setRangeToDisplayFormat(a, b, -1, 1); }},
        {"alignment 9", [&](CellAddress a, CellAddress b) { return sheet.setRangeToAlignment(a, b, 9, 1); }},
        {"alignment -1", [&](CellAddress a, CellAddress b) { return sheet.setRangeToAlignment(a, b, -1, 1); }},
        {"baseline 4", [&](CellAddress a, CellAddress b) { return sheet.setRangeToBaseline(a, b, 4, 1); }},
        {"mode 8", [&](CellAddress a, CellAddress b) { return sheet.setRangeToMode(a, b, 8, 1); }},
        {"mode -1", [&](CellAddress a, CellAddress b) { return sheet.setRangeToMode(a, b, -1, 1); }},
        {"no font", [&](CellAddress a, CellAddress b) { return sheet.setRangeToFont(a, b, nullptr, 1); }},
        {"a font of nothing", [&](CellAddress a, CellAddress b) { return sheet.setRangeToFont(a, b, &noFont, 1); }},
        {"format with font 99", [&](CellAddress a, CellAddress b) { return sheet.setRangeToFormat(a, b, &badFont, 1); }},
        {"format with a display format past the table",
         [&](CellAddress a, CellAddress b) { return sheet.setRangeToFormat(a, b, &badDisplay, 1); }},
        {"format with alignment 7",
         [&](CellAddress a, CellAddress b) { return sheet.setRangeToFormat(a, b, &badAlignment, 1); }},
        {"format with pattern 88",
         [&](CellAddress a, CellAddress b) { return sheet.setRangeToFormat(a, b, &badPattern, 1); }},
        {"no format", [&](CellAddress a, CellAddress b) { return sheet.setRangeToFormat(a, b, nullptr, 1); }},
    };
    const std::size_t cellsBefore = sheet.cells.cellCount();
    const Format before = sheet.cells.defaultFormat();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A block is set cell by cell and the whole sheet through the format table, so the check
        // has to come before both paths.
        for (const CellAddress end : {ref("D9"), makeAddress(39, 9)}) {
            EXPECT_FALSE(c.set(ref("A1"), end));
            EXPECT_EQ(sheet.changed, 0);
            EXPECT_TRUE(bridge.notices.empty());
            EXPECT_EQ(sheet.cells.cellCount(), cellsBefore);
            // Only the default entry exists, so even an unused entry added before the refusal
            // would be noticed.
            EXPECT_EQ(sheet.cells.formats().count(), 1);
            EXPECT_TRUE(sheet.cells.defaultFormat() == before);
        }
    }
}

TEST(CheckedColor, ComponentsOutsideAByteAreRefused) {
    // The 7 is a marker: after a refusal it must still be there, as the word is written only when
    // all four parts pass.
    ColorWord word = 7;
    EXPECT_TRUE(checkedColorFromRGB(255, 0, 16, 87, word));
    EXPECT_EQ(word, TbColorFromRGB(255, 0, 16, 87));
    // Each row has exactly one part out of range, so no refusal can be owed to another part. The
    // last two cover the pattern, whose limits are 0 and 87.
    for (const auto& rgbp : {std::array<int, 4>{256, 0, 0, 0}, std::array<int, 4>{0, -1, 0, 0},
                             std::array<int, 4>{0, 0, 300, 0}, std::array<int, 4>{0, 0, 0, 88},
                             std::array<int, 4>{0, 0, 0, -1}}) {
        word = 7;
        EXPECT_FALSE(checkedColorFromRGB(rgbp[0], rgbp[1], rgbp[2], rgbp[3], word));
        EXPECT_EQ(word, 7u);
    }
}

TEST_F(RangeAttributesTest, DefaultsTakeTheFormatAwayFromExistingCellsOnly) {
    sheet.setRangeToColor(ref("A1"), ref("C5"), kRed, 0);
    // Column 2 is C, so the range is B2 down to the end of column C.
    sheet.setRangeToDefaults(ref("B2"), makeAddress(maxCoord, 2), 1);
    // Entry 0 is the default format.
    EXPECT_EQ(cell("B2")->format, 0);
    EXPECT_EQ(cell("C5")->format, 0);
    EXPECT_EQ(formatOf("A2").textColor, kRed);
    EXPECT_EQ(formatOf("B1").textColor, kRed);
    EXPECT_EQ(cell("B6"), nullptr);
    // Still the fifteen original cells: unlike the attribute setters, taking formats away makes no
    // cells, even though the range runs to the bottom.
    EXPECT_EQ(sheet.cells.cellCount(), 15u);
}

TEST_F(RangeAttributesTest, OutlineGivesTheOuterCellsTheirOuterSides) {
    // Writes a cell's border as its kind followed by letters for the sides that are on, so "2TL"
    // is kind 2 with top and left.
    const auto sides = [&](const char* at) {
        const Format::_oi& o = formatOf(at).otherInfo;
        return std::to_string(o.border()) + (o.topBorder() ? "T" : "") + (o.bottomBorder() ? "B" : "") +
               (o.leftBorder() ? "L" : "") + (o.rightBorder() ? "R" : "");
    };
    sheet.setRangeToThisBorder(ref("B2"), ref("D4"), 2, 1);
    EXPECT_EQ(sides("B2"), "2TL");
    EXPECT_EQ(sides("C2"), "2T");
    EXPECT_EQ(sides("D2"), "2TR");
    EXPECT_EQ(sides("B3"), "2L");
    EXPECT_EQ(sides("D3"), "2R");
    EXPECT_EQ(sides("D4"), "2BR");
    EXPECT_EQ(sides("C3"), "0");  // inner cell untouched
    EXPECT_EQ(bridge.count("redrawRange B2 D4"), 1);

    // Gives the inner cell a border of its own, which also raises its kind from 0 to 1. The next
    // call must not reach it.
    sheet.cells.setCellToTopBorder(ref("C3"), 1);
    sheet.setRangeToThisBorder(ref("B2"), ref("D4"), 0, 0);
    // No border clears the kind with the sides.
    for (const char* at : {"B2", "C2", "D2", "B3", "D3", "B4", "C4", "D4"}) EXPECT_EQ(sides(at), "0") << at;
    EXPECT_EQ(sides("C3"), "1T");

    // A whole column's outline ends on the sheet's last row.
    sheet.setRangeToThisBorder(ref("F1"), makeAddress(maxCoord, 5), 1, 0);
    // The range is one column wide, so each cell has both a left and a right side, and the last
    // row adds the bottom.
    EXPECT_EQ(sides("F40"), "1BLR");
    EXPECT_EQ(cellsInColumn(5), 40);
}

TEST_F(RangeAttributesTest, RowsAndColumnsAreResetHiddenAndShownOverRanges) {
    Size& rows = sheet.cells.rowSizes();
    sheet.setRowSizeOfRange(30, ref("A2"), ref("A6"), 0);
    // Rows are counted from 0: A2 to A6 are rows 1 to 5 with size 30, and this call returns rows 2
    // and 3 to the default of 18.
    sheet.resetRowSizeOfRange(ref("A3"), ref("A4"), 1);
    EXPECT_EQ(rows.sizeOf(1), 30);
    EXPECT_EQ(rows.sizeOf(2), 18);
    EXPECT_EQ(rows.sizeOf(3), 18);
    EXPECT_EQ(rows.sizeOf(4), 30);
    // One notice from two calls, because only the second passed 1 as its last argument.
    EXPECT_EQ(bridge.count("sheetChangedSize"), 1);

    // The argument before the last selects the direction: 0 works on columns, 1 on rows.
    sheet.hideRange(ref("A1"), makeAddress(0, maxCoord), 0, 1);  // every column of row 1
    Size& columns = sheet.cells.columnSizes();
    EXPECT_EQ(columns.count(), 10);  // the sheet's columns, not maxCoord of them
    EXPECT_EQ(columns.isHidden(9), 1);
    // The start of the column after the last is the total width, which is 0 with all ten hidden.
    EXPECT_EQ(columns.startOf(10), 0);

    sheet.showRange(ref("C1"), makeAddress(0, maxCoord), 0, 0);
    EXPECT_EQ(columns.isHidden(1), 1);
    EXPECT_EQ(columns.isHidden(2), 0);
    EXPECT_EQ(columns.count(), 2);  // runs left with nothing are dropped
    // A and B are hidden and take no room, so column D starts after the default width of C alone,
    // 72.
    EXPECT_EQ(columns.startOf(3), 72);

    // Row index 4 has its own size of 30 from the first call. Hiding makes it measure 0 but must
    // not lose that size, which showing brings back.
    sheet.hideRange(ref("A5"), ref("A6"), 1, 0);
    EXPECT_EQ(rows.sizeOf(4), 0);
    sheet.showRange(ref("A1"), makeAddress(maxCoord, 0), 1, 0);
    EXPECT_EQ(rows.sizeOf(4), 30);  // its own size is back
    EXPECT_EQ(rows.isHidden(5), 0);
}

TEST_F(RangeAttributesTest, PageBreaksGoOnOneRowOrColumnAndComeOffOverARange) {
    Size& rows = sheet.cells.rowSizes();
    Size& columns = sheet.cells.columnSizes();
    sheet.setPageBreak(ref("B5"), 1, 1);
    // The break falls on the row of B5, index 4. The next check on the columns shows that the
    // cell's column is not touched.
    EXPECT_EQ(rows.isBroken(4), 1);
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(columns.count(), 0);
    EXPECT_EQ(bridge.count("noteCommand 6 B5"), 1);
    EXPECT_EQ(bridge.count("sheetChanged"), 1);

    sheet.setPageBreak(ref("B5"), 0, 1);
    EXPECT_EQ(columns.isBroken(1), 1);
    EXPECT_EQ(columns.count(), 1);
    EXPECT_EQ(rows.count(), 1);

    sheet.setPageBreak(ref("A2"), 1, 0);
    sheet.setPageBreak(ref("A11"), 1, 0);
    // Row 10 gets a size as well as a break, so that clearing the break can be seen to leave the
    // rest of its entry.
    sheet.setRowSizeOfRange(30, ref("A10"), ref("A10"), 0);
    sheet.setPageBreak(ref("A10"), 1, 0);
    bridge.clear();
    sheet.clearPageBreaks(ref("A1"), ref("C10"), 1, 0);
    EXPECT_EQ(rows.isBroken(1), 0);
    EXPECT_EQ(rows.isBroken(4), 0);
    EXPECT_EQ(rows.isBroken(9), 0);
    EXPECT_EQ(rows.sizeOf(9), 30);
    EXPECT_EQ(rows.isBroken(10), 1);  // row 11 keeps its break
    // Two entries remain: row 10 for its size and row 11 for its break. Rows 2 and 5 had only a
    // break, so their entries are dropped.
    EXPECT_EQ(rows.count(), 2);
    EXPECT_EQ(columns.isBroken(1), 1);
    EXPECT_EQ(bridge.count("sheetChanged"), 0);
    EXPECT_EQ(bridge.count("noteCommand"), 0);
    // The change is recorded even when the last argument asks for no notices.
    EXPECT_EQ(sheet.changed, 1);

    // With direction 0 the range covers every column of the sheet, which reaches the break on
    // column B and leaves no column entry behind.
    sheet.clearPageBreaks(ref("A1"), makeAddress(0, maxCoord), 0, 1);
    EXPECT_EQ(columns.count(), 0);
    EXPECT_EQ(bridge.count("sheetChanged"), 1);
}

TEST_F(RangeAttributesTest, StepAndTraceSwitchesAreStored) {
    sheet.changeGlobalStepMacro(1);
    sheet.changeGlobalDebugRecalc(1);
    EXPECT_EQ(sheet.getGlobalFormat()->stepMacro, 1);
    EXPECT_EQ(sheet.getGlobalFormat()->_debugOn, 1);
    // Each of the two switches notes its own command, so a pair of calls gives two notices.
    EXPECT_EQ(bridge.count("noteCommand 7"), 2);
    EXPECT_EQ(sheet.changed, 1);
}

}  // namespace vorn
