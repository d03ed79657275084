#include "platform/foundation/TypedUnarchiver.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/ArchiveTypeCode.h"
#include "platform/foundation/StringEncoding.h"

#include <bit>
#include <cstdio>
#include <utility>

namespace {

std::string codeText(std::uint8_t code) {
    char buf[16];
    if (code >= 0x21 && code < 0x7f)
        std::snprintf(buf, sizeof buf, "'%c'", static_cast<char>(code));
    else
        std::snprintf(buf, sizeof buf, "0x%02x", static_cast<unsigned>(code));
    return buf;
}

std::uint64_t readLittleEndian(const std::uint8_t* p, unsigned size) {
    std::uint64_t value = 0;
    for (unsigned i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return value;
}

}  // namespace

TypedUnarchiver::TypedUnarchiver(ByteBuffer bytes) : bytes_(std::move(bytes)) { checkStructure(); }

TypedUnarchiver::TypedUnarchiver(const std::uint8_t* bytes, std::size_t size)
    : bytes_(bytes, bytes + size) {
    checkStructure();
}

void TypedUnarchiver::fail(const std::string& what) const {
    throw ArchiveError("damaged record: " + what);
}

// One walk over the items before anything is decoded: a stream that passes
// has an end marker and only values whose bytes all lie inside the buffer, so
// the decoders below only need to check type codes.
void TypedUnarchiver::checkStructure() const {
    const std::size_t size = bytes_.size();
    std::size_t at = 0;
    while (true) {
        if (at >= size) fail("no end marker after " + std::to_string(size) + " bytes");
        const std::uint8_t code = bytes_[at];
        if (code == static_cast<std::uint8_t>(ArchiveTypeCode::End)) return;
        if (!isArchiveTypeCode(code)) fail("unknown type code " + codeText(code) + " at byte " + std::to_string(at));
        std::size_t payload = archivePayloadSize(code);
        if (code == static_cast<std::uint8_t>(ArchiveTypeCode::Data)) {
            if (size - at - 1 < 4) fail("data object at byte " + std::to_string(at) + " is cut short");
            const std::uint64_t length = readLittleEndian(&bytes_[at + 1], 4);
            if (length > size - at - 5)
                fail("data object at byte " + std::to_string(at) + " claims " + std::to_string(length) +
                     " bytes but " + std::to_string(size - at - 5) + " remain");
            payload = 4 + static_cast<std::size_t>(length);
        } else if (size - at - 1 < payload) {
            fail("value " + codeText(code) + " at byte " + std::to_string(at) + " is cut short");
        }
        at += 1 + payload;
    }
}

bool TypedUnarchiver::atEnd() const {
    return bytes_[pos_] == static_cast<std::uint8_t>(ArchiveTypeCode::End);
}

char TypedUnarchiver::peekType() const { return static_cast<char>(bytes_[pos_]); }

// The structure check guarantees that the item at pos_ is whole and that an
// end marker follows the last item, so pos_ always indexes a byte.
std::uint64_t TypedUnarchiver::take(char code) {
    const std::uint8_t found = bytes_[pos_];
    const std::uint8_t wanted = static_cast<std::uint8_t>(code);
    if (found != wanted) {
        if (found == static_cast<std::uint8_t>(ArchiveTypeCode::End))
            fail("ends at byte " + std::to_string(pos_) + " where " + codeText(wanted) + " was expected");
        fail("holds " + codeText(found) + " at byte " + std::to_string(pos_) + " where " + codeText(wanted) +
             " was expected");
    }
    const unsigned size = code == '@' ? 4u : archivePayloadSize(wanted);
    const std::uint64_t value = readLittleEndian(&bytes_[pos_ + 1], size);
    pos_ += 1 + size;
    return value;
}

std::int32_t TypedUnarchiver::decodeInt() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(take('i'))); }

std::uint32_t TypedUnarchiver::decodeUInt() { return static_cast<std::uint32_t>(take('I')); }

std::uint16_t TypedUnarchiver::decodeUShort() { return static_cast<std::uint16_t>(take('S')); }

std::int8_t TypedUnarchiver::decodeChar() { return static_cast<std::int8_t>(static_cast<std::uint8_t>(take('c'))); }

float TypedUnarchiver::decodeFloat() { return std::bit_cast<float>(static_cast<std::uint32_t>(take('f'))); }

double TypedUnarchiver::decodeDouble() { return std::bit_cast<double>(take('d')); }

std::uint64_t TypedUnarchiver::decodeDoubleBits() { return take('d'); }

ByteBuffer TypedUnarchiver::decodeData() {
    const std::size_t length = static_cast<std::size_t>(take('@'));
    const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(pos_);
    ByteBuffer out(first, first + static_cast<std::ptrdiff_t>(length));
    pos_ += length;
    return out;
}

std::string TypedUnarchiver::decodeString() {
    const std::uint32_t encoding = decodeUInt();
    const ByteBuffer bytes = decodeData();
    return textFromEncodedBytes(encoding, bytes.data(), bytes.size());
}

TaggedPartHeader TypedUnarchiver::decodeTaggedPartHeader() {
    TaggedPartHeader header;
    header.tag = decodeUInt();
    header.length = decodeUInt();
    return header;
}

ByteBuffer TypedUnarchiver::decodeTaggedPart(std::uint32_t expectedKind) {
    const std::size_t at = pos_;
    const TaggedPartHeader header = decodeTaggedPartHeader();
    const std::uint32_t expected = kTaggedPartBit | expectedKind;
    if (header.tag != expected) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "part tag 0x%08x at byte %zu where 0x%08x was expected",
                      static_cast<unsigned>(header.tag), at, static_cast<unsigned>(expected));
        fail(buf);
    }
    ByteBuffer part = decodeData();
    if (part.size() != header.length)
        fail("part at byte " + std::to_string(at) + " states " + std::to_string(header.length) +
             " bytes but holds " + std::to_string(part.size()));
    return part;
}
