#pragma once
// The conditions a user types per attribute in the details window, and the
// attribute lists dropped on it. A condition text is rewritten so that each
// comparison operator word gets the attribute name before it, then read by
// the qualifier parser of platform/db; only the parser's printed form ever
// reaches a query, so a typed text never goes into SQL as it stands.
//
// Dropped attribute lists are the bytes of "VornQueryInfoPasteboardType":
// the property-list text of a QueryDragInfo and one terminating zero.

#include "datatools/QueryInfo.h"
#include "platform/db/Qualifier.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The condition for one attribute ("> 1000" for salary reads
// "salary >  1000 "); null when the text does not parse or holds no
// condition.
std::unique_ptr<Qualifier> qualifierForAttribute(std::string_view text, const std::string& attribute);

// The rewritten text before parsing (whitespace runs kept, every other
// word followed by one blank).
std::string qualifierSourceForAttribute(std::string_view text, const std::string& attribute);

// The name of an attribute description ("" when it has none).
std::string attributeNameOf(const std::string& description);

// The query's qualifier text for the list with the edited row's text
// replaced by editedText: the AND of the conditions of all rows, in row
// order; rows other than the edited one that do not parse are left out.
// Nothing when the edited text is not blank and does not parse.
std::optional<std::string> buildQueryQualifier(const QueryInfo& info, std::size_t editedRow,
                                               std::string_view editedText);

// The dropped bytes as a drag info: exactly one zero byte at the end, valid
// UTF-8 before it, a property-list dictionary holding "EntityKey",
// "EntityAttributesKey", "EntityQualifiersKey" and "ModelPath" of the right
// kinds, as many qualifiers as attributes. Nothing for anything else.
std::optional<QueryDragInfo> readQueryDragData(std::string_view bytes);

}  // namespace vorn
