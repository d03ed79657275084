#pragma once
// Character positions in UTF-8 text, for the text functions, which count
// characters (code points) where the old 8-bit texts counted bytes. A
// malformed sequence counts as one character, as the UTF-8 decoder reads it,
// and slices keep its bytes as they stand.

#include <cstddef>
#include <string_view>

namespace vorn {

// The byte offset where character `index` starts; the text's size when the
// text has no more characters than that.
std::size_t characterOffset(std::string_view text, std::size_t index);

// The number of characters.
std::size_t characterCount(std::string_view text);

// The character position of the first occurrence of `needle` (compared byte
// for byte) that starts at a character boundary at or after character
// `from`; -1 when there is none.
long long findCharacters(std::string_view text, std::string_view needle, std::size_t from);

}  // namespace vorn
