#pragma once
// The bytes of a data object: what records are written into and read from.

#include <cstdint>
#include <vector>

using ByteBuffer = std::vector<std::uint8_t>;
