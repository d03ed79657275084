/*
 * Turns typed text, numbers, errors, formulas and imported entries into a cell's input, value,
 * format and display string. The setters follow one order: open a ValueChangeNote, replace the
 * input, derive the value from it, reset the bleed, and then build the display string, which
 * depends on the final value and format. The setters that call keepShownText first do not rebuild
 * the display string themselves. Formula text is compiled by the input's parseRpn, and only the
 * interpreting setString also evaluates it on the spot.
 */
#include "engine/ACell.h"

#include "engine/Cells.h"
#include "engine/DateSettings.h"
#include "engine/DateTimeEntry.h"
#include "engine/DisplayFormatLookup.h"
#include "engine/FormulaEntry.h"
#include "engine/NumberEntry.h"
#include "engine/NumberText.h"
#include "formula/FormulaErrorCode.h"
#include "platform/foundation/CalendarDate.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace vorn {

namespace {

// The name the workbook gives a display format (the built-in table's for a
// sheet of no workbook); null without one.
const char* displayFormatName(const Cells* store, int code) { return displayFormatNameFor(store, code); }

// Compares four characters only, so a word must be four long, as "Date" and "Time" are; a null
// name matches nothing.
bool nameBegins(const char* name, const char* word) { return name && std::strncmp(name, word, 4) == 0; }

// A NaN fails both comparisons and so counts as out of range.
bool inCellRange(double x) { return x >= -kLargestCellNumber && x <= kLargestCellNumber; }

// Alignment a label prefix asks for; -1 for a character that is none.
int prefixAlignment(char c) {
    switch (c) {
    case '\'': return kAlignLeft;
    case '\\': return kAlignRepeat;
    case '"': return kAlignRight;
    case '^': return kAlignCenter;
    default: return -1;
    }
}

}  // namespace

// Result is what parseRpn returned, zero when the text did not compile. The store passed in wins
// over the cell's own; with neither, the program still runs, but without the prepare and finish
// calls around it.
void ACell::compileAndEvaluate(int* errStart, int* errEnd, Cells* store, int& result) {
    result = in().parseRpn(errStart, errEnd);
    if (!result) {
        // What evaluating a cell without a program gives.
        val().setError(kErrFormula);
        // Marked done so that a later read does not try to evaluate the cell.
        setRecalc(kRecalcDone);
        return;
    }
    Cells* on = store ? store : myCells();
    if (on) on->prepareExecuteRpn();
    executeRpn(on, 1);
    if (on) on->finishedExecuteRpn();
}

