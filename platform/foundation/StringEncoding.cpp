/*
 * Converts strings stored as bytes with an encoding number into UTF-8 text. textFromEncodedBytes
 * picks the decoder by that number. The ASCII, UTF-8 and UTF-16 decoders raise ArchiveError for
 * bytes that break their encoding, whereas the two eight-bit sets give a character for any byte.
 * smallestEncodingOf looks from the other side and names the narrower of ASCII and UTF-8 that
 * holds a given text.
 */
#include "platform/foundation/StringEncoding.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/Utf8.h"

namespace vorn {

namespace {

// 0x80-0xFF of the NeXTSTEP character set; 0x00-0x7F is ASCII.
constexpr char16_t kNextstepHigh[128] = {
    0x00A0, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C7,  // 0x80
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // 0x88
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D9,  // 0x90
    0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00B5, 0x00D7, 0x00F7,  // 0x98
    0x00A9, 0x00A1, 0x00A2, 0x00A3, 0x2044, 0x00A5, 0x0192, 0x00A7,  // 0xA0
    0x00A4, 0x2019, 0x201C, 0x00AB, 0x2039, 0x203A, 0xFB01, 0xFB02,  // 0xA8
    0x00AE, 0x2013, 0x2020, 0x2021, 0x00B7, 0x00A6, 0x00B6, 0x2022,  // 0xB0
    0x201A, 0x201E, 0x201D, 0x00BB, 0x2026, 0x2030, 0x00AC, 0x00BF,  // 0xB8
    0x00B9, 0x02CB, 0x00B4, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9,  // 0xC0
    0x00A8, 0x00B2, 0x02DA, 0x00B8, 0x00B3, 0x02DD, 0x02DB, 0x02C7,  // 0xC8
    0x2014, 0x00B1, 0x00BC, 0x00BD, 0x00BE, 0x00E0, 0x00E1, 0x00E2,  // 0xD0
    0x00E3, 0x00E4, 0x00E5, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,  // 0xD8
    0x00EC, 0x00C6, 0x00ED, 0x00AA, 0x00EE, 0x00EF, 0x00F0, 0x00F1,  // 0xE0
    0x0141, 0x00D8, 0x0152, 0x00BA, 0x00F2, 0x00F3, 0x00F4, 0x00F5,  // 0xE8
    0x00F6, 0x00E6, 0x00F9, 0x00FA, 0x00FB, 0x0131, 0x00FC, 0x00FD,  // 0xF0
    0x0142, 0x00F8, 0x0153, 0x00DF, 0x00FE, 0x00FF, 0xFFFD, 0xFFFD,  // 0xF8
};

std::string asText(const std::uint8_t* bytes, std::size_t size) {
    // With size 0 the pointer is not touched, so it may be null.
    return size ? std::string(reinterpret_cast<const char*>(bytes), size) : std::string();
}

std::string fromAscii(const std::uint8_t* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
        if (bytes[i] >= 0x80)
            throw ArchiveError("damaged record: string marked ASCII holds byte " + std::to_string(bytes[i]) +
                               " at " + std::to_string(i));
    // Bytes below 0x80 are the same in UTF-8, so they are copied unchanged.
    return asText(bytes, size);
}

std::string fromUtf8(const std::uint8_t* bytes, std::size_t size) {
    std::string text = asText(bytes, size);
    if (!utf8IsValid(text)) throw ArchiveError("damaged record: string marked UTF-8 is not valid UTF-8");
    return text;
}

// A Latin-1 byte is its own code point: 0xE9 becomes U+00E9, two bytes in UTF-8. NeXTSTEP bytes go
// through the table, where 0xFE and 0xFF give U+FFFD.
std::string fromEightBit(const std::uint8_t* bytes, std::size_t size, bool nextstep) {
    std::string text;
    // A starting guess only: a high byte takes two or three bytes in UTF-8, and the string grows
    // when needed.
    text.reserve(size + size / 2);
    for (std::size_t i = 0; i < size; ++i)
        utf8Append(text, nextstep ? nextstepToUnicode(bytes[i]) : static_cast<char32_t>(bytes[i]));
    return text;
}

std::string fromUtf16(const std::uint8_t* bytes, std::size_t size) {
    if (size % 2 != 0) throw ArchiveError("damaged record: UTF-16 string has an odd number of bytes");
    bool bigEndian = false;
    std::size_t i = 0;
    // A byte order mark sets the order and is left out of the text. Without one the units are read
    // as little-endian.
    if (size >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        bigEndian = bytes[0] == 0xFE;
        i = 2;
    }
    const auto unitAt = [&](std::size_t at) -> char32_t {
        return bigEndian ? (bytes[at] << 8) | bytes[at + 1] : bytes[at] | (bytes[at + 1] << 8);
    };
    std::string text;
    text.reserve(size);
    for (; i < size; i += 2) {
        char32_t unit = unitAt(i);
        // A low surrogate is consumed together with its high one below, so one met here has no
        // partner.
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            throw ArchiveError("damaged record: UTF-16 string has a lone low surrogate");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // When the bytes end after the high surrogate, low is 0, which fails the range test
            // and is refused too.
            const char32_t low = i + 3 < size ? unitAt(i + 2) : 0;
            if (low < 0xDC00 || low > 0xDFFF)
                throw ArchiveError("damaged record: UTF-16 string has a lone high surrogate");
            // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        utf8Append(text, unit);
    }
    return text;
}

}  // namespace

// The table starts at 0x80, so 0xE1 reads entry 97, U+00C6.
char32_t nextstepToUnicode(std::uint8_t byte) { return byte < 0x80 ? byte : kNextstepHigh[byte - 0x80]; }

// An empty text counts as ASCII.
std::uint32_t smallestEncodingOf(std::string_view utf8) {
    for (const char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x80) return kUTF8StringEncoding;
    return kASCIIStringEncoding;
}

std::string textFromEncodedBytes(std::uint32_t encoding, const std::uint8_t* bytes, std::size_t size) {
    switch (encoding) {
    case kASCIIStringEncoding:
        return fromAscii(bytes, size);
    case kNEXTSTEPStringEncoding:
        return fromEightBit(bytes, size, true);
    case kUTF8StringEncoding:
        return fromUtf8(bytes, size);
    case kISOLatin1StringEncoding:
        return fromEightBit(bytes, size, false);
    case kUnicodeStringEncoding:
        return fromUtf16(bytes, size);
    default:
        throw ArchiveError("damaged record: unknown string encoding " + std::to_string(encoding));
    }
}

}  // namespace vorn
