/*
 * Reads a stream item by item at pos_, over bytes that are either held in owned_ or kept by the
 * caller. Owning readers and those from viewing() walk the top-level items once before decoding,
 * while viewingInOrder() leaves the checks to take() and decodeDataView(). Strings and nested
 * parts are put together from these two, and a failed check in the reader ends in fail(), which
 * throws. Copying and moving go through adoptOwned(), so that an owning reader points at its own
 * buffer.
 */
#include "platform/foundation/TypedUnarchiver.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/ArchiveTypeCode.h"
#include "platform/foundation/StringEncoding.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

namespace vorn {

namespace {

// Space, control bytes and bytes from 0x7f up are shown in hex, so a message about a damaged
// stream stays readable.
std::string codeText(std::uint8_t code) {
    char buf[16];
    if (code >= 0x21 && code < 0x7f)
        std::snprintf(buf, sizeof buf, "'%c'", static_cast<char>(code));
    else
        std::snprintf(buf, sizeof buf, "0x%02x", static_cast<unsigned>(code));
    return buf;
}

// Copies byte by byte or with memcpy because p can lie at any offset in the stream, where a direct
// 32-bit load might be misaligned.
std::uint32_t loadUInt32(const std::uint8_t* p) {
    std::uint32_t value;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, p, sizeof value);
    } else {
        value = 0;
        for (unsigned i = 0; i < sizeof value; ++i) value |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    }
    return value;
}

// What follows each byte taken as a type code: the payload size of a fixed
// value, or one of the marks below. One look-up per item keeps the walk over
// a large record cheap.
constexpr std::uint8_t kNoCode = 0xff;
// The marks share a byte with the payload sizes, so no fixed value may have a payload of 0xfd
// bytes or more.
constexpr std::uint8_t kDataCode = 0xfe;
constexpr std::uint8_t kEndCode = 0xfd;

// The data and end codes are tested first and so get their marks whatever archivePayloadSize gives
// for them. A payload size of 0 means the code is unknown.
constexpr std::array<std::uint8_t, 256> makeCodeTable() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        if (c == static_cast<std::uint8_t>(ArchiveTypeCode::Data))
            table[code] = kDataCode;
        else if (c == static_cast<std::uint8_t>(ArchiveTypeCode::End))
            table[code] = kEndCode;
        else if (archivePayloadSize(c) != 0)
            table[code] = static_cast<std::uint8_t>(archivePayloadSize(c));
        else
            table[code] = kNoCode;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kCodeTable = makeCodeTable();

}  // namespace

TypedUnarchiver::TypedUnarchiver(ByteBuffer bytes) : owned_(std::move(bytes)) {
    // Must come before the check, which reads through bytes_ and size_ and not through owned_.
    adoptOwned(true);
    checkStructure();
}

TypedUnarchiver::TypedUnarchiver(const std::uint8_t* bytes, std::size_t size) : owned_(bytes, bytes + size) {
    adoptOwned(true);
    checkStructure();
}

TypedUnarchiver::TypedUnarchiver(View, ByteView bytes, bool checkAhead) : bytes_(bytes.data()), size_(bytes.size()) {
    if (checkAhead) checkStructure();
}

TypedUnarchiver TypedUnarchiver::viewing(ByteView bytes) { return TypedUnarchiver(View{}, bytes, true); }

TypedUnarchiver TypedUnarchiver::viewingInOrder(ByteView bytes) { return TypedUnarchiver(View{}, bytes, false); }

// For an owning reader, sets the pointer and size from its own buffer. A viewing reader keeps the
// pointer it was given, since its owned_ is empty.
void TypedUnarchiver::adoptOwned(bool owns) {
    owns_ = owns;
    if (owns_) {
        bytes_ = owned_.data();
        size_ = owned_.size();
    }
}

TypedUnarchiver::TypedUnarchiver(const TypedUnarchiver& other)
    : owned_(other.owned_), bytes_(other.bytes_), size_(other.size_), pos_(other.pos_) {
    // The pointer copied above still leads into the other reader's buffer, and this aims it at the
    // copy. pos_ is kept, so both readers go on from the same item.
    adoptOwned(other.owns_);
}

TypedUnarchiver::TypedUnarchiver(TypedUnarchiver&& other) noexcept
    : owned_(std::move(other.owned_)), bytes_(other.bytes_), size_(other.size_), pos_(other.pos_) {
    adoptOwned(other.owns_);
}

TypedUnarchiver& TypedUnarchiver::operator=(const TypedUnarchiver& other) {
    if (this != &other) {
        owned_ = other.owned_;
        bytes_ = other.bytes_;
        size_ = other.size_;
        pos_ = other.pos_;
        adoptOwned(other.owns_);
    }
    return *this;
}

TypedUnarchiver& TypedUnarchiver::operator=(TypedUnarchiver&& other) noexcept {
    if (this != &other) {
        owned_ = std::move(other.owned_);
        bytes_ = other.bytes_;
        size_ = other.size_;
        pos_ = other.pos_;
        adoptOwned(other.owns_);
    }
    return *this;
}

// An end marker gets its own wording, which tells a record with too few values from one with a
// value of another type.
void TypedUnarchiver::failWrongType(std::uint8_t found, std::uint8_t wanted) const {
    if (found == static_cast<std::uint8_t>(ArchiveTypeCode::End))
        fail("ends at byte " + std::to_string(pos_) + " where " + codeText(wanted) + " was expected");
    fail("holds " + codeText(found) + " at byte " + std::to_string(pos_) + " where " + codeText(wanted) +
         " was expected");
}

