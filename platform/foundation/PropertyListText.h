#pragma once
// The text under a property-list reader: the bytes of a file turned into
// UTF-8, and a byte offset in that text told as a line and column for
// error messages.

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn {

struct TextPosition {
    std::size_t line = 1;    // from 1; "\n", "\r\n" and a lone "\r" each end a line
    std::size_t column = 1;  // from 1, in characters
};

// The UTF-8 text of bytes in UTF-8 (a leading byte-order mark dropped) or
// in UTF-16 that starts with a byte-order mark. Raises PropertyListError,
// at the first character that cannot be read, for malformed UTF-8, odd
// UTF-16 and unpaired surrogates.
std::string propertyListTextFromBytes(std::string_view bytes);

// Where the byte at offset (at most text.size()) lies in the text.
TextPosition textPositionOf(std::string_view text, std::size_t offset);

}  // namespace vorn
