/*
 * Converts between character positions and byte offsets by stepping through the text with the
 * UTF-8 decoder, so each lookup takes time proportional to the distance walked.
 */
#include "formula/TextCharacters.h"

#include "platform/foundation/Utf8.h"

namespace vorn {

std::size_t characterOffset(std::string_view text, std::size_t index) {
    std::size_t offset = 0;
    for (; index > 0 && offset < text.size(); --index) utf8Next(text, offset);
    return offset;
}

std::size_t characterCount(std::string_view text) { return utf8Length(text); }

long long findCharacters(std::string_view text, std::string_view needle, std::size_t from) {
    std::size_t offset = 0;
    std::size_t index = 0;
    for (; index < from; ++index) {
        if (offset >= text.size()) return -1;
        utf8Next(text, offset);
    }
    for (;;) {
        const std::size_t found = text.find(needle, offset);
        if (found == std::string_view::npos) return -1;
        // Brings the character index up to the byte match. For "a" in "éa" the match is at byte 2;
        // one step over the two-byte letter gives index 1. Overshooting the match means it was not
        // on a boundary.
        while (offset < found) {
            utf8Next(text, offset);
            ++index;
        }
        if (offset == found) return static_cast<long long>(index);
        // The match began inside a character: search on from the boundary
        // just past it.
    }
}

}  // namespace vorn
