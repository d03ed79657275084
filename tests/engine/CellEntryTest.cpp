/*
 * Types text into cells and checks what each entry turns into: the value, the kept text, the
 * format and the place in the formula list. The cell's entry mode is consulted first and decides
 * whether text may become a number, a date, a string or a formula, or is refused. Formats live in
 * a shared table, so an entry that needs another format must move its cell to a different entry
 * instead of editing the shared one. The later tests cover the direct setters, the Lotus and Tally
 * forms, and a cell that is given its own text.
 */
#include "CellTestSupport.h"

#include "formula/FormulaErrorCode.h"

#include <cstring>
#include <string>

namespace vorn {

namespace {

// One row of the table below: how the text is entered, then everything the cell should hold
// afterwards. Of number, string and error, the test looks at the one that fits the type.
struct EntryCase {
    unsigned mode;
    // Nonzero lets the caret, backslash and quote count as label prefixes and lets a prefix set
    // the alignment.
    int prefixes;
    const char* text;
    // 1 if the entry was accepted and 0 if the mode refused it. An accepted entry can still hold
    // an error value, as 1e400 does.
    int result;
    int type;
    double number;        // numbers and dates
    const char* string;   // strings
    int error;            // errors
    // Records how the number was written: the rows expect 1 for a percent sign, 2 for an exponent
    // and 3 for a dollar sign.
    unsigned dfType;
    int displayFormat;
    unsigned alignment;
};

constexpr unsigned kGeneral = kAlignGeneral;

}  // namespace

// Dates count in seconds from the start of 1 January 2001, so that day is 0, and 9:30 is 9 * 3600
// + 30 * 60 = 34200. A number too large is accepted but stored as an error; -1e306 falls under
// this although a double could hold it. In a dates-only cell 9:30 gets the date format, elsewhere
// the time format.
TEST(CellEntry, TheEntryModeDecidesBetweenNumberDateStringAndRefusal) {
    const EntryCase cases[] = {
        {kModeAny, 0, "12", 1, kValueNumber, 12, nullptr, 0, 0, 0, kGeneral},
        {kModeAny, 0, "5%", 1, kValueNumber, 0.05, nullptr, 0, 1, 0, kGeneral},
        {kModeAny, 0, "1e3", 1, kValueNumber, 1000, nullptr, 0, 2, 0, kGeneral},
        {kModeAny, 0, "$5", 1, kValueNumber, 5, nullptr, 0, 3, 0, kGeneral},
        {kModeAny, 0, "1e400", 1, kValueError, 0, nullptr, kErrDivideByZero, 2, 0, kGeneral},
        {kModeAny, 0, "-1e306", 1, kValueError, 0, nullptr, kErrDivideByZero, 2, 0, kGeneral},
        {kModeAny, 0, "hello", 1, kValueString, 0, "hello", 0, 0, 0, kGeneral},
        {kModeAny, 0, "", 1, kValueString, 0, "", 0, 0, 0, kGeneral},
        // A one-character formula text is too short to compile.
        {kModeAny, 0, "=", 1, kValueString, 0, "=", 0, 0, 0, kGeneral},
        {kModeAny, 0, "1/1/2001", 1, kValueDate, 0, nullptr, 0, 0, kDisplayDate, kGeneral},
        {kModeAny, 0, "9:30", 1, kValueDate, 34200, nullptr, 0, 0, kDisplayTime, kGeneral},
        // Label prefixes: the apostrophe always, the others only when asked,
        // and only then the alignment.
        {kModeAny, 0, "'12", 1, kValueString, 0, "12", 0, 0, 0, kGeneral},
        {kModeAny, 1, "'12", 1, kValueString, 0, "12", 0, 0, 0, kAlignLeft},
        {kModeAny, 0, "^abc", 1, kValueString, 0, "^abc", 0, 0, 0, kGeneral},
        {kModeAny, 1, "^abc", 1, kValueString, 0, "abc", 0, 0, 0, kAlignCenter},
        {kModeAny, 1, "\\-", 1, kValueString, 0, "-", 0, 0, 0, kAlignRepeat},
        {kModeAny, 1, "\"x", 1, kValueString, 0, "x", 0, 0, 0, kAlignRight},
        {kModeUnprotected, 0, "12", 1, kValueNumber, 12, nullptr, 0, 0, 0, kGeneral},
        // Strings only, whatever the text.
        {kModeString, 0, "12", 1, kValueString, 0, "12", 0, 0, 0, kGeneral},
        {kModeString, 1, "'12", 1, kValueString, 0, "'12", 0, 0, 0, kGeneral},
        {kModeString, 0, "=1+2", 1, kValueString, 0, "=1+2", 0, 0, 0, kGeneral},
        {6, 0, "1/1/2001", 1, kValueString, 0, "1/1/2001", 0, 0, 0, kGeneral},
        {7, 0, "12", 1, kValueString, 0, "12", 0, 0, 0, kGeneral},
        // Numbers only.
        {kModeNumber, 0, "12.5", 1, kValueNumber, 12.5, nullptr, 0, 0, 0, kGeneral},
        {kModeNumber, 0, "50%", 1, kValueNumber, 0.5, nullptr, 0, 1, 0, kGeneral},
        {kModeNumber, 0, "abc", 0, kValueError, 0, nullptr, kErrInput, 0, 0, kGeneral},
        {kModeNumber, 0, "", 0, kValueError, 0, nullptr, kErrInput, 0, 0, kGeneral},
        {kModeNumber, 0, "1e400", 1, kValueError, 0, nullptr, kErrDivideByZero, 2, 0, kGeneral},
        // Dates only.
        {kModeDate, 0, "1/1/2001", 1, kValueDate, 0, nullptr, 0, 0, kDisplayDate, kGeneral},
        {kModeDate, 0, "9:30", 1, kValueDate, 34200, nullptr, 0, 0, kDisplayDate, kGeneral},
        {kModeDate, 0, "12", 0, kValueError, 0, nullptr, kErrInput, 0, 0, kGeneral},
    };
    for (const EntryCase& c : cases) {
        // A new store for each row keeps the mode and format of one case from affecting the next.
        HeldStore store;
        const CellAddress a = at(3, 4);
        // Has to come before the entry, because the mode is consulted while the text is being
        // interpreted.
        store->setCellToMode(a, static_cast<int>(c.mode));
        // Starting at -1 tells a reported position from one that was never written.
        int errStart = -1, errEnd = -1;
        const int result = store->setCellString(a, c.text, 0, &errStart, &errEnd, c.prefixes);
        const ACell* cell = store->findCell(a);
        const std::string what = std::string("mode ") + std::to_string(c.mode) + " '" + c.text + "'";
        // Stops the test here if the cell is missing, since the checks below go through the
        // pointer.
        ASSERT_NE(cell, nullptr) << what;
        EXPECT_EQ(result, c.result) << what;
        EXPECT_EQ(cell->value().type, c.type) << what;
        if (c.type == kValueNumber || c.type == kValueDate) {
            EXPECT_DOUBLE_EQ(cell->valueNumber(), c.number) << what;
        }
        if (c.type == kValueString) {
            EXPECT_STREQ(cell->value().string, c.string) << what;
        }
        if (c.type == kValueError) {
            EXPECT_EQ(cell->valueError(), c.error) << what;
        }
        EXPECT_EQ(cell->theFlags.dfType(), c.dfType) << what;
        EXPECT_EQ(cell->getFormat().displayFormat, c.displayFormat) << what;
        EXPECT_EQ(cell->getFormat().otherInfo.alignment(), c.alignment) << what;
        // The typed text is kept whole even when the value differs from it: "'12" has the value
        // "12" but still shows its apostrophe for editing, and refused text remains available too.
        EXPECT_STREQ(cell->typedText(), c.text) << what;
        EXPECT_FALSE(cell->hasFormula()) << what;
        if (c.result == 0) {
            // A refusal marks the entire text as wrong, so "abc" reports 0 to 3.
            EXPECT_EQ(errStart, 0) << what;
            EXPECT_EQ(errEnd, static_cast<int>(std::strlen(c.text))) << what;
        }
        // Every change of content asks for the spill to be worked out again.
        EXPECT_EQ(cell->theFlags.rBleed(), kBleedUnknown) << what;
        EXPECT_EQ(cell->theFlags.lBleed(), kBleedUnknown) << what;
    }
}

TEST(CellEntry, ADateKeepsADateFormatAndATimeATimeFormat) {
    HeldStore store;
    store.bridge.names = {{0, "General"}, {16, "Date (day month)"}, {34, "Time (seconds)"}, {15, "Date"}};
    // The cell already has a date format of its own, and typing a date must not replace it with
    // the standard one.
    store->setCellToDisplayFormat(at(0, 0), 16);
    store->setCellString(at(0, 0), "1/1/2001", 0, nullptr, nullptr, 0);
    EXPECT_EQ(store->findCell(at(0, 0))->getFormat().displayFormat, 16);

    store->setCellToDisplayFormat(at(0, 1), 34);
    store->setCellString(at(0, 1), "9:30", 0, nullptr, nullptr, 0);
    EXPECT_EQ(store->findCell(at(0, 1))->getFormat().displayFormat, 34);

    // A time typed into a date format is given the time format, and back.
    store->setCellToDisplayFormat(at(0, 2), 16);
    store->setCellString(at(0, 2), "9:30", 0, nullptr, nullptr, 0);
    EXPECT_EQ(store->findCell(at(0, 2))->getFormat().displayFormat, kDisplayTime);
    // This cell had no format set, so the entry gives it the standard date format.
    store->setCellString(at(0, 3), "1/1/2001", 0, nullptr, nullptr, 0);
    EXPECT_EQ(store->findCell(at(0, 3))->getFormat().displayFormat, kDisplayDate);
}

// Cells with equal formats share one table entry; what one entry asks of
// its format must not reach the others.
TEST(CellEntry, FormatChangesOfAnEntryReachOnlyThatCell) {
    HeldStore store;
    store->setCellString(at(0, 0), "plain", 0, nullptr, nullptr, 1);
    store->setCellString(at(0, 1), "^centred", 0, nullptr, nullptr, 1);
    // Entry 0 is the default format. A plain label needs nothing special, so its cell stays on it.
    EXPECT_EQ(store->findCell(at(0, 0))->format, 0);
    EXPECT_EQ(store->findCell(at(0, 0))->getFormat().otherInfo.alignment(), kAlignGeneral);
    EXPECT_EQ(store->findCell(at(0, 1))->getFormat().otherInfo.alignment(), kAlignCenter);
    EXPECT_EQ(store->defaultFormat().otherInfo.alignment(), kAlignGeneral);

    // A second centred label shares the centred entry.
    store->setCellString(at(0, 2), "^again", 0, nullptr, nullptr, 1);
    // Comparing the table indexes shows that an equal format is found again and not added a second
    // time.
    EXPECT_EQ(store->findCell(at(0, 2))->format, store->findCell(at(0, 1))->format);

    // Dates-only entry and the Lotus and Tally forms change a copy too.
    store->setCellToMode(at(1, 0), kModeDate);
    // Both cells now ask for the same format. A date is typed into the first one alone, and the
    // second must keep the general display format.
    store->setCellToMode(at(1, 1), kModeDate);
    store->setCellString(at(1, 0), "1/1/2001", 0, nullptr, nullptr, 0);
    EXPECT_EQ(store->findCell(at(1, 0))->getFormat().displayFormat, kDisplayDate);
    EXPECT_EQ(store->findCell(at(1, 1))->getFormat().displayFormat, kDisplayGeneral);

    // With 0xff as the last argument the first character is taken as the label prefix, so the
    // quote is stripped and sets right alignment.
    store->setCellToString(at(2, 0), "\"right", static_cast<char>(0xff));
    const ACell* lotus = store->findCell(at(2, 0));
    EXPECT_STREQ(lotus->value().string, "right");
    EXPECT_EQ(lotus->getFormat().otherInfo.alignment(), kAlignRight);
    EXPECT_EQ(store->defaultFormat().otherInfo.alignment(), kAlignGeneral);
    // The first cell still sits on the default entry, so a mode set for other cells must not show
    // up here.
    EXPECT_EQ(store->findCell(at(0, 0))->getFormat().otherInfo.mode(), kModeAny);

    store->setTallyCellString(at(3, 0), "^t");
    EXPECT_EQ(store->findCell(at(3, 0))->getFormat().otherInfo.alignment(), kAlignCenter);
    EXPECT_EQ(store->findCell(at(0, 0))->getFormat().otherInfo.alignment(), kAlignGeneral);

    // The border change, too, has to move the cell to another entry, or the default format would
    // gain a top border.
    store->findCell(at(0, 0))->setTopBorder(1);
    EXPECT_EQ(store->findCell(at(0, 0))->getFormat().otherInfo.border(), 1u);
    EXPECT_EQ(store->defaultFormat().otherInfo.topBorder(), 0u);
}

// The list holds the formulas that are recalculated on their own. It grows when a formula is
// entered in an ordinary cell and shrinks when a constant replaces it.
TEST(CellEntry, FormulasAreCompiledAndListedUnlessTheCellTakesOnlyFormulas) {
    HeldStore store;
    EXPECT_EQ(store->setCellString(at(4, 1), "=1+2", 0, nullptr, nullptr, 0), 1);
    const ACell* cell = store->findCell(at(4, 1));
    EXPECT_TRUE(cell->hasFormula());
    EXPECT_EQ(cell->recalc(), kRecalcDone);  // evaluated at once
    EXPECT_EQ(store->formulaList().count(), 1);

    // A formulas-only cell compiles every entry, and stays out of the list:
    // only formulas that read it evaluate it.
    store->setCellToMode(at(4, 2), kModeFormula);
    EXPECT_EQ(store->setCellString(at(4, 2), "=12", 0, nullptr, nullptr, 0), 1);
    EXPECT_TRUE(store->findCell(at(4, 2))->hasFormula());
    EXPECT_EQ(store->formulaList().count(), 1);
    // A plain number is no formula text there.
    EXPECT_EQ(store->setCellString(at(4, 2), "12", 0, nullptr, nullptr, 0), 0);
    // The refused entry leaves a formula error as the value, where a numbers-only cell would show
    // an input error.
    EXPECT_EQ(store->findCell(at(4, 2))->value().error, kErrFormula);

    // Typing a constant over a formula takes the cell off the list.
    store->setCellString(at(4, 1), "7", 0, nullptr, nullptr, 0);
    EXPECT_FALSE(store->findCell(at(4, 1))->hasFormula());
    EXPECT_EQ(store->formulaList().count(), 0);
}

// The text has to survive a failed compile so that the user can correct it, while the cell itself
// carries an error and no program.
TEST(CellEntry, AFormulaThatDoesNotCompileKeepsItsTextAndAnError) {
    HeldStore store;
    int errStart = -1, errEnd = -1;
    EXPECT_EQ(store->setCellString(at(0, 0), "=1+", 0, &errStart, &errEnd, 0), 0);
    const ACell* cell = store->findCell(at(0, 0));
    EXPECT_STREQ(cell->typedText(), "=1+");
    EXPECT_FALSE(cell->hasFormula());
    EXPECT_EQ(cell->value().type, kValueError);
    EXPECT_EQ(cell->valueError(), kErrFormula);
    // Just the order and the lower bound are checked, not the exact place in the text where the
    // compiler gave up.
    EXPECT_GE(errEnd, errStart);
    EXPECT_GE(errStart, 0);
}

// The direct setters fill the value and the typed text together, yet the two must not share
// memory.
TEST(CellEntry, ConstantSettersKeepValueAndInputApart) {
    HeldStore store;
    ACell* cell = store->newCell(at(0, 0));
    cell->setNumber(0.1);
    EXPECT_STREQ(cell->typedText(), "0.1");
    EXPECT_EQ(cell->valueNumber(), 0.1);

    Value text;
    text.setStringWithCopy("shared?");
    cell->setValue(&text);
    // Freed before the cell is looked at, so the cell cannot be leaning on the caller's string.
    text.free();
    // The value owns a copy of its own: freeing the input leaves it intact.
    cell->input().free();
    EXPECT_STREQ(cell->value().string, "shared?");

    Value date;
    date.setDate(0.0);
    cell->setValue(&date);
    EXPECT_EQ(cell->value().type, kValueDate);
    // The input text of a date is generated from the value: 0 is the first day of 2001, a Monday.
    EXPECT_STREQ(cell->typedText(), "Mon 01 Jan, 2001");

    cell->setError(kErrNA);
    EXPECT_EQ(cell->valueError(), kErrNA);
    // An error set directly was never typed, so there is no text to edit.
    EXPECT_STREQ(cell->typedText(), "");

    // A null string is allowed and empties the cell.
    cell->setString(nullptr);
    EXPECT_TRUE(cell->hasEmptyValue());
}

// Blanks around a number are ignored, so " 42 " is 42, but any other text after it makes the
// entire entry a string. An overflowing number becomes an error, as in ordinary entry.
TEST(CellEntry, TallyEntries) {
    HeldStore store;
    store->setTallyCellString(at(0, 0), " 42 ");
    EXPECT_EQ(store->findCell(at(0, 0))->value().number, 42);
    store->setTallyCellString(at(0, 1), "1e400");
    EXPECT_EQ(store->findCell(at(0, 1))->value().error, kErrDivideByZero);
    store->setTallyCellString(at(0, 2), "");
    EXPECT_STREQ(store->findCell(at(0, 2))->value().string, "");
    store->setTallyCellString(at(0, 3), "42 apples");
    EXPECT_STREQ(store->findCell(at(0, 3))->value().string, "42 apples");
}

TEST(CellEntry, LotusFormulaReportsCompileFailure) {
    HeldStore store;
    store->setCellToFormula(at(0, 0), "=1+2", static_cast<char>(0xff), 3.0);
    // The caller supplies the result along with the formula, and the cell shows that 3.0, which is
    // also what 1+2 gives.
    EXPECT_EQ(store->findCell(at(0, 0))->value().number, 3.0);
    EXPECT_EQ(store->formulaList().count(), 1);
    ACell* bad = store->newCell(at(0, 1));
    // Here 1 means failure, the reverse of setCellString, where 1 means the entry was accepted.
    EXPECT_EQ(bad->setFormula("=1+", static_cast<char>(0xff), &store.cells, 3.0), 1);
    EXPECT_EQ(bad->value().error, kErrFormula);
}

// The text passed in lives in the cell that is about to replace it. A setter therefore has to copy
// what it needs before freeing the old string, or it would read released memory.
TEST(CellEntry, ACellMayBeGivenItsOwnTextAgain) {
    HeldStore store;
    store->setCellString(at(0, 0), "'again", 0, nullptr, nullptr, 0);
    ACell* cell = store->findCell(at(0, 0));
    cell->setString(cell->typedText(), 0, nullptr, nullptr, &store.cells, 0);
    EXPECT_STREQ(cell->value().string, "again");
    // Passes the value's string this time, which has no apostrophe, so the typed text loses it as
    // well.
    cell->setString(cell->value().string);
    EXPECT_STREQ(cell->typedText(), "again");
    cell->setTallyString(cell->typedText());
    EXPECT_STREQ(cell->value().string, "again");
    // The 0xff form takes the first character as the prefix whatever it is, so "again" becomes
    // "gain".
    cell->setString(cell->typedText(), static_cast<char>(0xff));
    EXPECT_STREQ(cell->value().string, "gain");
    Value self = cell->value();  // borrows the cell's own string
    // Marks the copy as not owning the string, so that the cell's string has a single owner and is
    // not freed twice.
    self.malloced = 0;
    cell->setValue(&self);
    EXPECT_STREQ(cell->value().string, "gain");
}

}  // namespace vorn
