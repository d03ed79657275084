/*
 * Checks the text, alignment and colour a cell shows for its value under its display format. Most
 * tests type an entry into the fixture's sheet, set a format code on the cell and read the shown
 * text back. The text is built by setDisplayString, or by setDisplayStringWithPattern for a
 * preview with a given formatter, and stays as it was until it is built again. So a test that
 * changes a cell's format or value directly must rebuild the text before it can expect a new one.
 */
#include "SheetTestSupport.h"
#include "engine/DisplayFormatter.h"
#include "formula/FormulaErrorCode.h"
#include "tests/common/TimeZoneGuard.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

using DisplayStringTest = SheetFixture;

struct ShownCase {
    const char* entry;
    int code;
    const char* text;
};

TEST_F(DisplayStringTest, TextOfEachKindOfEntryUnderItsDisplayFormat) {
    const ShownCase cases[] = {
        {"12", kDisplayGeneral, "12"},
        {"0.5", kDisplayGeneral, "0.5"},
        {"1234567", kDisplayGeneral, "1.23457e+06"},  // General without a formatter: six digits
        // General picks a formatter by how the number was typed.
        {"50%", kDisplayGeneral, "50 %"},
        {"1.5e3", kDisplayGeneral, "1.50E+3"},
        {"$5", kDisplayGeneral, "$5.00"},
        // An explicit number format shows a percentage as the number of percent.
        {"50%", kDisplayFixed, "50.00"},
        {"12345.678", 4, "12,345.68"},
        {"-3", 5, "(3)"},
        {"hello", kDisplayFixed, "hello"},
        // Text format: the input as typed, a formula included.
        {"=1+2", kDisplayText, "=1+2"},
        {"007", kDisplayText, "007"},
    };
    // Each row reuses B2, so the code is set every time, General included, and nothing rests on
    // the format the previous row left.
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " code " + std::to_string(c.code));
        put("B2", c.entry);
        sheet.cells.setCellToDisplayFormat(ref("B2"), c.code);
        EXPECT_EQ(shown("B2"), c.text);
    }
}

TEST_F(DisplayStringTest, ErrorsAndTheEmptyValueHaveNoDisplayString) {
    sheet.cells.newCell(ref("A1"))->setError(kErrDivideByZero);
    EXPECT_EQ(shown("A1"), "(none)");
    int type = -1;
    char buffer[8] = "x";
    // The error has a text here although it has no display string; type reports which kind of
    // value the text came from.
    EXPECT_STREQ(cell("A1")->valueToString(buffer, type, &sheet.cells), "!/0");
    EXPECT_EQ(type, kValueError);

    ACell* empty = sheet.cells.newCell(ref("A2"));
    // An empty value gives null even when a buffer is passed, unlike the hidden zero in the next
    // test, which gives the buffer emptied.
    EXPECT_EQ(empty->valueToString(buffer, type, &sheet.cells), nullptr);
}

TEST_F(DisplayStringTest, ValueToStringTreatsTextFormatAsStringAndFillsTheBuffer) {
    put("A1", "42");
    int type = -1;
    // The buffer may be null when the cell has a text to show.
    EXPECT_STREQ(cell("A1")->valueToString(nullptr, type, &sheet.cells), "42");
    EXPECT_EQ(type, kValueNumber);
    sheet.cells.setCellToDisplayFormat(ref("A1"), kDisplayText);
    cell("A1")->valueToString(nullptr, type, &sheet.cells);
    // The type follows the display format here: the cell still holds 42, yet under the text format
    // it counts as a string.
    EXPECT_EQ(type, kValueString);

    // A number that shows nothing gives the caller's buffer, emptied.
    put("A2", "0");
    Format hidden = cell("A2")->getFormat();
    hidden.otherInfo2.setHideZero(1);
    cell("A2")->setFormat(hidden);
    // setFormat does not rebuild the text, so without this call the cell would go on showing its
    // old "0".
    cell("A2")->setDisplayString(0);
    char buffer[4] = "abc";
    EXPECT_EQ(cell("A2")->valueToString(buffer, type, &sheet.cells), buffer);
    EXPECT_STREQ(buffer, "");
    // With no buffer to empty, the same hidden zero gives null.
    EXPECT_EQ(cell("A2")->valueToString(nullptr, type, &sheet.cells), nullptr);
}

