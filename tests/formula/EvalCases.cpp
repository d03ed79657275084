// Case files of kind "eval": cells entered into a fresh sheet, one line a
// case, and the values the cells then hold.
//
// A line is a list of items separated by " ; ", taken in order:
//   ADDR: TEXT            enter TEXT into the cell as typed (a number, a
//                         date, a string, or a formula, which is compiled and
//                         evaluated at once)
//   stale ADDR: TEXT      give the cell the formula without evaluating it
//   ADDR: TEXT -> WANT    enter TEXT, then (after the whole line) check the
//                         cell's value
//   =FORMULA -> WANT      the same for a formula entered into Z50
//   ADDR -> WANT          check a cell entered before
//   ADDR ATTR -> WANT     check a part of the cell other than its value:
//                         textColor, bkgColor, altColor, hasBkg (numbers),
//                         input (the formula's text, as "text")
//   recalc                recalculate every formula at this point
//   solve CHANGING TARGET GOAL DIGITS -> WANT
//                         goal seek at this point; WANT is its result
// WANT is a number (compared exactly), ~N (a number within 1e-6 of N),
// "text" (everything between the first and the last double quote), !TAG (an
// error with that tag), empty (the empty value) or date(N) (a date value with
// serial N). TEXT is written as
// unescapeCaseText reads it. A formula cell that is checked must also have
// ended its evaluation: state 3, or state 2 when its value is error 21.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/Format.h"
#include "engine/ReferenceText.h"
#include "formula/FormulaErrorCode.h"
#include "tests/formula/FormulaCaseFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace vorn {

namespace {

const char* const kDefaultFormulaCell = "Z50";
const std::string kSeparator = " ; ";
const std::string kArrow = " -> ";

struct Check {
    CellAddress address;
    std::string want;
    std::string attribute;  // empty: the value
};

std::vector<std::string> splitItems(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(kSeparator, start);
        items.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + kSeparator.size();
    }
    return items;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool readAddress(const std::string& text, CellAddress& address) {
    return isCellNum(text, address, 0) == static_cast<int>(text.size());
}

// "ADDR: TEXT" into the address and the text; false when it is not that.
bool splitEntry(const std::string& item, CellAddress& address, std::string& text) {
    const auto colon = item.find(": ");
    const bool bare = colon == std::string::npos && item.size() > 1 && item.back() == ':';
    const std::string head = bare ? item.substr(0, item.size() - 1) : item.substr(0, colon);
    if (!bare && colon == std::string::npos) return false;
    if (!readAddress(head, address)) return false;
    text = bare ? "" : unescapeCaseText(item.substr(colon + 2));
    return true;
}

// What a value is, in the notation of WANT.
std::string describe(const Value& v) {
    switch (v.type) {
    case kValueNumber: {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", v.number);
        return buffer;
    }
    case kValueDate: {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "date(%.17g)", v.number);
        return buffer;
    }
    case kValueString: return "\"" + std::string(v.string ? v.string : "") + "\"";
    case kValueError: return v.error == 0 ? "empty" : errorString(v.error);
    case kValueAddress: return "address";
    case kValueRange: return "range";
    default: return "type " + std::to_string(v.type);
    }
}

