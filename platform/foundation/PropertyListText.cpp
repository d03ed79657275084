/*
 * Decodes the bytes of a property list to UTF-8 and finds lines and columns in that text. The
 * byte-order mark selects the decoder, which stops at the first fault and asks textPositionOf
 * where it lies.
 */
#include "platform/foundation/PropertyListText.h"

#include "platform/foundation/PropertyListError.h"
#include "platform/foundation/Utf8.h"

#include <cstdint>

namespace vorn {

namespace {

// char may be signed; without the cast 0xFF would widen to a negative number and spoil the
// comparisons and shifts.
std::uint8_t byteAt(std::string_view bytes, std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); }

// The text decoded so far ends just where the faulty character would stand.
[[noreturn]] void failAtEnd(const std::string& text, const std::string& reason) {
    const TextPosition at = textPositionOf(text, text.size());
    throw PropertyListError(reason, at.line, at.column);
}

std::string fromUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t start = pos;
        // The decoder answers U+FFFD for a malformed sequence; only the
        // three bytes that spell it are a real one.
        if (utf8Next(bytes, pos) == kReplacementCharacter && bytes.substr(start, pos - start) != "\xEF\xBF\xBD") {
            const TextPosition at = textPositionOf(bytes, start);
            throw PropertyListError("the text is not valid UTF-8", at.line, at.column);
        }
    }
    return std::string(bytes);
}

std::string fromUtf16(std::string_view bytes, bool bigEndian) {
    const auto unitAt = [&](std::size_t i) -> char32_t {
        return bigEndian ? (byteAt(bytes, i) << 8) | byteAt(bytes, i + 1)
                         : byteAt(bytes, i) | (byteAt(bytes, i + 1) << 8);
    };
    std::string text;
    text.reserve(bytes.size());
    std::size_t i = 2;  // past the byte-order mark
    // Needs two bytes for a unit. With 5 bytes in all it reads the unit at 2 and stops at i = 4,
    // leaving one byte for the odd-length test below.
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t unit = unitAt(i);
        if (unit >= 0xDC00 && unit <= 0xDFFF) failAtEnd(text, "the UTF-16 text has a lone low surrogate");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // When the text ends after a high surrogate, 0 lies outside the low range and leads to
            // the same error.
            const char32_t low = i + 3 < bytes.size() ? unitAt(i + 2) : 0;
            if (low < 0xDC00 || low > 0xDFFF) failAtEnd(text, "the UTF-16 text has a lone high surrogate");
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        utf8Append(text, unit);
    }
    if (i < bytes.size()) failAtEnd(text, "the UTF-16 text has an odd number of bytes");
    return text;
}

}  // namespace

std::string propertyListTextFromBytes(std::string_view bytes) {
    // The mark is removed before decoding, so it does not shift the columns reported.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return fromUtf8(bytes.substr(3));
    if (bytes.size() >= 2 && byteAt(bytes, 0) == 0xFF && byteAt(bytes, 1) == 0xFE) return fromUtf16(bytes, false);
    if (bytes.size() >= 2 && byteAt(bytes, 0) == 0xFE && byteAt(bytes, 1) == 0xFF) return fromUtf16(bytes, true);
    return fromUtf8(bytes);
}

TextPosition textPositionOf(std::string_view text, std::size_t offset) {
    TextPosition at;
    if (offset > text.size()) offset = text.size();
    for (std::size_t pos = 0; pos < offset;) {
        const char c = text[pos];
        if (c == '\n' || c == '\r') {
            ++pos;
            // Takes "\r\n" as one line end. The bound on pos keeps the walk from passing an offset
            // that points at the '\n' itself.
            if (c == '\r' && pos < offset && text[pos] == '\n') ++pos;
            ++at.line;
            at.column = 1;
        } else {
            utf8Next(text, pos);
            ++at.column;
        }
    }
    return at;
}

}  // namespace vorn