TEST_F(DisplayStringTest, HiddenZeroShowsNothingAndAnEmptyTextInThePreview) {
    put("A1", "0");
    Format hidden = cell("A1")->getFormat();
    hidden.otherInfo2.setHideZero(1);
    cell("A1")->setFormat(hidden);
    cell("A1")->setDisplayString(0);
    EXPECT_EQ(shown("A1"), "(none)");

    const NumberDisplayFormatter preview("0.00");
    // The preview stores an empty text where the normal build stores none, so callers can tell the
    // two apart.
    cell("A1")->setDisplayStringWithPattern(&preview);
    EXPECT_EQ(shown("A1"), "");
}

TEST_F(DisplayStringTest, PreviewUsesTheGivenFormatterWithoutPercentScaling) {
    put("A1", "50%");
    const NumberDisplayFormatter preview("0.00");
    cell("A1")->setDisplayStringWithPattern(&preview);
    // 50% is held as 0.5 and the preview formats that number as it is, giving 0.50, where the
    // fixed format in the table above gives 50.00.
    EXPECT_EQ(shown("A1"), "0.50");
    // Without a formatter the preview falls back to the plain number.
    cell("A1")->setDisplayStringWithPattern(nullptr);
    EXPECT_EQ(shown("A1"), "0.5");
}

TEST_F(DisplayStringTest, PreviewWithTextPatternGivesTheCellTextFormat) {
    put("A1", "=2*3");
    const NumberDisplayFormatter text("TEXT");
    // The pattern "TEXT" is more than a preview: it changes the cell's own format, and the formula
    // is then shown as typed instead of its result 6.
    cell("A1")->setDisplayStringWithPattern(&text);
    EXPECT_EQ(cell("A1")->getFormat().displayFormat, kDisplayText);
    EXPECT_EQ(shown("A1"), "=2*3");
    EXPECT_EQ(sheet.cells.defaultFormat().displayFormat, kDisplayGeneral);  // a copy, not entry 0
}

TEST_F(DisplayStringTest, DateFormatterShowsTheSerialAndMakesTheValueADate) {
    TimeZoneGuard utc("UTC");
    put("A1", "86400");
    // Makes sure the entry starts as a plain number, so the date type found below can only come
    // from the format. 86400 seconds is one day after 1 January 2001.
    ASSERT_EQ(cell("A1")->value().type, kValueNumber);
    sheet.cells.setCellToDisplayFormat(ref("A1"), kDisplayDate);
    EXPECT_EQ(shown("A1"), "02-Jan-2001");
    EXPECT_EQ(cell("A1")->value().type, kValueDate);

    // The preview leaves the type alone.
    put("A2", "0");
    DateDisplayFormatter preview("%Y");
    cell("A2")->setDisplayStringWithPattern(&preview);
    EXPECT_EQ(shown("A2"), "2001");
    EXPECT_EQ(cell("A2")->value().type, kValueNumber);
}

// A constant's text is made when read; what changes the format, the store
// or the value without building the text again leaves the text it showed.
TEST_F(DisplayStringTest, AConstantShowsTheTextLastBuiltUntilItIsBuiltAgain) {
    put("A1", "0.5");
    ACell* c = cell("A1");
    Format percent = c->getFormat();
    percent.displayFormat = kDisplayPercent;
    c->setFormat(percent);
    EXPECT_EQ(shown("A1"), "0.5");
    c->setDisplayString(c->getFormat().displayFormat);
    EXPECT_EQ(shown("A1"), "50 %");

    put("A2", "7");
    // Clearing the data does not touch the text already built.
    cell("A2")->clearData();
    EXPECT_EQ(shown("A2"), "7");

    // A copy taken out of the store shows what it showed there.
    put("A3", "1234.5");
    sheet.cells.setCellToDisplayFormat(ref("A3"), 4);
    ACell loose;
    loose.init(ref("A3"));
    // The store is attached while copying and taken away before the read, so the text "1,234.50"
    // cannot depend on looking up format code 4 in a store afterwards. This cell belongs to the
    // test, which must init and free it itself.
    loose.setOwners(&sheet.cells, nullptr);
    loose.copyFrom(cell("A3"));
    loose.setStore(nullptr);
    EXPECT_STREQ(loose.displayString(), "1,234.50");
    loose.free();
}

