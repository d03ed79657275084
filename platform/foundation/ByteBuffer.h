#pragma once
// The bytes of a data object: what records are written into and read from.
// A ByteView is a look at bytes someone else keeps: nested parts of a record
// are read through views over the record, not copied out of it.

#include <cstdint>
#include <span>
#include <vector>

namespace vorn {

using ByteBuffer = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

}  // namespace vorn
