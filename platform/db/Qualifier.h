#pragma once
// Qualifiers: the condition of a fetch, read from the qualifier-format text
// and printed back. The text is comparisons of a key path with a constant,
//     name = 'Bolt'    price >= 2.5    dept.name like 'Tool*'    note = nil
// joined by "and", "or", "not" (any case) and parentheses. Operators: =,
// ==, !=, <>, <, >, <=, >=, like, caseInsensitiveLike (in like patterns *
// stands for any run of characters and ? for one). Constants: quoted
// strings ('...' or "...", a backslash escaping the next character),
// numbers, nil. A format placeholder (%@, %d, %s, ...) is refused: the text
// is parsed without arguments. An empty text is no condition.
//
// QualifierParse.cpp reads, QualifierPrint.cpp prints.

#include "platform/db/DbValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct Qualifier {
    enum class Kind { Compare, And, Or, Not };
    enum class Op { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, Like, CaseInsensitiveLike };
    Kind kind = Kind::Compare;
    // Compare
    std::string keyPath;
    Op op = Op::Equal;
    DbValue constant;
    // And, Or (two or more), Not (one)
    std::vector<Qualifier> children;
};

// Null for an empty (or blank) text. Raises DbError kQualifierError.
std::unique_ptr<Qualifier> qualifierWithQualifierFormat(std::string_view text);

// The qualifier-format text, which reads back to the same qualifier.
std::string printQualifier(const Qualifier& q);

}  // namespace vorn
