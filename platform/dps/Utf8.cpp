/*
 * Decodes UTF-8 strictly, one character per call, and builds counting, cutting and Latin-1
 * conversion on that one step. Each call moves the pointer at least one byte, even over malformed
 * input, so the loops end. The bytes need no terminator, since the end pointer bounds each read.
 */
#include "platform/dps/Utf8.h"

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

} // namespace

char32_t nextUtf8Character(const char*& p, const char* end) {
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const std::size_t available = static_cast<std::size_t>(end - p);
    const unsigned char lead = s[0];
    if (lead < 0x80) {
        ++p;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards only values past 0x10FFFF, so they
    // keep length 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07, least = 0x10000;
    }
    if (length == 0 || available < length) {
        ++p;
        return replacementCharacter;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(s[i])) {
            // Only the lead byte is consumed, so E2 41 yields U+FFFD and then 'A'.
            ++p;
            return replacementCharacter;
        }
        value = (value << 6) | (s[i] & 0x3F);
    }
    // Catches what the lead byte alone lets through: E0 80 80 decodes to 0, below 0x800, and ED A0
    // 80 to the surrogate 0xD800.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++p;
        return replacementCharacter;
    }
    p += length;
    return value;
}

std::size_t utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        nextUtf8Character(p, end);
        ++count;
    }
    return count;
}

std::size_t utf8PrefixWithin(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    const char* begin = text.data();
    const char* p = begin;
    const char* end = begin + text.size();
    std::size_t fits = 0;
    while (p < end) {
        nextUtf8Character(p, end);
        const auto used = static_cast<std::size_t>(p - begin);
        // With "a" followed by C3 A9 and maxBytes 2, the second character ends at 3, so the result
        // stays 1.
        if (used > maxBytes) break;
        fits = used;
    }
    return fits;
}

std::string utf8ToLatin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char32_t c = nextUtf8Character(p, end);
        out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
    }
    return out;
}
