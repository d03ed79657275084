#include "platform/foundation/TypedArchiver.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/ArchiveTypeCode.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/foundation/Utf8.h"

#include <bit>
#include <limits>
#include <string>
#include <utility>

namespace vorn {

void TypedArchiver::put(std::uint8_t code, std::uint64_t payload, unsigned size) {
    // Records are many and small (a cell's record is three nested streams):
    // room for a typical one at once, and each value written in one step,
    // keep saving a large sheet from being mostly reallocation.
    if (bytes_.capacity() == 0) bytes_.reserve(64);
    const std::size_t at = bytes_.size();
    bytes_.resize(at + 1 + size);
    std::uint8_t* out = bytes_.data() + at;
    out[0] = code;
    for (unsigned i = 0; i < size; ++i) out[1 + i] = static_cast<std::uint8_t>(payload >> (8 * i));
}

void TypedArchiver::encodeInt(std::int32_t value) {
    put('i', static_cast<std::uint32_t>(value), 4);
}

void TypedArchiver::encodeUInt(std::uint32_t value) { put('I', value, 4); }

void TypedArchiver::encodeUShort(std::uint16_t value) { put('S', value, 2); }

void TypedArchiver::encodeChar(std::int8_t value) { put('c', static_cast<std::uint8_t>(value), 1); }

void TypedArchiver::encodeFloat(float value) { put('f', std::bit_cast<std::uint32_t>(value), 4); }

void TypedArchiver::encodeDouble(double value) { put('d', std::bit_cast<std::uint64_t>(value), 8); }

void TypedArchiver::encodeDoubleBits(std::uint64_t bits) { put('d', bits, 8); }

void TypedArchiver::encodeData(const ByteBuffer& bytes) { encodeData(bytes.data(), bytes.size()); }

void TypedArchiver::encodeData(const std::uint8_t* bytes, std::size_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw ArchiveError("data object of " + std::to_string(size) + " bytes is too long for a record");
    put('@', static_cast<std::uint32_t>(size), 4);
    if (size) bytes_.insert(bytes_.end(), bytes, bytes + size);
}

void TypedArchiver::encodeString(std::string_view utf8) {
    std::string repaired;
    if (!utf8IsValid(utf8)) {
        repaired = utf8Repaired(utf8);
        utf8 = repaired;
    }
    encodeUInt(smallestEncodingOf(utf8));
    encodeData(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
}

void TypedArchiver::encodeTaggedPartHeader(std::uint32_t kind, std::uint32_t length) {
    encodeUInt(kTaggedPartBit | kind);
    encodeUInt(length);
}

void TypedArchiver::encodeTaggedPart(std::uint32_t kind, const ByteBuffer& part) {
    if (part.size() > std::numeric_limits<std::uint32_t>::max())
        throw ArchiveError("record part of " + std::to_string(part.size()) + " bytes is too long");
    encodeTaggedPartHeader(kind, static_cast<std::uint32_t>(part.size()));
    encodeData(part);
}

namespace {

// "I" tag, "I" length, then the data object's code and length.
constexpr std::size_t kPartHeadSize = 5 + 5 + 5;

void patchUInt32(std::uint8_t* at, std::uint32_t value) {
    for (unsigned i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

TypedArchiver::PartMark TypedArchiver::openTaggedPart(std::uint32_t kind) {
    const PartMark mark = bytes_.size();
    encodeTaggedPartHeader(kind, 0);
    put('@', 0, 4);
    return mark;
}

void TypedArchiver::closeTaggedPart(PartMark mark) {
    if (mark + kPartHeadSize > bytes_.size())
        throw ArchiveError("a record part is closed that was never opened");
    bytes_.push_back(static_cast<std::uint8_t>(ArchiveTypeCode::End));
    const std::size_t length = bytes_.size() - mark - kPartHeadSize;
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw ArchiveError("record part of " + std::to_string(length) + " bytes is too long");
    std::uint8_t* head = bytes_.data() + mark;
    patchUInt32(head + 6, static_cast<std::uint32_t>(length));
    patchUInt32(head + 11, static_cast<std::uint32_t>(length));
}

ByteBuffer TypedArchiver::data() const {
    ByteBuffer out;
    out.reserve(bytes_.size() + 1);
    out = bytes_;
    out.push_back(static_cast<std::uint8_t>(ArchiveTypeCode::End));
    return out;
}

ByteBuffer TypedArchiver::takeData() {
    ByteBuffer out = std::move(bytes_);
    bytes_.clear();
    out.push_back(static_cast<std::uint8_t>(ArchiveTypeCode::End));
    return out;
}

}  // namespace vorn
