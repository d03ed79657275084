/*
 * Gathers the names of one category out of the function, constant and operator tables, and maps
 * between category numbers and titles. A title's position in formulaBuilderTitles() is its
 * category number, so the lookup by title and the list of rows both depend on the order of that
 * list.
 */
#include "panels/FormulaBuilderNames.h"

#include "engine/FormulaEntry.h"
#include "formula/NameTables.h"

#include <algorithm>
#include <cctype>

namespace vorn {

namespace {

bool lessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower() is defined only for unsigned char values and EOF, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

const std::vector<std::string>& formulaBuilderTitles() {
    static const std::vector<std::string> titles = {
        "Math", "@Math",     "Financial", "@Financial", "String",   "@String",   "Constants", "@Constants",
        "Special", "@Special", "Date",    "@Date",      "Database", "@Database", "Operators",
    };
    return titles;
}

int formulaBuilderCategory(std::string_view title) {
    const std::vector<std::string>& titles = formulaBuilderTitles();
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (titles[i] == title) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> formulaBuilderRows(bool lotus) {
    std::vector<std::string> rows;
    // Steps through the even numbers 0 to 14; the "@" form adds 1, so the first row is "Math" or
    // "@Math". Category 14 is the same in both forms, because 15 would lie past the end of the
    // titles.
    for (int category = 0; category < kFormulaBuilderCategories; category += 2)
        rows.push_back(formulaBuilderTitles()[static_cast<std::size_t>(category == 14 || !lotus ? category
                                                                                                  : category + 1)]);
    return rows;
}

std::vector<std::string> formulaBuilderNames(int category) {
    std::vector<std::string> names;
    // A number outside 0 to 14, such as the -1 for an unknown title, gives an empty list.
    if (category < 0 || category >= kFormulaBuilderCategories) return names;
    // The tables carry no length; each loop runs until isEndRow() accepts a row, and rows without
    // a name are skipped.
    for (const NameEntry* row = funcs; !isEndRow(*row); ++row)
        if (row->category == category && row->name) names.emplace_back(row->name);
    for (const NameEntry* row = consts; !isEndRow(*row); ++row)
        if (row->category == category && row->name) names.emplace_back(row->name);
    for (const OperatorEntry* row = oprs; !isEndRow(*row); ++row)
        if (row->category == category && row->name) names.emplace_back(row->name);
    // The stable sort keeps names that differ only in letter case in table order, functions before
    // constants before operators.
    std::stable_sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

bool isBuilderFormula(std::string_view text) {
    if (text == "+" || text == "-" || text == "(") return true;
    return isPointFormula(text);
}

}  // namespace vorn
