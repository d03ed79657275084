#pragma once
// Reading the old text property lists: the string tables among the
// program's resources and, later, database model files.
//
// A value is a string, quoted ("a b\n") or a bare word of the characters
// A-Z a-z 0-9 _ $ + / : . -; an array ( a, b ) whose last item may be
// followed by a comma; a dictionary { key = value; ... } with string keys,
// every entry ending in ';'; or data <0fbd 7777>, hex digits in pairs with
// whitespace anywhere between them. Whitespace and comments (/* */ and //)
// may stand wherever a value or a separator may start; inside a bare word a
// '/' is part of the word. Quoted strings take the escapes \a \b \f \n \r
// \t \v \" \\, octal \ooo up to \377 (characters of the NeXTSTEP set, as
// the old files meant them), \Uxxxx or \uxxxx with one to four hex digits (a
// surrogate pair as two escapes); any other escaped character stands for
// itself. Each array or dictionary may nest in another down to 512 levels.
//
// The "strings" file form is a dictionary without its braces:
//     "key" = "value";   key = value;   "key";   (the last: value = key)
// When a key appears twice the last entry wins.
//
// The bytes may be UTF-8, with or without a byte-order mark, or UTF-16 with
// a byte-order mark; the values read are UTF-8. Any fault (malformed
// syntax, bytes invalid in their encoding, nesting too deep) raises
// PropertyListError with the line and column where the text went wrong.

#include "platform/foundation/PropertyListError.h"
#include "platform/foundation/PropertyListValue.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace vorn {

inline constexpr std::size_t kPropertyListMaxDepth = 512;

// One value, followed by nothing but whitespace and comments. A text that
// is the strings form (a string followed by '=' or ';') reads as that
// dictionary, as the old platform read it; an empty text is an error.
PropertyListValue parsePropertyList(std::string_view bytes);

// A string table: the strings form, whose values must be strings. A
// dictionary in braces whose values are all strings is also taken; an empty
// text is an empty table.
std::map<std::string, std::string> parseStringsFile(std::string_view bytes);

// The same over a whole file; an error names the file.
PropertyListValue readPropertyListFile(const std::filesystem::path& path);
std::map<std::string, std::string> readStringsFile(const std::filesystem::path& path);

}  // namespace vorn
