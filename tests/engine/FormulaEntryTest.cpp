/*
 * Runs one table of cell entries through isFormulaFormula and isPointFormula, which decide from
 * the text alone whether an entry is a formula or a plain number or label.
 */
#include "engine/FormulaEntry.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

// Holds an entry and the answer expected from each function. The two answers differ in one row
// only, the lone "=", which counts just for isPointFormula.
struct FormulaCase {
    const char* text;
    bool formula;
    bool pointFormula;
};

TEST(FormulaEntry, TellsFormulasFromOtherEntries) {
    // Signs in front of a number, even repeated, still leave a number: "--5" and "-1e5" are no
    // formulas. An operator after the number or a reference behind the sign makes one, as in "+5+"
    // and "- A1".
    const FormulaCase cases[] = {
        {"=A1", true, true},
        {"==", false, false},
        {"= =A1", false, false},
        {"=", false, true},
        {" =", true, true},  // the length counts the leading blank
        {"=  A1", true, true},
        {"@SUM(A1)", true, true},
        {"@", false, false},
        {"(1)", true, true},
        {"(", false, false},
        {"-5", false, false},
        {"+5", false, false},
        {"-5 ", false, false},
        {"-5%", false, false},
        {"-1e5", false, false},
        {"-A1", true, true},
        {"- A1", true, true},
        {"--5", false, false},
        {"- -5", false, false},
        {"+-5", false, false},
        {"+5+", true, true},
        {"-", false, false},
        {"#NOT#A1", true, true},
        {"#not#a1", true, true},
        {"  #NOT#", true, true},
        {"#NOT", false, false},
        {"text", false, false},
        {"5", false, false},
        {"", false, false},
        {"   ", false, false},
        {"\t=B2", true, true},
    };
    for (const FormulaCase& c : cases) {
        EXPECT_EQ(isFormulaFormula(c.text), c.formula) << '"' << c.text << '"';
        EXPECT_EQ(isPointFormula(c.text), c.pointFormula) << '"' << c.text << '"';
    }
}

}  // namespace

}  // namespace vorn
