/*
 * Runs macro statements that set or read cell formats, row and column sizes and protection, and
 * compares the error code and the sheet's state with what is expected. A statement goes through
 * the fixture's runText, which stores it as macro M and runs it, or through value, which also
 * reads the result back from ?r. The setters are covered by one table whose cases share a sheet,
 * so formats left by earlier cases are still there for later ones. The remaining tests cover
 * refused colours, rounding before range checks, the getters, and range corners.
 */
#include "MacroTestSupport.h"

#include "engine/ACell.h"
#include "engine/Format.h"
#include "engine/ReferenceText.h"
#include "engine/Size.h"
#include "engine/TbColor.h"
#include "formula/FormulaErrorCode.h"

#include <functional>
#include <string>

namespace vorn {

namespace {

struct FormatCommandsTest : MacroFixture {
    // Goes through the sheet's address lookup, so it also answers for an address that holds no
    // cell, as the colour test does with A1.
    const Format& format(const char* where) { return sheet.getFormatForAddress(at(where)); }
};

TEST_F(FormatCommandsTest, SettersLeaveTheirFormatsAndRefuseBadOperands) {
    struct Case {
        const char* macro;
        int error;
        // Checks the sheet after the run. It is nullptr where the error code alone is tested.
        std::function<bool(FormatCommandsTest&)> holds;
    };
    // Limits are tested from both sides where possible: pattern 87 is accepted and 88 refused, row
    // size 512 is accepted while 0 and 513 are not. Row and column indexes in the checks count
    // from 0, so A2 is row 1 and B1 is column 1.
    const Case cases[] = {
        {"SETCOLOR(A1:B2, 16777215)", 0, [](auto& t) { return t.format("B2").textColor == 0xffffffu; }},
        {"SETCOLOR(A1, 255, 3)", 0, [](auto& t) { return t.format("A1").textColor == combinePattern(255, 3); }},
        {"SETBKGCOLOR(A1, 1, 0, 0, 87)", 0,
         [](auto& t) { return t.format("A1").bkgColor == TbColorFromRGB(1.0, 0.0, 0.0, 87); }},
        {"SETALTCOLOR(A1, 0, 0, 1)", 0, [](auto& t) { return getColorOnly(t.format("A1").altColor) == 0xff0000u; }},
        {"SETBORDERCOLOR(A1, 65280)", 0, [](auto& t) { return t.format("A1").borderColor == 65280u; }},
        {"SETPATTERN(A1, 87)", 0, [](auto& t) { return getPatternOnly(t.format("A1").textColor) == 87; }},
        {"SETPATTERN(A1, 88)", kErrGeneral, nullptr},
        {"SETBKGPATTERN(A1, 1/0)", kErrDivideByZero, nullptr},
        {"BOLD(A1)", 0, nullptr},
        {"SETFONT(A1, \"NoSuchFont\", 20)", 0, nullptr},
        {"SETFONT(A1, \"Helvetica\", 2.5)", kErrGeneral, nullptr},
        {"SETFONT(A1, 5, 12)", kErrGeneral, nullptr},
        {"SETFMT(A1:A3, 5)", 0, [](auto& t) { return t.format("A3").displayFormat == 5; }},
        {"SETFMT(A1, 3, 15)", 0, [](auto& t) { return t.format("A1").displayFormat == 3; }},
        {"SETFMT(A1, 37)", kErrGeneral, nullptr},
        {"SETFMT(A1, CHARTFMT)", kErrGeneral, nullptr},
        {"SETFMT(A1, 2, 16)", kErrGeneral, nullptr},
        {"SETBORDERSIZE(A1, 2)", 0, [](auto& t) { return t.format("A1").otherInfo.border() == 2; }},
        {"SETBORDERTYPE(A1, 3)", kErrGeneral, nullptr},
        {"SETBORDER(A1, 5, 1)", 0,
         [](auto& t) {
             // One statement with side value 5 turns on two sides, top and left, and must leave
             // the other two off.
             const auto& o = t.format("A1").otherInfo;
             return o.topBorder() && o.leftBorder() && !o.bottomBorder() && !o.rightBorder();
         }},
        {"SETBORDER(A1, 2, 0)", 0, [](auto& t) { return !t.format("A1").otherInfo.bottomBorder(); }},
        {"SETALIGN(A1, 2)", 0, [](auto& t) { return t.format("A1").otherInfo.alignment() == 2; }},
        {"SETALIGN(A1, 1, -1)", 0,
         [](auto& t) { return t.format("A1").otherInfo.alignment() == 1 && t.format("A1").otherInfo2.wrap(); }},
        {"SETALIGN(A1, 5)", kErrGeneral, nullptr},
        {"SETALIGN(A1, 1, 2)", kErrGeneral, nullptr},
        {"SETVERTALIGN(A1, 1)", 0, [](auto& t) { return t.format("A1").otherInfo2.nbaseLine() == 1; }},
        {"SETVERTALIGN(A1, TOPALIGN)", kErrGeneral, nullptr},
        {"SETPROTECTION(A1, 0)", 0, [](auto& t) { return t.format("A1").otherInfo.mode() == 5; }},
        {"SETROWSIZE(A2, 512)", 0, [](auto& t) { return t.sheet.cells.rowSizes().sizeOf(1) == 512; }},
        {"SETROWSIZE(A2, 0)", kErrGeneral, nullptr},
        {"SETROWSIZE(A2, 513)", kErrGeneral, nullptr},
        {"SETCOLSIZE(B1, 40.4)", 0, [](auto& t) { return t.sheet.cells.columnSizes().sizeOf(1) == 40; }},
        {"HIDEROW(A3:A4)", 0, [](auto& t) { return t.sheet.cells.rowSizes().isHidden(3) != 0; }},
        {"SETTEMPLATE(A1, 9)", kErrGeneral, nullptr},
        {"SETTEMPLATE(A1, 8)", 0, nullptr},
        {"SELECT(1)", kErrGeneral, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.macro);
        EXPECT_EQ(runText(c.macro), c.error);
        // A std::function made from nullptr is empty and tests false; calling it would throw
        // std::bad_function_call.
        if (c.holds) {
            EXPECT_TRUE(c.holds(*this));
        }
    }
}

// Unlike the other setters, a colour that cannot be used gives error 0, even for 1/0, where
// SETBKGPATTERN reports the division. 16777216 is one past 0xffffff, the largest plain colour, and
// 88 is one past the largest pattern.
TEST_F(FormatCommandsTest, ABadColourChangesNothingAndRaisesNoError) {
    for (const char* macro : {"SETCOLOR(A1, 16777216)", "SETCOLOR(A1, 1, 0, 0, 88)", "SETCOLOR(A1, -1)",
                              "SETCOLOR(A1, \"red\")", "SETCOLOR(A1, 1e300)", "SETCOLOR(A1, 1, 2, 0)",
                              "SETCOLOR(A1, 1/0)"}) {
        SCOPED_TRACE(macro);
        EXPECT_EQ(runText(macro), 0);
        // All the macros run on one sheet, so a colour let through by an earlier one would still
        // show here.
        EXPECT_EQ(format("A1").textColor, sheet.cells.defaultFormat().textColor);
        // The range is left as the statement's value.
        ASSERT_EQ(runText(std::string("?r := ") + macro), 0);
        EXPECT_EQ(script.getVar("?r")->type, kValueAddress);
    }
}

// The values must be checked before they are narrowed to int. 4294967297 is 2^32 + 1 and would
// wrap to 1 in 32 bits, a border size that is accepted elsewhere.
TEST_F(FormatCommandsTest, WholeNumbersWithoutAnIntegerAreOutOfRange) {
    for (const char* macro : {"SETROWSIZE(A1, 1e300)", "SETPATTERN(A1, -1e300)", "SETFMT(A1, 1e300)",
                              "SETALIGN(A1, 1e300)", "SETBORDERSIZE(A1, 4294967297)", "SETVERTALIGN(A1, -1e300)",
                              "SETTEMPLATE(A1, 1e300)", "SETFMT(A1, 1, 1e300)"}) {
        SCOPED_TRACE(macro);
        EXPECT_EQ(runText(macro), kErrGeneral);
    }
    // Rounded before the check: 512.4 is 512, 0.5 is 1.
    EXPECT_EQ(runText("SETROWSIZE(A1, 512.4)"), 0);
    EXPECT_EQ(runText("SETROWSIZE(A1, 0.5)"), 0);
    // 512.5 rounds to 513, one past the largest row size.
    EXPECT_EQ(runText("SETROWSIZE(A1, 512.5)"), kErrGeneral);
}

TEST_F(FormatCommandsTest, GettersReadTheFirstCellsFormat) {
    // The four settings differ from one another, so a getter that reads the wrong field does not
    // pass by chance.
    ASSERT_EQ(runText("SETALIGN(B2, 2)\nSETCOLOR(B2, 255, 7)\nSETFMT(B2, 4)\nSETBORDERSIZE(B2, 1)"), 0);
    // B2:C3 is answered from B2, the one cell of the range that was given an alignment.
    EXPECT_EQ(value("GETALIGN(B2:C3)"), 2);
    EXPECT_EQ(value("GETCOLOR(B2)"), 255);
    EXPECT_EQ(value("GETPATTERN(B2)"), 7);
    EXPECT_EQ(value("GETFMT(B2)"), 4);
    EXPECT_EQ(value("GETBORDERSIZE(B2)"), 1);
    // Setting 1 first shows that -1 replaces an earlier value and comes back with its sign.
    ASSERT_EQ(runText("SETVERTALIGN(B2, 1)\nSETVERTALIGN(B2, -1)"), 0);
    EXPECT_EQ(value("GETVERTALIGN(B2)"), -1);
    EXPECT_EQ(value("GETROWSIZE(B2)"), sheet.cells.rowSizes().sizeOf(1));
    EXPECT_EQ(value("HIDDENCOL(B2)"), 0);
    // Nothing was put in Z50, so this reads the protection of the default format.
    EXPECT_EQ(value("GETPROTECTION(Z50)"), 1);
    EXPECT_EQ(runText("GETALIGN(3)"), kErrGeneral);
}

// GETPRECISION( pushed nothing, and GETTEMPLATE( of an existing cell had no
// value; both push a number now.
TEST_F(FormatCommandsTest, PrecisionAndTemplateGettersPushANumber) {
    Format precise = sheet.cells.defaultFormat();
    precise.otherInfo.setPrecision(3);
    // Creates the cell, so that findCell on the next line has one to return.
    sheet.setCellString("1", at("A1"), 1, nullptr, nullptr, 1, 0);
    sheet.cells.findCell(at("A1"))->setFormat(precise);
    EXPECT_EQ(value("GETPRECISION(A1)"), 3);
    // Q7 has no cell, so the default format answers.
    EXPECT_EQ(value("GETPRECISION(Q7)"), sheet.cells.defaultFormat().otherInfo.precision());
    EXPECT_EQ(value("GETTEMPLATE(A1)"), 1);
    EXPECT_EQ(value("GETTEMPLATE(Q7)"), 1);
}

TEST_F(FormatCommandsTest, ProtectionAndCorners) {
    Format formulas = sheet.cells.defaultFormat();
    // Starts from a mode other than 0, so that the 0 expected below must come from SETPROTECTION.
    formulas.otherInfo.setMode(1);
    sheet.setCellString("1", at("A1"), 1, nullptr, nullptr, 1, 0);
    sheet.cells.findCell(at("A1"))->setFormat(formulas);
    ASSERT_EQ(runText("SETPROTECTION(A1, 1)"), 0);
    EXPECT_EQ(format("A1").otherInfo.mode(), 0u);
    // An argument of 2 is reported and kept as 1, so the state is a plain on or off.
    EXPECT_EQ(value("SETSHEETPROTECTION(2)"), 1);
    EXPECT_EQ(value("SHEETPROTECTION"), 1);
    EXPECT_EQ(sheet.isProtected(), 1);
    EXPECT_EQ(value("SETSHEETPROTECTION(0)"), 0);
    ASSERT_EQ(runText("?r := LOWERRIGHT(A1:C4)\n?s := UPPERLEFT(A1:C4)"), 0);
    // Both sides pass through plainAddress, so they are compared in the same form.
    EXPECT_EQ(plainAddress(script.getVar("?r")->c1), at("C4"));
    EXPECT_EQ(plainAddress(script.getVar("?s")->c1), at("A1"));
    EXPECT_EQ(runText("UPPERLEFT(3)"), kErrGeneral);
}

}  // namespace

}  // namespace vorn
