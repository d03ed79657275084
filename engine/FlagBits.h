#pragma once
// A field of a stored 32-bit flag word, by its first bit and width. Flag words
// are kept as plain integers and taken apart with shifts and masks, so the
// bits on file are exactly those of the layout whatever the compiler.

#include <cstdint>

namespace vorn {

template <unsigned Shift, unsigned Width>
struct FlagBits {
    static_assert(Width > 0 && Width < 32 && Shift + Width <= 32);
    static constexpr std::uint32_t kMask = ((std::uint32_t{1} << Width) - 1u) << Shift;

    static constexpr unsigned get(std::uint32_t word) { return (word & kMask) >> Shift; }
    // Only the low Width bits of value are stored; the rest of the word stays.
    static constexpr void set(std::uint32_t& word, unsigned value) {
        word = (word & ~kMask) | ((static_cast<std::uint32_t>(value) << Shift) & kMask);
    }
};

}  // namespace vorn
