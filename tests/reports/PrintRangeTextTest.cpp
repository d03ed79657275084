// Splitting print-range texts into sheet, cells, titles and chart names.
#include "reports/PrintRangeText.h"

#include <gtest/gtest.h>

namespace vorn {

// A side or top title runs from its mark to the end of the text, so a title written first also
// holds the one after it, and the cells part keeps them both. The separator after a quoted sheet
// name may be "!", "::", both or missing. A refused remainder such as "[x" still leaves the sheet
// name in place.
TEST(PrintRangeTextTest, TextsSplitIntoTheirParts) {
    using Kind = PrintRangeParts::Kind;
    struct Case {
        std::string text;
        Kind kind;
        std::string sheet;  // "-" for none
        std::string cells;
        std::string side;  // "-" for none
        std::string top;
    };
    const std::vector<Case> cases = {
        {"", Kind::Nothing, "-", "", "-", "-"},
        {"  \t", Kind::Nothing, "-", "", "-", "-"},
        {"A1:D20", Kind::Cells, "-", "A1:D20", "-", "-"},
        {"\"Sheet 2\"!B2..D9 s=A2:A9 t=B1:D1", Kind::Cells, "Sheet 2", "B2..D9 s=A2:A9 t=B1:D1", "A2:A9 t=B1:D1",
         "B1:D1"},
        {"\"Sales\"::A1:H200 T=A1:H2 S=A1:A200", Kind::Cells, "Sales", "A1:H200 T=A1:H2 S=A1:A200", "A1:A200",
         "A1:H2 S=A1:A200"},
        {"\"S\"!::A1", Kind::Cells, "S", "A1", "-", "-"},
        {"\"S\"A1", Kind::Cells, "S", "A1", "-", "-"},
        // Titles are found outside the quoted name only.
        {"\"Costs=2 t=x\"::A1:B9", Kind::Cells, "Costs=2 t=x", "A1:B9", "-", "-"},
        {"\"unclosed::A1 s=A1", Kind::Nothing, "-", "", "-", "-"},
        {"[Other]Sheet!A1", Kind::Nothing, "-", "", "-", "-"},
        {"\"S\"::[x", Kind::Nothing, "S", "", "-", "-"},
    };
    for (const Case& c : cases) {
        // The optional parts are compared through "-", which tells a part that is absent from one
        // that is present but empty.
        const PrintRangeParts parts = splitPrintRange(c.text);
        EXPECT_EQ(parts.kind, c.kind) << c.text;
        EXPECT_EQ(parts.sheetName.value_or("-"), c.sheet) << c.text;
        EXPECT_EQ(parts.cells, c.cells) << c.text;
        EXPECT_EQ(parts.sideTitle.value_or("-"), c.side) << c.text;
        EXPECT_EQ(parts.topTitle.value_or("-"), c.top) << c.text;
    }
}

TEST(PrintRangeTextTest, ChartRangesNameTheirChart) {
    // Either case of the letter works, and blanks before it and after the equals sign are dropped.
    // The trailing blank stays part of the name.
    for (const char* text : {"g=Sales ", "  G=  Sales "}) {
        const PrintRangeParts parts = splitPrintRange(text);
        EXPECT_EQ(parts.kind, PrintRangeParts::Kind::Chart);
        EXPECT_EQ(parts.chartName, "Sales ");
    }
}

TEST(PrintRangeTextTest, TheTextsThePanelWritesSplitTheSameWay) {
    // Quotes and the double colon are only framing and appear in neither part.
    const PrintRangeParts parts = splitPrintRange("\"Sheet 1\"::A1:D20");
    EXPECT_EQ(parts.sheetName.value_or("-"), "Sheet 1");
    EXPECT_EQ(parts.cells, "A1:D20");
}

}  // namespace vorn
