/*
 * Checks the name lists, category titles and formula test behind the formula builder. Names are
 * fetched by category number, and the expected set for one category is rebuilt straight from the
 * function table, so the list and the table cannot drift apart. Titles lead back to the same
 * numbers, which ties the rows a user picks to the names shown. The last test follows each listed
 * name through two string files, from name to display text to description.
 */
#include "panels/FormulaBuilderNames.h"

#include "formula/NameTables.h"
#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>

namespace vorn {

namespace {

std::string folded(std::string text) {
    // The cast to unsigned char matters: tolower is undefined for a negative char other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(FormulaBuilderNames, ACategoryListsOnlyItsNamesSortedWithoutCase) {
    const std::vector<std::string> math = formulaBuilderNames(1);
    ASSERT_FALSE(math.empty());
    std::set<std::string> expected;
    // The table has no length of its own here; the walk stops at its end row.
    for (const NameEntry* row = funcs; !isEndRow(*row); ++row)
        if (row->category == 1) expected.insert(row->name);
    // Compared as sets, so order plays no part here; the next check covers it.
    EXPECT_EQ(std::set<std::string>(math.begin(), math.end()), expected);
    EXPECT_TRUE(std::is_sorted(math.begin(), math.end(),
                               [](const std::string& a, const std::string& b) { return folded(a) < folded(b); }));

    const std::vector<std::string> operators = formulaBuilderNames(14);
    for (const char* name : {"<AND>", "+", "<>"})
        EXPECT_NE(std::find(operators.begin(), operators.end(), name), operators.end()) << name;
    const std::vector<std::string> special = formulaBuilderNames(9);
    EXPECT_NE(std::find(special.begin(), special.end(), "#NOT#"), special.end());
    // Numbers on either side of the valid range give an empty list, not an error.
    EXPECT_TRUE(formulaBuilderNames(15).empty());
    EXPECT_TRUE(formulaBuilderNames(-1).empty());
}

TEST(FormulaBuilderNames, RowsAndTitles) {
    // The flag puts "@" before each title except Operators, which stays bare in both forms.
    EXPECT_EQ(formulaBuilderRows(true), (std::vector<std::string>{"@Math", "@Financial", "@String", "@Constants",
                                                                   "@Special", "@Date", "@Database", "Operators"}));
    EXPECT_EQ(formulaBuilderRows(false).front(), "Math");
    EXPECT_EQ(formulaBuilderRows(false).back(), "Operators");
    EXPECT_EQ(formulaBuilderCategory("@Math"), 1);
    EXPECT_EQ(formulaBuilderCategory("Operators"), 14);
    EXPECT_EQ(formulaBuilderCategory("Nothing"), -1);
}

TEST(FormulaBuilderNames, WhatCountsAsAFormula) {
    struct Case {
        const char* text;
        bool formula;
    };
    // A lone operator or bracket counts as a formula, while a bare function name or number does
    // not.
    for (const Case& c : {Case{"(", true}, Case{"+", true}, Case{"-", true}, Case{"SUM", false}, Case{"", false},
                          Case{"=", true}, Case{"=SUM(A1)", true}, Case{"hello", false}, Case{"5", false}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isBuilderFormula(c.text), c.formula);
    }
}

// Every name the builder lists has a display text and a description in the
// program's tables.
TEST(FormulaBuilderNames, EveryListedNameHasItsTexts) {
    const std::filesystem::path resources = std::filesystem::path(VORN_SOURCE_DIR) / "Resources";
    const auto names = readStringsFile(resources / "FormulaNames.strings");
    const auto about = readStringsFile(resources / "FormulaDescriptions.strings");
    for (int category = 0; category < kFormulaBuilderCategories; ++category) {
        for (const std::string& name : formulaBuilderNames(category)) {
            SCOPED_TRACE(name);
            const auto shown = names.find(name);
            // Stops the test here, because the next step reads through this iterator.
            ASSERT_NE(shown, names.end());
            // Descriptions are keyed by the display text up to its bracket: "SUM(x)" would give
            // "SUM". Without a bracket, find returns npos and the whole text is the key.
            const std::string key = shown->second.substr(0, shown->second.find('('));
            const auto description = about.find(key);
            ASSERT_NE(description, about.end()) << key;
            EXPECT_FALSE(description->second.empty());
        }
    }
}

}  // namespace

}  // namespace vorn
