#pragma once
// Reading the objects of a little-endian binary object sequence straight
// from their eight bytes, without decoding them into values: what the
// interpreter and its short cuts look at for nearly every object of a
// drawing stream. Each object is its type byte, a tag byte, a 16-bit length
// and a 32-bit value (see BinaryObjectSequence).

#include "platform/dps/BinaryObjectSequence.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vorn {

// An object's eight bytes as one little-endian word.
inline std::uint64_t wordAt(const std::uint8_t* p) {
    std::uint64_t w = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&w, p, sizeof(w));
    } else {
        for (int k = 7; k >= 0; --k) w = w << 8 | p[k];
    }
    return w;
}

// The system name index of an executable system name at p; -1 for any
// other object.
inline int systemIndexAt(const std::uint8_t* p) {
    if (p[0] != 0x83 || p[2] != 0xFF || p[3] != 0xFF) return -1;
    return int(p[4]) | int(p[5]) << 8;
}

// Whether the object at p is the executable system name of index: type,
// the two bytes of a system name and its index; the length byte is free.
inline bool isSystemOperator(const std::uint8_t* p, int index) {
    return (wordAt(p) & 0x0000ffffffff00ffull) == (0xffff0083ull | std::uint64_t(index) << 32);
}

// A real or an integer.
inline bool isNumberObject(const std::uint8_t* p) { return (p[0] == 2 && p[2] == 0 && p[3] == 0) || p[0] == 1; }

// The number of an object isNumberObject accepts.
inline double numberOf(const std::uint8_t* p) {
    const std::uint32_t value =
        std::uint32_t(p[4]) | std::uint32_t(p[5]) << 8 | std::uint32_t(p[6]) << 16 | std::uint32_t(p[7]) << 24;
    if (p[0] == 2) return std::bit_cast<float>(value);
    return static_cast<std::int32_t>(value);
}

// A finite number, as isNumberObject and numberOf read it.
inline bool finiteNumberAt(const std::uint8_t* p, double& v) {
    const std::uint64_t w = wordAt(p);
    const auto value = static_cast<std::uint32_t>(w >> 32);
    if ((w & 0xffff00ffu) == 2) {
        if ((value & 0x7f800000u) == 0x7f800000u) return false;
        v = std::bit_cast<float>(value);
        return true;
    }
    if ((w & 0xffu) != 1) return false;
    v = static_cast<std::int32_t>(value);
    return true;
}

// The literal array at index of whole rectangles of numbers, into out;
// false, out unspecified, for anything else, left to fail as it would
// from the operand stack.
inline bool rectangleArrayAt(const BinaryObjectSequence& sequence, std::size_t index, std::vector<double>& out) {
    if (sequence.rawObject(index)[0] != 9) return false;
    const BosValue array = sequence.object(index);
    return array.arrayCount % 4 == 0 && sequence.numbers(array, out);
}

}  // namespace vorn
