#pragma once
// Reads a typed stream written by TypedArchiver. The whole stream is checked
// when the reader is made (known type codes, every length inside the bytes,
// an end marker), and every decode checks that the next value has the asked
// type; any fault raises ArchiveError. Nothing is ever read past the bytes,
// and bytes after the end marker are ignored.
//
// A reader made with viewingInOrder() skips the walk ahead and checks each
// value as it is decoded instead. A reader that decodes every value and then
// asks atEnd() accepts exactly the streams the walk would, in one pass over
// the bytes rather than two: records read by the million (the cells of a
// sheet and their parts) are read that way. What such a reader never
// reaches is never checked.
//
// A reader made with viewing() reads bytes it does not own, and the views
// its decoders hand out point into the same bytes: both are good only as
// long as those bytes are kept. Nested parts are read that way, so loading a
// sheet does not copy every cell record out of its row and every part out of
// its cell.

#include "platform/foundation/ByteBuffer.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace vorn {

struct TaggedPartHeader {
    std::uint32_t tag = 0;     // as stored: 0x80000000 plus the kind for a part
    std::uint32_t length = 0;  // the part's length in bytes

    bool isPart() const { return (tag & 0x80000000u) != 0; }
    std::uint32_t kind() const { return tag & 0x7fffffffu; }
};

class TypedUnarchiver {
public:
    explicit TypedUnarchiver(ByteBuffer bytes);
    TypedUnarchiver(const std::uint8_t* bytes, std::size_t size);
    // A reader over bytes the caller keeps alive for the reader's lifetime.
    static TypedUnarchiver viewing(ByteView bytes);
    // The same, checked as it is read (see above).
    static TypedUnarchiver viewingInOrder(ByteView bytes);

    TypedUnarchiver(const TypedUnarchiver& other);
    TypedUnarchiver(TypedUnarchiver&& other) noexcept;
    TypedUnarchiver& operator=(const TypedUnarchiver& other);
    TypedUnarchiver& operator=(TypedUnarchiver&& other) noexcept;
    ~TypedUnarchiver() = default;

    // True when the next item is the end marker.
    bool atEnd() const;
    // The type code of the next item ('E' at the end marker).
    char peekType() const;
    // Offset of the next item, for messages.
    std::size_t position() const { return pos_; }

    // Inline: a sheet's load decodes millions of these.
    std::int32_t decodeInt() { return static_cast<std::int32_t>(take<std::uint32_t>('i')); }
    std::uint32_t decodeUInt() { return take<std::uint32_t>('I'); }
    std::uint16_t decodeUShort() { return take<std::uint16_t>('S'); }
    std::int8_t decodeChar() { return static_cast<std::int8_t>(take<std::uint8_t>('c')); }
    float decodeFloat() { return std::bit_cast<float>(take<std::uint32_t>('f')); }
    double decodeDouble() { return std::bit_cast<double>(take<std::uint64_t>('d')); }
    std::uint64_t decodeDoubleBits() { return take<std::uint64_t>('d'); }
    ByteBuffer decodeData();
    // The same data object, as a view into this reader's bytes.
    ByteView decodeDataView();
    // An encoded string (encoding number and data object), as UTF-8.
    std::string decodeString();

    // "I" tag and "I" length of a nested part.
    TaggedPartHeader decodeTaggedPartHeader();
    // A whole nested part of the given kind: the header, then the data object,
    // whose size must be the stated length.
    ByteBuffer decodeTaggedPart(std::uint32_t expectedKind);
    // The same part, as a view into this reader's bytes.
    ByteView decodeTaggedPartView(std::uint32_t expectedKind);

private:
    struct View {};
    TypedUnarchiver(View, ByteView bytes, bool checkAhead);
    // Points the view at owned_ when the bytes are this reader's own.
    void adoptOwned(bool owns);

    void checkStructure() const;
    // The value of the next item, which must have the given code ('@' for
    // the length of a data object) and lie whole inside the bytes. After the
    // structure check only the code can be wrong; a reader checked in order
    // may also meet a value cut short or the end of the bytes.
    template <class Word>
    Word take(char code) {
        if (size_ - pos_ < 1 + sizeof(Word)) [[unlikely]]
            failShort(static_cast<std::uint8_t>(code));
        const std::uint8_t found = bytes_[pos_];
        if (found != static_cast<std::uint8_t>(code)) [[unlikely]]
            failWrongType(found, static_cast<std::uint8_t>(code));
        Word value;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, bytes_ + pos_ + 1, sizeof value);
        } else {
            value = 0;
            for (unsigned i = 0; i < sizeof value; ++i)
                value = static_cast<Word>(value | static_cast<Word>(bytes_[pos_ + 1 + i]) << (8 * i));
        }
        pos_ += 1 + sizeof value;
        return value;
    }
    [[noreturn]] void failWrongType(std::uint8_t found, std::uint8_t wanted) const;
    [[noreturn]] void failShort(std::uint8_t wanted) const;
    [[noreturn]] void fail(const std::string& what) const;

    ByteBuffer owned_;  // empty for a reader made with viewing()
    const std::uint8_t* bytes_ = nullptr;
    std::size_t size_ = 0;
    bool owns_ = false;
    std::size_t pos_ = 0;  // never past size_
};

}  // namespace vorn