bool parseNumber(const std::string& text, double& n) {
    if (text.empty()) return false;
    char* end = nullptr;
    n = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

// Whether the value is what want says; bad notation is a failure of its own.
::testing::AssertionResult matches(const Value& v, const std::string& want) {
    const std::string got = describe(v);
    auto fail = [&]() { return ::testing::AssertionFailure() << "holds " << got << ", wanted " << want; };
    if (want == "empty") return v.isEmpty() ? ::testing::AssertionSuccess() : fail();
    if (want.size() >= 2 && want.front() == '"' && want.back() == '"') {
        const std::string text = unescapeCaseText(want.substr(1, want.size() - 2));
        return v.type == kValueString && text == (v.string ? v.string : "") ? ::testing::AssertionSuccess() : fail();
    }
    if (want.front() == '!') {
        return v.type == kValueError && v.error != 0 && want == errorString(v.error) ? ::testing::AssertionSuccess()
                                                                                     : fail();
    }
    double n = 0.0;
    if (want.front() == '~') {
        if (!parseNumber(want.substr(1), n)) return ::testing::AssertionFailure() << "bad expected value " << want;
        return v.type == kValueNumber && std::fabs(v.number - n) <= 1e-6 ? ::testing::AssertionSuccess() : fail();
    }
    if (want.rfind("date(", 0) == 0 && want.back() == ')') {
        if (!parseNumber(want.substr(5, want.size() - 6), n))
            return ::testing::AssertionFailure() << "bad date " << want;
        return v.type == kValueDate && v.number == n ? ::testing::AssertionSuccess() : fail();
    }
    if (!parseNumber(want, n)) return ::testing::AssertionFailure() << "bad expected value " << want;
    return v.type == kValueNumber && v.number == n ? ::testing::AssertionSuccess() : fail();
}

const char* const kAttributes[] = {"textColor", "bkgColor", "altColor", "hasBkg", "input"};

// "ADDR ATTR" into the address and the attribute; false when it is not that.
bool splitAttribute(const std::string& item, CellAddress& address, std::string& attribute) {
    const auto space = item.find(' ');
    if (space == std::string::npos || !readAddress(item.substr(0, space), address)) return false;
    attribute = item.substr(space + 1);
    for (const char* known : kAttributes)
        if (attribute == known) return true;
    return false;
}

::testing::AssertionResult attributeMatches(const ACell& cell, const std::string& attribute, const std::string& want) {
    const Format& f = cell.getFormat();
    Value got;
    if (attribute == "input") {
        std::string text = cell.typedText() ? cell.typedText() : "";
        got.setStringWithCopy(text.c_str());
    } else {
        got.setNumber(attribute == "textColor"  ? f.textColor
                      : attribute == "bkgColor" ? f.bkgColor
                      : attribute == "altColor" ? f.altColor
                                                : f.otherInfo2.hasBkg());
    }
    ::testing::AssertionResult result = matches(got, want);
    got.free();
    return result;
}

// "solve CHANGING TARGET GOAL DIGITS": runs the goal seek and checks its result.
void runSolve(Cells& cells, const std::string& item, const std::string& want) {
    std::istringstream in(item.substr(6));
    std::string changingText, targetText;
    double goal = 0.0;
    int digits = 6;
    in >> changingText >> targetText >> goal >> digits;
    CellAddress changing, target;
    if (!readAddress(changingText, changing) || !readAddress(targetText, target) || in.fail()) {
        ADD_FAILURE() << "cannot read \"" << item << "\"";
        return;
    }
    Value result;
    result.setNumber(cells.solve(changing, target, goal, digits));
    EXPECT_TRUE(matches(result, want)) << item;
}

void runLine(const CaseFile& file, const CaseLine& line) {
    SCOPED_TRACE(where(file, line) + ": " + line.text);
    Cells cells;
    cells.init();
    std::vector<Check> checks;
    CellAddress defaultCell;
    ASSERT_TRUE(readAddress(kDefaultFormulaCell, defaultCell));

    for (const std::string& rawItem : splitItems(line.text)) {
        std::string item = trimmed(rawItem);
        std::string want;
        const auto arrow = item.rfind(kArrow);
        if (arrow != std::string::npos) {
            want = trimmed(item.substr(arrow + kArrow.size()));
            item = trimmed(item.substr(0, arrow));
        }
        if (item == "recalc") {
            cells.recalcRange(makeAddress(0, 0), makeAddress(maxCoord, maxCoord), 1);
            continue;
        }
        if (item.rfind("solve ", 0) == 0) {
            runSolve(cells, item, want);
            continue;
        }
        std::string attribute;
        CellAddress attributeCell;
        if (!want.empty() && splitAttribute(item, attributeCell, attribute)) {
            checks.push_back({attributeCell, want, attribute});
            continue;
        }
        const bool stale = item.rfind("stale ", 0) == 0;
        if (stale) item = item.substr(6);

        CellAddress address;
        std::string text;
        if (item.front() == '=') {
            address = defaultCell;
            text = unescapeCaseText(item);
        } else if (!splitEntry(item, address, text)) {
            if (want.empty() || !readAddress(item, address)) {
                ADD_FAILURE() << "cannot read the item \"" << item << "\"";
                continue;
            }
            checks.push_back({address, want, ""});
            continue;
        }
        if (stale)
            cells.newCell(address)->setFormula(text.c_str());
        else
            cells.setCellString(address, text.c_str(), 0, nullptr, nullptr, 0);
        if (!want.empty()) checks.push_back({address, want, ""});
    }
    EXPECT_FALSE(checks.empty()) << "the case checks nothing";

    for (const Check& check : checks) {
        std::string name;
        adToStr(check.address, name);
        const ACell* cell = cells.findCell(check.address);
        if (!cell) {
            EXPECT_EQ(check.want, "empty") << name << " has no cell";
            continue;
        }
        if (!check.attribute.empty()) {
            EXPECT_TRUE(attributeMatches(*cell, check.attribute, check.want)) << name << " " << check.attribute;
            continue;
        }
        EXPECT_TRUE(matches(cell->value(), check.want)) << name;
        if (cell->hasFormula()) {
            const bool deferred = cell->value().type == kValueError && cell->valueError() == kErrRefOverflow;
            EXPECT_EQ(cell->recalc(), deferred ? kRecalcDeferred : kRecalcDone) << name << " state";
        }
    }
    cells.free();
}

void runEvalCases(const CaseFile& file) {
    for (const CaseLine& line : file.lines) runLine(file, line);
}

const CaseKind evalKind("eval", runEvalCases);

}  // namespace

}  // namespace vorn
