#pragma once
// The name lists of the formula builder, from the formula language's name
// tables: categories 0 to 14 (even numbers the plain names, odd the "@"
// names, 14 the operators; 15 is never listed).

#include <string>
#include <string_view>
#include <vector>

namespace vorn {

inline constexpr int kFormulaBuilderCategories = 15;

// The titles of the categories, in category-number order: "Math", "@Math",
// ..., "@Database", "Operators".
const std::vector<std::string>& formulaBuilderTitles();
// The category with that title, or -1.
int formulaBuilderCategory(std::string_view title);
// The eight rows of the category list in the plain or "@" form.
std::vector<std::string> formulaBuilderRows(bool lotus);

// Every name of the category from the functions, constants and operators,
// sorted without regard to letter case.
std::vector<std::string> formulaBuilderNames(int category);

// What the builder takes as a formula: a text that can receive a pointed
// reference, or exactly "+", "-" or "(".
bool isBuilderFormula(std::string_view text);

}  // namespace vorn