// The format's mode decides how the text is read. Returns 0 when the mode refuses the text or a
// formula does not compile, otherwise 1, even if a number out of range left an error as the value.
// The typed text stays in the input either way.
int ACell::setString(const char* text, int, int* errStart, int* errEnd, Cells* store, int prefixes) {
    const ValueChangeNote note{*this};
    if (!text) text = "";
    Cells* on = store ? store : myCells();
    const Format& current = getFormat();
    const unsigned mode = current.otherInfo.mode();
    // Read before anything changes: interning a format below may move the
    // table that `current` lies in.
    const char* const nameText = displayFormatName(on, current.displayFormat);
    const bool nameIsDate = nameBegins(nameText, "Date");
    const bool nameIsTime = nameBegins(nameText, "Time");

    leaveFormulaList();
    in().setString(text);
    // From here on the cell's own copy: the caller's text may have been the
    // old input or value that was just replaced.
    text = in().theString ? in().theString : "";
    resetBleed();
    // The display code reads this flag under the general format, so the kind of an earlier entry,
    // such as percent, must not outlive it.
    theFlags.setDfType(0);
    int result = 1;
    const std::string_view entry(text);
    const int len = static_cast<int>(entry.size());
    int kind = 0;
    double x = 0.0;

    // The reported error spans the whole entry, from 0 to its length, as no single position is at
    // fault.
    auto refuse = [&]() {
        val().setError(kErrInput);
        result = 0;
        if (errStart) *errStart = 0;
        if (errEnd) *errEnd = len;
    };

    switch (mode) {
    case kModeNumber:
        if (len > 0 && lenOfNumber(entry, kind, x)) {
            theFlags.setDfType(static_cast<unsigned>(kind));
            const double n = Tbatof(entry, len);
            // A number too large for a cell is accepted as input but shows up as an error value;
            // result stays 1.
            if (inCellRange(n))
                val().setNumber(n);
            else
                val().setError(kErrDivideByZero);
        } else {
            refuse();
        }
        break;
    case kModeFormula:
        compileAndEvaluate(errStart, errEnd, on, result);
        break;
    case kModeDate: {
        int dateKind = 0;
        if (len > 0 && isDate(entry, x, dateKind)) {
            // This mode sets the date format whatever kind isDate reports, while the default mode
            // below tells times from dates.
            changeFormat([](Format& f) { f.setToDateFormat(); });
            val().setDate(x);
        } else {
            refuse();
        }
        break;
    }
    default: {
        // In any other mode that lands here each test below fails, and even "12" is kept as a
        // string.
        const bool interpreted = mode == kModeAny || mode == kModeUnprotected;
        int dateKind = 0;
        // The order of the tests decides: text that reads as a number is never tried as a formula,
        // nor a formula as a date.
        if (interpreted && len > 0 && lenOfNumber(entry, kind, x)) {
            if (inCellRange(x))
                val().setNumber(x);
            else
                val().setError(kErrDivideByZero);
            theFlags.setDfType(static_cast<unsigned>(kind));
        } else if (interpreted && len >= 2 && isFormulaFormula(entry)) {
            // The cell left the formula list above, before its text was known to be a formula, so
            // it has to be entered again.
            if (on) on->addFormulaCell(this);
            compileAndEvaluate(errStart, errEnd, on, result);
        } else if (interpreted && len > 0 && isDate(entry, x, dateKind)) {
            // Kind 1 is a time, anything else a date. A format whose name already begins with the
            // right word is kept, so a chosen date style survives a new date.
            if (dateKind == 1) {
                if (!nameIsTime) changeFormat([](Format& f) { f.displayFormat = kDisplayTime; });
            } else {
                if (!nameIsDate) changeFormat([](Format& f) { f.displayFormat = kDisplayDate; });
            }
            val().setDate(x);
        } else if (interpreted && len > 0 &&
                   (text[0] == '\'' || (prefixes && prefixAlignment(text[0]) >= 0))) {
            // An apostrophe is stripped even when prefixes is 0, but then the alignment stays as
            // it was. With prefixes 0, "^abc" is kept whole; otherwise it gives "abc", centred.
            // The input keeps the prefix in both cases.
            val().setStringWithCopy(text + 1);
            if (prefixes) {
                const int alignment = prefixAlignment(text[0]);
                changeFormat([&](Format& f) { f.otherInfo.setAlignment(static_cast<unsigned>(alignment)); });
            }
        } else {
            val().setStringWithCopy(text);
        }
        break;
    }
    }
    setDisplayStringInOwnFormat();
    return result;
}

// Stores the text uninterpreted, so "12" stays a string; an input left without a string gives an
// empty value.
void ACell::setString(const char* text) {
    const ValueChangeNote note{*this};
    leaveFormulaList();
    in().setString(text);
    if (in().theString)
        val().setStringWithCopy(in().theString);
    else
        val().free();
    resetBleed();
    setDisplayStringInOwnFormat();
}

void ACell::setNumber(double number) {
    const ValueChangeNote note{*this};
    leaveFormulaList();
    in().setString(Tbftoa(number).c_str());
    val().setNumber(number);
    resetBleed();
    setDisplayStringInOwnFormat();
}

void ACell::setError(int code) {
    const ValueChangeNote note{*this};
    leaveFormulaList();
    in().setString("");
    val().setError(code);
    resetBleed();
    setDisplayStringInOwnFormat();
}

// Null changes nothing. The input is rewritten as text that stands for the value, and an error
// gets an empty input.
void ACell::setValue(const Value* v) {
    const ValueChangeNote note{*this};
    if (!v) return;
    switch (v->type) {
    case kValueNumber: {
        char text[64];
        std::snprintf(text, sizeof text, "%g", v->number);
        // Read out before the cell changes, since v may be this cell's own value.
        const double n = v->number;
        leaveFormulaList();
        in().setString(text);
        val().setNumber(n);
        break;
    }
    case kValueDate: {
        const double serial = v->number;
        leaveFormulaList();
        in().setString(CalendarDate(serial).format(dateFormatString).c_str());
        val().setDate(serial);
        break;
    }
    case kValueString: {
        // The value gets a copy of its own; copying first keeps a string
        // that v borrows from this very cell.
        Value copy;
        copy.setStringWithCopy(v->string ? v->string : "");
        leaveFormulaList();
        in().setString(copy.string);
        val().free();
        val().grabFrom(&copy);
        break;
    }
    case kValueError: {
        const int code = v->error;
        leaveFormulaList();
        in().setString("");
        val().setError(code);
        break;
    }
    default:
        break;
    }
    // Reached for the other value types too, which leave input and value as they were.
    resetBleed();
    setDisplayStringInOwnFormat();
}

