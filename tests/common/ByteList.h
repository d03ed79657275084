#pragma once
// Bytes written out as a list of numbers, for tests that spell a stream or
// a record byte by byte: bytes({0x69, 0, 0, 0, 7}).

#include "platform/foundation/ByteBuffer.h"

#include <cstdint>
#include <initializer_list>

namespace vorn {

inline ByteBuffer bytes(std::initializer_list<int> list) {
    ByteBuffer out;
    for (int b : list) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

}  // namespace vorn
