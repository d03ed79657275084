#pragma once
// Byte order of 16-bit words read from old binary data.

#include <cstdint>

namespace vorn {

// Exchanges the two bytes of value in place.
inline void swapBytes(std::uint16_t& value) {
    value = static_cast<std::uint16_t>((value >> 8) | (value << 8));
}

}  // namespace vorn
