/*
 * Checks a PostScript binary object sequence once, then decodes its objects on demand from the
 * caller's bytes. parse() validates the header and walks the top-level objects, passing all but
 * the plainest to check(), which follows arrays recursively. decode() and the accessors test no
 * bounds: they rely on parse() having succeeded, on indices within the counts and on the bytes
 * staying alive and unchanged.
 */
#include "platform/dps/BinaryObjectSequence.h"

#include <bit>
#include <cstring>

namespace vorn {

namespace {

// Put together byte by byte, so neither the host's byte order nor the alignment of p matters.
std::uint16_t read16(const std::uint8_t* p, bool big) {
    return big ? static_cast<std::uint16_t>(p[0] << 8 | p[1]) : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
}

std::uint32_t read32(const std::uint8_t* p, bool big) {
    if (big) return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    return std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

bool isSequenceToken(std::uint8_t token) { return token >= 128 && token <= 131; }

} // namespace

// complete stays false both when more bytes are needed and when the first byte starts no sequence.
// The length is returned as declared, unchecked: the bytes 128, 2, 0, 20 give 20, as do 129, 2,
// 20, 0.
std::size_t BinaryObjectSequence::declaredLength(const std::uint8_t* data, std::size_t size, bool& complete) {
    complete = false;
    if (size < 1 || !isSequenceToken(data[0])) return 0;
    const bool big = data[0] == 128 || data[0] == 130;
    if (size < 2) return 0;
    if (data[1] != 0) {
        if (size < 4) return 0;
        complete = true;
        return read16(data + 2, big);
    }
    if (size < 8) return 0;
    complete = true;
    return read32(data + 4, big);
}

BinaryObjectSequence BinaryObjectSequence::parse(const std::uint8_t* data, std::size_t size) {
    BinaryObjectSequence seq;
    if (!data || size < 4) {
        seq.error_ = "sequence shorter than its header";
        return seq;
    }
    if (!isSequenceToken(data[0])) {
        seq.error_ = "not a binary object sequence";
        return seq;
    }
    seq.bigEndian_ = data[0] == 128 || data[0] == 130;
    std::size_t header = 4;
    std::size_t length = 0;
    // A non-zero second byte is itself the object count and the header has 4 bytes; zero means an
    // 8-byte header with a 16-bit count and a 32-bit length.
    if (data[1] != 0) {
        seq.count_ = data[1];
        length = read16(data + 2, seq.bigEndian_);
    } else {
        if (size < 8) {
            seq.error_ = "sequence shorter than its header";
            return seq;
        }
        header = 8;
        seq.count_ = read16(data + 2, seq.bigEndian_);
        length = read32(data + 4, seq.bigEndian_);
    }
    if (length != size) {
        seq.error_ = "declared length does not match the sequence";
        return seq;
    }
    if (seq.count_ == 0) {
        seq.error_ = "sequence without objects";
        return seq;
    }
    // Offsets inside objects count from here, not from the header.
    seq.body_ = data + header;
    seq.bodySize_ = size - header;
    // Only whole objects count: a body of 20 bytes has room for 20 / 8 = 2, so a count of 3 fails.
    if (seq.count_ > seq.bodySize_ / 8) {
        seq.error_ = "objects run past the end of the sequence";
        return seq;
    }
    seq.error_.clear();
    std::size_t visited = 0;
    const std::uint8_t* const body = seq.body_;
    const std::size_t count = seq.count_;
    std::size_t plain = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Numbers and operators by index, most of any stream, hold nothing
        // to check: the type and the length bytes tell them in one word.
        std::uint32_t head;
        std::memcpy(&head, body + i * 8, 4);
        // Byte 0 is the low byte of head, bytes 2 and 3 its high half. 0 and 0xFFFF read the same
        // in either byte order, so the sequence's own order doesn't matter here.
        if constexpr (std::endian::native == std::endian::little) {
            const std::uint32_t type = head & 0x7F, lengthField = head >> 16;
            if (type == 1 || (type == 2 && lengthField == 0) || (type == 3 && lengthField == 0xFFFF)) {
                ++plain;
                continue;
            }
        } else {
            const std::uint8_t* p = body + i * 8;
            const int type = p[0] & 0x7F;
            if (type == 1 || (type == 2 && p[2] == 0 && p[3] == 0) || (type == 3 && p[2] == 0xFF && p[3] == 0xFF)) {
                ++plain;
                continue;
            }
        }
        // Skipped objects still count towards maxVisited and are added before check() tests it.
        visited += plain;
        plain = 0;
        if (!seq.check(i * 8, 0, visited)) return seq;
    }
    visited += plain;
    if (visited > maxVisited) seq.error_ = "sequence too large to check";
    return seq;
}

// An array reached from two places is counted twice, which bounds the work when arrays share
// elements; maxDepth ends the walk when an array contains itself.
bool BinaryObjectSequence::check(std::size_t at, int depth, std::size_t& visited) {
    auto fail = [this](const char* why) {
        error_ = why;
        return false;
    };
    if (++visited > maxVisited) return fail("sequence too large to check");
    const std::uint8_t* p = body_ + at;
    const auto type = static_cast<BosType>(p[0] & 0x7F);
    const std::uint16_t length = read16(p + 2, bigEndian_);
    const std::uint32_t value = read32(p + 4, bigEndian_);
    switch (type) {
    case BosType::Null:
    case BosType::Integer:
    case BosType::Boolean:
    case BosType::Mark:
        return true;
    case BosType::Real:
        // decode() and numbers() shift 1u by this scale, which is defined only up to 31.
        if (length > 31) return fail("real with an impossible scale");
        return true;
    case BosType::Name:
        if (length == 0xFFFF) return true;
        if (length == 0) return fail("user name index without a name table");
        // Comparing with what is left after value avoids a sum that could overflow: in a body of
        // 24 bytes, offset 16 with length 8 passes and length 9 fails.
        if (value > bodySize_ || length > bodySize_ - value) return fail("name text outside the sequence");
        return true;
    case BosType::String:
        if (value > bodySize_ || length > bodySize_ - value) return fail("string outside the sequence");
        return true;
    case BosType::Array: {
        if (length == 0) return true;
        if (value > bodySize_ || std::size_t(length) * 8 > bodySize_ - value) return fail("array outside the sequence");
        // Top-level objects have depth 0, so eight non-empty arrays may be nested and a ninth
        // fails.
        if (depth + 1 > maxDepth) return fail("arrays nested too deeply");
        // Numbers, the usual elements, are checked here without a call each.
        const std::uint8_t* e = body_ + value;
        for (std::size_t i = 0; i < length; ++i, e += 8) {
            const int elementType = e[0] & 0x7F;
            // Only reals of scale 0 are handled here; integers and the rest go through check().
            if (elementType == 2 && e[2] == 0 && e[3] == 0) {
                ++visited;
                continue;
            }
            if (!check(value + i * 8, depth + 1, visited)) return false;
        }
        if (visited > maxVisited) return fail("sequence too large to check");
        return true;
    }
    }
    return fail("object of an unknown type");
}

BosValue BinaryObjectSequence::decode(std::size_t at) const {
    const std::uint8_t* p = body_ + at;
    BosValue v;
    v.type = static_cast<BosType>(p[0] & 0x7F);
    v.executable = (p[0] & 0x80) != 0;
    const std::uint16_t length = read16(p + 2, bigEndian_);
    const std::uint32_t value = read32(p + 4, bigEndian_);
    switch (v.type) {
    case BosType::Integer:
        v.integer = static_cast<std::int32_t>(value);
        break;
    case BosType::Real:
        if (length == 0) {
            v.real = std::bit_cast<float>(value);
        } else {
            // Fixed point: the signed value divided by 2 to the power length, so 384 with length 8
            // gives 384 / 256 = 1.5.
            v.real = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(value)) / double(1u << length));
        }
        break;
    case BosType::Boolean:
        v.boolean = value != 0;
        break;
    case BosType::Name:
        if (length == 0xFFFF) {
            // The mask keeps the index from turning negative, which would mark the name as a text
            // name.
            v.systemIndex = static_cast<int>(value & 0xFFFF);
        } else {
            v.text = std::string_view(reinterpret_cast<const char*>(body_ + value), length);
        }
        break;
    case BosType::String:
        v.text = std::string_view(reinterpret_cast<const char*>(body_ + value), length);
        break;
    case BosType::Array:
        v.arrayOffset = value;
        v.arrayCount = length;
        break;
    default:
        break;
    }
    return v;
}