// Reached when fewer bytes remain than the wanted value needs, which has three causes, tested in
// turn. If 'i' is asked for and only the end marker is left, 1 byte remains where 5 are needed,
// and the message says that the record ends, not that a value is cut short.
void TypedUnarchiver::failShort(std::uint8_t wanted) const {
    if (pos_ >= size_) fail("no end marker after " + std::to_string(size_) + " bytes");
    const std::uint8_t found = bytes_[pos_];
    if (found != wanted) failWrongType(found, wanted);
    fail("value " + codeText(wanted) + " at byte " + std::to_string(pos_) + " is cut short");
}

void TypedUnarchiver::fail(const std::string& what) const {
    throw ArchiveError("damaged record: " + what);
}

// One walk over the items before anything is decoded: a stream that passes
// has an end marker and only values whose bytes all lie inside the buffer, so
// the decoders below only need to check type codes.
void TypedUnarchiver::checkStructure() const {
    const std::size_t size = size_;
    std::size_t at = 0;
    while (true) {
        if (at >= size) fail("no end marker after " + std::to_string(size) + " bytes");
        const std::uint8_t code = bytes_[at];
        const std::uint8_t kind = kCodeTable[code];
        // Stops at the first end marker, so what follows it is not looked at.
        if (kind == kEndCode) return;
        if (kind == kNoCode) fail("unknown type code " + codeText(code) + " at byte " + std::to_string(at));
        std::size_t payload = kind;
        if (kind == kDataCode) {
            // at is below size here, so the subtraction cannot wrap. The four length bytes must be
            // present before they are loaded.
            if (size - at - 1 < 4) fail("data object at byte " + std::to_string(at) + " is cut short");
            const std::uint64_t length = loadUInt32(&bytes_[at + 1]);
            // Compared with what remains instead of adding to at, so a huge length cannot overflow
            // the sum. The test above guarantees that size - at is at least 5.
            if (length > size - at - 5)
                fail("data object at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                     " bytes but " + std::to_string(size - at - 5) + " remain");
            // Counts the length field and the body: a data object of 3 bytes has a payload of 7,
            // and the walk moves on by 8.
            payload = 4 + static_cast<std::size_t>(length);
        } else if (size - at - 1 < payload) {
            fail("value " + codeText(code) + " at byte " + std::to_string(at) + " is cut short");
        }
        at += 1 + payload;
    }
}

// Past the last byte (a stream read in order that has no end marker) is not
// the end: whatever reads on is refused.
bool TypedUnarchiver::atEnd() const {
    return pos_ < size_ && bytes_[pos_] == static_cast<std::uint8_t>(ArchiveTypeCode::End);
}

char TypedUnarchiver::peekType() const {
    if (pos_ >= size_) fail("no end marker after " + std::to_string(size_) + " bytes");
    return static_cast<char>(bytes_[pos_]);
}

ByteView TypedUnarchiver::decodeDataView() {
    const std::size_t at = pos_;
    // take() moves pos_ past the code and the length, so size_ - pos_ below is the room left for
    // the body. at keeps the start of the object for the message.
    const std::size_t length = static_cast<std::size_t>(take<std::uint32_t>('@'));
    // Needed for a reader checked in order, as take() has only made sure of the length field.
    if (length > size_ - pos_)
        fail("data object at byte " + std::to_string(at) + " claims " + std::to_string(length) + " bytes but " +
             std::to_string(size_ - pos_) + " remain");
    const ByteView out(bytes_ + pos_, length);
    pos_ += length;
    return out;
}

ByteBuffer TypedUnarchiver::decodeData() {
    const ByteView view = decodeDataView();
    // Copies the bytes, so the result outlives the reader and the bytes it views.
    return ByteBuffer(view.begin(), view.end());
}

std::string TypedUnarchiver::decodeString() {
    // The number and the data are read in separate statements because C++ leaves the order of
    // evaluating call arguments open, and the stream has the number first.
    const std::uint32_t encoding = decodeUInt();
    const ByteView bytes = decodeDataView();
    return textFromEncodedBytes(encoding, bytes.data(), bytes.size());
}

TaggedPartHeader TypedUnarchiver::decodeTaggedPartHeader() {
    TaggedPartHeader header;
    header.tag = decodeUInt();
    header.length = decodeUInt();
    return header;
}

ByteBuffer TypedUnarchiver::decodeTaggedPart(std::uint32_t expectedKind) {
    const ByteView part = decodeTaggedPartView(expectedKind);
    return ByteBuffer(part.begin(), part.end());
}

// The kind is compared with its part bit set, so kind 3 must be stored as 0x80000003. The length
// is stored twice, in the header and in the data object, and the two must agree. When a part is
// refused after its header was read, pos_ has already moved, so the same part cannot simply be
// asked for again.
ByteView TypedUnarchiver::decodeTaggedPartView(std::uint32_t expectedKind) {
    const std::size_t at = pos_;
    const TaggedPartHeader header = decodeTaggedPartHeader();
    const std::uint32_t expected = kTaggedPartBit | expectedKind;
    if (header.tag != expected) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "part tag 0x%08x at byte %zu where 0x%08x was expected",
                      static_cast<unsigned>(header.tag), at, static_cast<unsigned>(expected));
        fail(buf);
    }
    const ByteView part = decodeDataView();
    if (part.size() != header.length)
        fail("part at byte " + std::to_string(at) + " states " + std::to_string(header.length) +
             " bytes but holds " + std::to_string(part.size()));
    return part;
}

}  // namespace vorn
