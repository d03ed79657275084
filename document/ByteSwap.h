#pragma once
// Reverses the bytes of a value in place. Record bodies never need this (the
// typed stream has one byte order everywhere); it serves data of the old
// pasteboard types that carry raw host-order words, such as a colour word
// whose writer's byte order (fileEndian) differs from ours (myEndian).

#include <bit>
#include <cstdint>

namespace vorn {

inline void swapInt(int& value) {
    auto bits = std::bit_cast<std::uint32_t>(value);
    bits = (bits >> 24) | ((bits >> 8) & 0x0000FF00u) | ((bits << 8) & 0x00FF0000u) | (bits << 24);
    value = std::bit_cast<int>(bits);
}

inline void swapShort(short& value) {
    const auto bits = std::bit_cast<std::uint16_t>(value);
    value = std::bit_cast<short>(static_cast<std::uint16_t>((bits >> 8) | (bits << 8)));
}

inline void swapFloat(float& value) {
    auto bits = std::bit_cast<int>(value);
    swapInt(bits);
    value = std::bit_cast<float>(bits);
}

inline void swapDouble(double& value) {
    auto bits = std::bit_cast<std::uint64_t>(value);
    std::uint64_t out = 0;
    for (int i = 0; i < 8; ++i) {
        out = (out << 8) | (bits & 0xFFu);
        bits >>= 8;
    }
    value = std::bit_cast<double>(out);
}

}  // namespace vorn