BosValue BinaryObjectSequence::object(std::size_t index) const { return decode(index * 8); }

// array must be an Array value decoded from this sequence. Fixed-point reals keep double precision
// here, while decode() rounds them to float. On false, out has its full size but is filled only up
// to the element that is not a number.
bool BinaryObjectSequence::numbers(const BosValue& array, std::vector<double>& out) const {
    out.resize(array.arrayCount);
    const std::uint8_t* e = body_ + array.arrayOffset;
    for (std::size_t i = 0; i < array.arrayCount; ++i, e += 8) {
        const int type = e[0] & 0x7F;
        const std::uint16_t length = read16(e + 2, bigEndian_);
        const std::uint32_t value = read32(e + 4, bigEndian_);
        if (type == 2 && length == 0) {
            out[i] = std::bit_cast<float>(value);
        } else if (type == 2) {
            out[i] = static_cast<double>(static_cast<std::int32_t>(value)) / double(1u << length);
        } else if (type == 1) {
            out[i] = static_cast<std::int32_t>(value);
        } else {
            return false;
        }
    }
    return true;
}

// index must be below array.arrayCount, as nothing here tests it.
BosValue BinaryObjectSequence::element(const BosValue& array, std::size_t index) const {
    return decode(array.arrayOffset + index * 8);
}

}  // namespace vorn
