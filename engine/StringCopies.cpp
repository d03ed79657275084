#include "engine/StringCopies.h"

#include "platform/foundation/Zone.h"

#include <cstring>

namespace vorn {

namespace {

// Length of the UTF-8 sequence a lead byte announces, 0 for a byte that
// cannot lead one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Moves a cut before byte `cut` of a zero-terminated text back to the start
// of a well-formed sequence that it would split. Malformed bytes are not a
// sequence, so a cut among them stays where it is. Reads stop at the NUL,
// which is never a continuation byte.
std::size_t cutBeforeSplitSequence(const unsigned char* s, std::size_t cut) {
    if (!isContinuation(s[cut])) return cut;
    std::size_t start = cut;
    while (start > 0 && cut - start < 3 && isContinuation(s[start])) --start;
    const std::size_t need = sequenceLength(s[start]);
    if (need < 2 || start + need <= cut) return cut;
    for (std::size_t i = start + 1; i < start + need; ++i)
        if (!isContinuation(s[i])) return cut;
    return start;
}

}  // namespace

char* copyOfString(Zone* zone, const char* text) {
    if (!text) return nullptr;
    if (!zone) zone = defaultZone();
    const std::size_t length = std::strlen(text);
    char* copy = static_cast<char*>(zoneCalloc(zone, length + 5, 1));
    std::memcpy(copy, text, length);
    return copy;
}

char* copyOfStringN(const char* text, int n) {
    if (!text) return nullptr;
    const std::size_t limit = n > 0 ? static_cast<std::size_t>(n) : 0;
    const void* nul = std::memchr(text, 0, limit);
    const std::size_t available =
        nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : limit;
    // Shorter than n: the whole text. Otherwise byte n exists (it may be the
    // NUL) and tells whether the cut splits a character.
    const std::size_t length =
        available < limit
            ? available
            : cutBeforeSplitSequence(reinterpret_cast<const unsigned char*>(text), limit);
    char* copy = static_cast<char*>(zoneCalloc(defaultZone(), limit + 5, 1));
    std::memcpy(copy, text, length);
    return copy;
}

}  // namespace vorn
