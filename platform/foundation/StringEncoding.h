#pragma once
// Encoded strings on file: an encoding number and the text's bytes in that
// encoding. Writers use ASCII when every byte is ASCII and UTF-8 otherwise;
// readers also take Latin-1, UTF-16 and the NeXTSTEP 8-bit character set of
// older files, and turn them all into UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

enum StringEncodingNumber : std::uint32_t {
    kASCIIStringEncoding = 1,
    kNEXTSTEPStringEncoding = 2,
    kUTF8StringEncoding = 4,
    kISOLatin1StringEncoding = 5,
    kUnicodeStringEncoding = 10,  // UTF-16
};

// kASCIIStringEncoding when every byte is below 0x80, else kUTF8StringEncoding.
std::uint32_t smallestEncodingOf(std::string_view utf8);

// The UTF-8 text of bytes in the given encoding. Raises ArchiveError for an
// unknown encoding number and for bytes that are not valid in the encoding:
// a byte above 0x7F marked ASCII, malformed UTF-8, UTF-16 of odd length or
// with an unpaired surrogate. UTF-16 is little-endian unless it starts with
// a byte-order mark saying otherwise; the mark is not part of the text.
// NeXTSTEP bytes 0xFE and 0xFF, which that set leaves unassigned, become U+FFFD.
std::string textFromEncodedBytes(std::uint32_t encoding, const std::uint8_t* bytes, std::size_t size);

// The Unicode character of a byte of the NeXTSTEP character set.
char32_t nextstepToUnicode(std::uint8_t byte);

}  // namespace vorn
