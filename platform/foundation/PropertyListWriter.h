#pragma once
// Printing property lists in the text form that PropertyList.h reads back.
// The output depends on the value alone: dictionaries print their keys in
// sorted order, every entry on a line of its own, indented by four spaces a
// level; arrays print one item a line. A string made only of the bare-word
// characters (and not empty) is printed bare, any other quoted with the
// escapes the reader takes; data prints as <hex> in pairs of bytes.

#include "platform/foundation/PropertyListValue.h"

#include <string>

namespace vorn {

std::string printPropertyList(const PropertyListValue& value);

}  // namespace vorn
