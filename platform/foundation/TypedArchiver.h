#pragma once
// Writes a typed stream: each value is its one-byte type code followed by its
// bytes in little-endian order whatever the host, a data object is a 32-bit
// length and the bytes, and the finished stream ends with an end marker, so
// even a stream with no values is one byte long.

#include "platform/foundation/ByteBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorn {

class TypedArchiver {
public:
    void encodeInt(std::int32_t value);
    void encodeUInt(std::uint32_t value);
    void encodeUShort(std::uint16_t value);
    void encodeChar(std::int8_t value);
    void encodeFloat(float value);
    void encodeDouble(double value);
    // A "d" value given by its bits: addresses travel as doubles whose bits
    // must come back exactly, NaN patterns included.
    void encodeDoubleBits(std::uint64_t bits);
    void encodeData(const ByteBuffer& bytes);
    void encodeData(const std::uint8_t* bytes, std::size_t size);
    // An encoded string: "I" the encoding number, then a data object of the
    // text in that encoding (ASCII when it fits, else UTF-8). Malformed UTF-8
    // is written with U+FFFD in place of each bad sequence, so that what is
    // written always reads back.
    void encodeString(std::string_view utf8);

    // A nested record: "I" tag (0x80000000 plus kind), "I" its length in
    // bytes, then the part as a data object.
    void encodeTaggedPart(std::uint32_t kind, const ByteBuffer& part);
    // Only the tag and the length, for parts whose body is not a data object.
    void encodeTaggedPartHeader(std::uint32_t kind, std::uint32_t length);

    // A nested record written in place: the values encoded between the two
    // calls form the part, and the bytes are those encodeTaggedPart gives
    // for the same values written into an archiver of their own (the
    // lengths are filled in on closing). Parts nest; each open is closed,
    // innermost first, before data() or takeData().
    using PartMark = std::size_t;
    PartMark openTaggedPart(std::uint32_t kind);
    void closeTaggedPart(PartMark mark);

    // Room for a stream of about that many bytes, set aside at once: a large
    // one then grows without copying what it holds.
    void reserve(std::size_t bytes) { bytes_.reserve(bytes); }
    // The finished stream (values so far plus the end marker).
    ByteBuffer data() const;
    // The same, leaving this archiver empty for a new stream.
    ByteBuffer takeData();

private:
    void put(std::uint8_t code, std::uint64_t payload, unsigned size);

    ByteBuffer bytes_;
};

}  // namespace vorn
