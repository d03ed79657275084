/*
 * Appends values at used_ in bytes_, whose size is room and not content, so a write first makes
 * sure of its room and then moves used_ on. A string turns into an encoding number and a data
 * object, and a ready-made part into a header and a data object. The finished stream leaves as a
 * copy, by move or as a view, and each way adds the end marker itself.
 */
#include "platform/foundation/TypedArchiver.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/ArchiveTypeCode.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>
#include <utility>

namespace vorn {

// Resizes instead of reserving, because the writers store through raw pointers into bytes_.
// Doubling keeps repeated appends cheap: with 60 of 64 bytes used and 9 asked for, the size
// becomes 128, not 69.
void TypedArchiver::grow(std::size_t bytes) {
    bytes_.resize(std::max({used_ + bytes, bytes_.size() * 2, std::size_t{64}}));
}

void TypedArchiver::reserve(std::size_t bytes) {
    if (bytes > used_) makeRoom(bytes - used_);
}

void TypedArchiver::encodeData(const ByteBuffer& bytes) { encodeData(bytes.data(), bytes.size()); }

void TypedArchiver::encodeData(const std::uint8_t* bytes, std::size_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max())
        throw ArchiveError("data object of " + std::to_string(size) + " bytes is too long for a record");
    // Eight payload bytes are allowed for although the length takes four, since put() may store
    // all eight. Asking for the body too means one growth at most.
    makeRoom(1 + sizeof(std::uint64_t) + size);
    put('@', static_cast<std::uint32_t>(size), 4);
    // An empty object may come with a null pointer, which memcpy must not be given.
    if (size) std::memcpy(bytes_.data() + used_, bytes, size);
    used_ += size;
}

void TypedArchiver::encodeString(std::string_view utf8) {
    // Most texts (every number's) are ASCII, which is valid UTF-8 and its
    // own smallest encoding: they are copied in as written and looked at
    // on the way, and only a text with other bytes is taken back and
    // written the long way.
    const std::size_t size = utf8.size();
    // A text too long for a 32-bit length goes on to encodeData, which refuses it.
    if (size <= std::numeric_limits<std::uint32_t>::max()) {
        makeRoom(5 + 5 + size);
        std::uint8_t* out = bytes_.data() + used_;
        out[0] = 'I';
        putWord(out + 1, kASCIIStringEncoding);
        out[5] = '@';
        putWord(out + 6, static_cast<std::uint32_t>(size));
        unsigned char seen = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const auto c = static_cast<unsigned char>(utf8[i]);
            out[10 + i] = c;
            seen |= c;
        }
        // used_ moves only here, so the bytes of a text that is not ASCII stay outside the stream
        // and are overwritten. The bytes C3 A9, for example, give seen = 0xEB.
        if (seen < 0x80) {
            used_ += 5 + 5 + size;
            return;
        }
    }
    // Declared outside the branch because utf8 may view it until the end.
    std::string repaired;
    if (!utf8IsValid(utf8)) {
        repaired = utf8Repaired(utf8);
        utf8 = repaired;
    }
    encodeUInt(smallestEncodingOf(utf8));
    encodeData(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
}

void TypedArchiver::encodeTaggedPart(std::uint32_t kind, const ByteBuffer& part) {
    if (part.size() > std::numeric_limits<std::uint32_t>::max())
        throw ArchiveError("record part of " + std::to_string(part.size()) + " bytes is too long");
    encodeTaggedPartHeader(kind, static_cast<std::uint32_t>(part.size()));
    encodeData(part);
}

void TypedArchiver::refuseClosing() { throw ArchiveError("a record part is closed that was never opened"); }

void TypedArchiver::refusePartOf(std::size_t length) {
    throw ArchiveError("record part of " + std::to_string(length) + " bytes is too long");
}

ByteBuffer TypedArchiver::data() const {
    ByteBuffer out;
    out.reserve(used_ + 1);
    out.assign(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(used_));
    out.push_back(static_cast<std::uint8_t>(ArchiveTypeCode::End));
    return out;
}

ByteBuffer TypedArchiver::takeData() {
    ByteBuffer out = std::move(bytes_);
    // Cuts off the spare room, so that the end marker follows the last value directly.
    out.resize(used_);
    out.push_back(static_cast<std::uint8_t>(ArchiveTypeCode::End));
    bytes_.clear();
    used_ = 0;
    return out;
}

ByteView TypedArchiver::finishInPlace() {
    makeRoom(1);
    bytes_[used_] = static_cast<std::uint8_t>(ArchiveTypeCode::End);
    const ByteView out(bytes_.data(), used_ + 1);
    // bytes_ keeps its size, so the next value encoded overwrites what the returned view shows.
    used_ = 0;
    return out;
}

}  // namespace vorn
