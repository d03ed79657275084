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
    makeRoom(1 + sizeof(std::uint64_t) + size);
    put('@', static_cast<std::uint32_t>(size), 4);
    if (size) std::memcpy(bytes_.data() + used_, bytes, size);
    used_ += size;
}

namespace {

bool isAscii(std::string_view text) {
    unsigned char seen = 0;
    for (const char c : text) seen |= static_cast<unsigned char>(c);
    return seen < 0x80;
}

}  // namespace

void TypedArchiver::encodeString(std::string_view utf8) {
    // Most texts (every number's) are ASCII, which is valid UTF-8 and its
    // own smallest encoding: one look at the bytes settles both.
    if (isAscii(utf8)) {
        encodeUInt(kASCIIStringEncoding);
        encodeData(reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
        return;
    }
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
    used_ = 0;
    return out;
}

}  // namespace vorn