TEST_F(DisplayStringTest, ReferenceValuesShowTheirSheetNameWhenTheWorkbookGivesOne) {
    // The last argument of _setAddress and _setRange is a sheet key. Key 3 has a name here and
    // gets it as a quoted prefix; key 9 has none, so the range appears bare.
    bridge.namesByKey[3] = "Costs";
    ACell* c = sheet.cells.newCell(ref("A1"));
    c->resultValue()._setAddress(ref("B7"), 3);
    c->setDisplayString(kDisplayGeneral);
    EXPECT_EQ(shown("A1"), "\"Costs\"!B7");

    c->resultValue()._setRange(ref("A1"), ref("C4"), 9);  // a key the workbook does not know
    c->setDisplayString(kDisplayFixed);
    EXPECT_EQ(shown("A1"), "A1:C4");
}

TEST(DisplayStringWithoutWorkbook, BuiltInFormatsServeASheetOfNoWorkbook) {
    FixedFontProvider fonts;
    // This test runs without the fixture, so it sets a font provider itself before the sheet is
    // made, and takes it away at the end because the provider is a local object.
    FontProvider::setCurrent(&fonts);
    Sheet sheet;
    sheet.init();
    sheet.setCellString("50%", ref("A1"), 0, nullptr, nullptr, 0, 1);
    ACell* c = sheet.cells.findCell(ref("A1"));
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->displayString(), "50 %");
    sheet.free();
    FontProvider::setCurrent(nullptr);
}

TEST_F(DisplayStringTest, AlignmentOfGeneralFormatFollowsTheValue) {
    put("A1", "12");
    put("A2", "abc");
    put("A3", "1/2/2003");
    EXPECT_EQ(cell("A1")->getAlignment(), kAlignRight);
    EXPECT_EQ(cell("A2")->getAlignment(), kAlignLeft);
    EXPECT_EQ(cell("A3")->getAlignment(), kAlignLeft);  // a date is not a number here
    sheet.cells.setCellToDisplayFormat(ref("A1"), kDisplayText);
    EXPECT_EQ(cell("A1")->getAlignment(), kAlignLeft);
    sheet.cells.setCellToAlignment(ref("A2"), kAlignCenter);
    EXPECT_EQ(cell("A2")->getAlignment(), kAlignCenter);
}

TEST_F(DisplayStringTest, TextColourOfNegativeNumbersAndLockedCells) {
    const ColorWord text = 0x112233;
    const ColorWord alt = 0xff0000;
    struct Case {
        const char* entry;
        int code;
        ColorWord colour;
    };
    const Case cases[] = {
        {"-5", kDisplayGeneral, alt},
        {"5", kDisplayGeneral, text},
        {"-5", 14, alt},   // just below the date and time codes
        {"-5", 15, text},  // date formats keep the text colour
        {"-5", 35, text},
        {"-5", 36, alt},
        {"abc", kDisplayGeneral, text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " code " + std::to_string(c.code));
        put("A1", c.entry);
        sheet.cells.setCellToColor(ref("A1"), text);
        sheet.cells.setCellToAltColor(ref("A1"), alt);
        sheet.cells.setCellToDisplayFormat(ref("A1"), c.code);
        // A date format turns the number into a date, as the test above shows. Setting the type
        // back keeps the value a negative number, so only the format code decides the colour.
        if (cell("A1")->value().type == kValueDate) cell("A1")->resultValue().type = kValueNumber;
        EXPECT_EQ(cell("A1")->getTheColor(&sheet.cells), c.colour);
    }

    // Protected with the special colour: every cell but the mode-5 ones.
    put("B1", "7");
    GlobalFormat& g = *sheet.getGlobalFormat();
    g._protected = 1;
    g.specialProtColor = 1;
    EXPECT_EQ(cell("A1")->getTheColor(&sheet.cells), g._protColor);
    EXPECT_EQ(cell("B1")->getTheColor(&sheet.cells), g._protColor);
    sheet.cells.setCellToMode(ref("B1"), kModeUnprotected);
    // B1 never got a colour of its own, so once unprotected it shows the default format's text
    // colour.
    EXPECT_EQ(cell("B1")->getTheColor(&sheet.cells), sheet.cells.defaultFormat().textColor);
    g.specialProtColor = 0;
    // Protection stays on, but without the special colour the usual rule returns. A1 still holds
    // "abc" from the last row, which is not negative and so takes the text colour.
    EXPECT_EQ(cell("A1")->getTheColor(&sheet.cells), text);
}

}  // namespace

}  // namespace vorn
