#pragma once
// A span of text found by a reader: where it begins and how long it is, both
// in the code units of the text that was read (bytes of UTF-8 text).

#include <cstddef>
#include <limits>

namespace vorn {

inline constexpr std::size_t kTextNotFound = std::numeric_limits<std::size_t>::max();

struct TextRange {
    std::size_t location = kTextNotFound;
    std::size_t length = 0;

    constexpr bool found() const { return location != kTextNotFound; }
    friend constexpr bool operator==(TextRange, TextRange) = default;
};

}  // namespace vorn
