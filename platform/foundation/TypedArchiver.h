#pragma once
// Writes a typed stream: each value is its one-byte type code followed by its
// bytes in little-endian order whatever the host, a data object is a 32-bit
// length and the bytes, and the finished stream ends with an end marker, so
// even a stream with no values is one byte long.

#include "platform/foundation/ArchiveTypeCode.h"
#include "platform/foundation/ByteBuffer.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace vorn {

class TypedArchiver {
public:
    // Inline: saving a sheet writes tens of millions of them.
    void encodeInt(std::int32_t value) { put('i', static_cast<std::uint32_t>(value), 4); }
    void encodeUInt(std::uint32_t value) { put('I', value, 4); }
    void encodeUShort(std::uint16_t value) { put('S', value, 2); }
    void encodeChar(std::int8_t value) { put('c', static_cast<std::uint8_t>(value), 1); }
    void encodeFloat(float value) { put('f', std::bit_cast<std::uint32_t>(value), 4); }
    void encodeDouble(double value) { put('d', std::bit_cast<std::uint64_t>(value), 8); }
    // A "d" value given by its bits: addresses travel as doubles whose bits
    // must come back exactly, NaN patterns included.
    void encodeDoubleBits(std::uint64_t bits) { put('d', bits, 8); }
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
    void encodeTaggedPartHeader(std::uint32_t kind, std::uint32_t length) {
        encodeUInt(kTaggedPartBit | kind);
        encodeUInt(length);
    }

    // A nested record written in place: the values encoded between the two
    // calls form the part, and the bytes are those encodeTaggedPart gives
    // for the same values written into an archiver of their own (the
    // lengths are filled in on closing). Parts nest; each open is closed,
    // innermost first, before data() or takeData().
    using PartMark = std::size_t;
    // Inline, as the values: a cell's record holds three parts.
    PartMark openTaggedPart(std::uint32_t kind) {
        const PartMark mark = used_;
        makeRoom(kPartHeadSize);
        std::uint8_t* out = bytes_.data() + used_;
        out[0] = 'I';
        putWord(out + 1, kTaggedPartBit | kind);
        out[5] = 'I';
        putWord(out + 6, 0);  // the lengths, filled in on closing
        out[10] = '@';
        putWord(out + 11, 0);
        used_ += kPartHeadSize;
        return mark;
    }
    void closeTaggedPart(PartMark mark) {
        if (mark + kPartHeadSize > used_) [[unlikely]]
            refuseClosing();
        makeRoom(1);
        bytes_[used_++] = static_cast<std::uint8_t>(ArchiveTypeCode::End);
        const std::size_t length = used_ - mark - kPartHeadSize;
        if (length > UINT32_MAX) [[unlikely]]
            refusePartOf(length);
        std::uint8_t* head = bytes_.data() + mark;
        putWord(head + 6, static_cast<std::uint32_t>(length));
        putWord(head + 11, static_cast<std::uint32_t>(length));
    }

    // Room for a stream of about that many bytes, set aside at once: a large
    // one then grows without copying what it holds.
    void reserve(std::size_t bytes);
    // The finished stream (values so far plus the end marker).
    ByteBuffer data() const;
    // The same, leaving this archiver empty for a new stream.
    ByteBuffer takeData();
    // The same as a view into this archiver, good until it next changes,
    // and the archiver emptied for a new stream that keeps the room: a
    // writer of many records in turn (the rows of a sheet) sets aside room
    // once.
    ByteView finishInPlace();

private:
    // "I" tag, "I" length, then the data object's code and length.
    static constexpr std::size_t kPartHeadSize = 5 + 5 + 5;

    // Records are many and small (a cell's record is three nested streams):
    // room for a typical one at once, and each value written in one step,
    // keep saving a large sheet from being mostly reallocation.
    void put(std::uint8_t code, std::uint64_t payload, unsigned size) {
        makeRoom(1 + sizeof payload);
        std::uint8_t* out = bytes_.data() + used_;
        out[0] = code;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out + 1, &payload, sizeof payload);  // room for all eight; only size count
        } else {
            for (unsigned i = 0; i < size; ++i) out[1 + i] = static_cast<std::uint8_t>(payload >> (8 * i));
        }
        used_ += 1 + size;
    }
    static void putWord(std::uint8_t* at, std::uint32_t value) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(at, &value, sizeof value);
        } else {
            for (unsigned i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
    [[noreturn]] static void refuseClosing();
    [[noreturn]] static void refusePartOf(std::size_t length);
    // At least that many bytes of room after the stream.
    void makeRoom(std::size_t bytes) {
        if (bytes_.size() - used_ < bytes) [[unlikely]]
            grow(bytes);
    }
    void grow(std::size_t bytes);

    // The stream is the first used_ bytes; the rest is room.
    ByteBuffer bytes_;
    std::size_t used_ = 0;
};

}  // namespace vorn