// Compiles without evaluating: the value is 0 and the stale mark leaves the evaluation to a later
// read.
void ACell::setFormula(const char* text) {
    const ValueChangeNote note{*this};
    keepShownText();
    setRecalc(kRecalcStale);
    in().setString(text);
    in().parseRpn(nullptr, nullptr);
    val().setNumber(0.0);
    resetBleed();
    if (Cells* store = myCells()) store->addFormulaCell(this);
}

// Replaces only the input and its program; value, recalculation mark and formula list are not
// touched here.
void ACell::setExcelFormula(const char* text) {
    const ValueChangeNote note{*this};
    keepShownText();
    in().setString(text);
    in().parseRpn(nullptr, nullptr);
    resetBleed();
}

void ACell::setToDateFormat(Cells* store) {
    const ValueChangeNote note{*this};
    Cells* on = store ? store : myCells();
    // A time format does not count as a date and is replaced.
    if (nameBegins(displayFormatName(on, getFormat().displayFormat), "Date")) return;
    changeFormat([](Format& f) { f.setToDateFormat(); });
    // Only a number becomes a date; a date carries no string.
    if (val().type == kValueNumber) val().type = kValueDate;
    setDisplayStringInOwnFormat();
}

void ACell::setNumber(double number, char lotus) {
    const ValueChangeNote note{*this};
    // The format comes first because setNumber builds the display string from it.
    changeFormat([&](Format& f) { f.setLotusFormat(lotus); });
    setNumber(number);
}

// The first character is dropped whatever it is, so the text must carry a prefix: "^abc" gives
// "abc", centred, but "abc" gives "bc" with no alignment set here. Unlike the interpreting
// setString, the input loses the prefix too.
void ACell::setString(const char* text, char lotus) {
    const ValueChangeNote note{*this};
    if (!text) text = "";
    const int alignment = text[0] ? prefixAlignment(text[0]) : -1;
    changeFormat([&](Format& f) {
        f.setLotusFormat(lotus);
        if (alignment >= 0) f.otherInfo.setAlignment(static_cast<unsigned>(alignment));
    });
    leaveFormulaList();
    in().setString(text[0] ? text + 1 : text);
    val().setStringWithCopy(in().theString);
    resetBleed();
    setDisplayStringInOwnFormat();
}

// Takes the result supplied with the formula as its value instead of evaluating. Returns 0 on
// success and 1 when the text does not compile, the reverse of setString.
int ACell::setFormula(const char* text, char lotus, Cells*, double number) {
    const ValueChangeNote note{*this};
    changeFormat([&](Format& f) { f.setLotusFormat(lotus); });
    leaveFormulaList();
    setRecalc(kRecalcStale);
    in().setString(text);
    const int compiled = in().parseRpn(nullptr, nullptr);
    if (compiled)
        val().setNumber(number);
    else
        val().setError(kErrFormula);
    resetBleed();
    setDisplayStringInOwnFormat();
    return compiled ? 0 : 1;
}

// Knows numbers and label prefixes only, no formulas or dates, and always returns 1. The whole
// entry must be a number: "12" becomes one, "12a" stays text.
int ACell::setTallyString(const char* text) {
    const ValueChangeNote note{*this};
    keepShownText();
    leaveFormulaList();
    in().setString(text ? text : "");
    text = in().theString;
    resetBleed();
    const std::string_view entry(text);
    const int len = static_cast<int>(entry.size());
    if (len == 0) {
        val().setStringWithCopy("");
    } else if (lenOfNumber(entry) == len) {
        const double n = Tbatof(entry, len);
        if (inCellRange(n))
            val().setNumber(n);
        else
            val().setError(kErrDivideByZero);
    } else if (prefixAlignment(text[0]) >= 0) {
        const int alignment = prefixAlignment(text[0]);
        val().setStringWithCopy(text + 1);
        changeFormat([&](Format& f) { f.otherInfo.setAlignment(static_cast<unsigned>(alignment)); });
    } else {
        // Neither a number nor a label: the text as it stands, like any
        // other string, so that value and input agree.
        val().setStringWithCopy(text);
    }
    return 1;
}

}  // namespace vorn
