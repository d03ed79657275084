/*
 * Decodes and encodes UTF-8 one character at a time. The string_view form of utf8Next does the
 * decoding, and the functions that count, check, repair, cut or convert text loop over it. It
 * moves on by at least one byte per call, so those loops end on malformed text too, where it gives
 * U+FFFD.
 */
#include "platform/foundation/Utf8.h"

#include <cstdint>

namespace vorn {

namespace {

// The range the second byte may take after a given lead byte; the third and
// fourth bytes are always 0x80-0xBF.
struct LeadRule {
    // The whole sequence in bytes, lead included; 0 marks a byte that cannot start one.
    unsigned length;
    std::uint8_t low, high;
};

// The narrowed second bytes shut out overlong forms (E0, F0), surrogates (ED) and values above
// U+10FFFF (F4). ED must be tested before the E1-EF range that contains it. C0, C1 and F5 upwards
// fall through to 0.
LeadRule ruleFor(std::uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

}  // namespace

// pos must be below text.size(), since the lead byte is read without a check.
char32_t utf8Next(std::string_view text, std::size_t& pos) {
    const std::size_t size = text.size();
    const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byteAt(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    const LeadRule rule = ruleFor(lead);
    if (rule.length == 0) {
        ++pos;
        return kReplacementCharacter;
    }
    // Keeps the value bits of the lead byte. For E2 82 AC the mask is 0x0F, leaving 2; the next
    // bytes make it 0x82 and then 0x20AC.
    char32_t cp = lead & (0xFF >> (rule.length + 1));
    std::size_t at = pos + 1;
    for (unsigned i = 1; i < rule.length; ++i, ++at) {
        const std::uint8_t low = i == 1 ? rule.low : 0x80;
        const std::uint8_t high = i == 1 ? rule.high : 0xBF;
        if (at >= size || byteAt(at) < low || byteAt(at) > high) {
            // Stops at the byte that did not fit, which is then decoded on its own: E2 82 41 gives
            // U+FFFD and then "A".
            pos = at;
            return kReplacementCharacter;
        }
        cp = (cp << 6) | (byteAt(at) & 0x3F);
    }
    pos = at;
    return cp;
}

void utf8Append(std::string& out, char32_t cp) {
    // Surrogates and values past the Unicode range have no UTF-8 form, so what is appended is
    // valid whatever cp holds.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        // U+00E9, for example, becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Counts characters, not bytes, with one for each replacement the decoder makes.
std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) utf8Next(text, pos);
    return count;
}

bool utf8IsValid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        // U+FFFD itself is valid; only a replacement made by the decoder is not,
        // and that one never spans the three bytes EF BF BD.
        if (utf8Next(text, pos) == kReplacementCharacter && text.substr(start, pos - start) != "\xEF\xBF\xBD")
            return false;
    }
    return true;
}

std::string utf8Repaired(std::string_view text) {
    std::string out;
    // Only a first estimate: a single bad byte grows to the three bytes of U+FFFD.
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) utf8Append(out, utf8Next(text, pos));
    return out;
}

// p must be before end; it moves past what was decoded.
char32_t utf8Next(const char*& p, const char* end) {
    const std::string_view text(p, static_cast<std::size_t>(end - p));
    std::size_t pos = 0;
    const char32_t cp = utf8Next(text, pos);
    p += pos;
    return cp;
}

std::size_t utf8PrefixWithin(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    std::size_t fits = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        utf8Next(text, pos);
        // Cuts only between characters: for "a" followed by C3 A9 and a limit of 2, the result is
        // 1.
        if (pos > maxBytes) break;
        fits = pos;
    }
    return fits;
}

std::string utf8ToLatin1(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = utf8Next(text, pos);
        // Malformed sequences also become "?", because U+FFFD lies above 0xFF.
        out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
    }
    return out;
}

}  // namespace vorn
