#pragma once
// Whether a cell entry is a formula.

#include <string_view>

namespace vorn {

// True when the entry is a formula: after leading blanks and tabs it starts
// with "@", "=" (not followed by a second "="), "(" or "#NOT#", or with a
// sign before something that is not one plain number ("-A1", "+5+"; "-5" and
// "--5" are not formulas). "@", "=", "(" and the signs need a text of at
// least two characters.
bool isFormulaFormula(std::string_view text);

// The same test for text being typed in the entry field, except that a lone
// "=" already counts, so that pointing at cells inserts references at once.
bool isPointFormula(std::string_view text);

}  // namespace vorn
