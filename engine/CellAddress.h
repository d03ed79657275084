#pragma once
// A cell address: two 32-bit words packed in one 64-bit value. The low word
// holds the row, the high word the column; in each word bits 0-29 are the
// coordinate and bit 30 marks it absolute ("$" in reference text).
//
// Records and pasteboards store the address as the double with the same 64
// bits, so the value converts to and from that double bit for bit; inside the
// program it is compared as an integer, never as a floating-point number (a
// column word of 0x3FF00000 or more would make the double a NaN).

#include <bit>
#include <compare>
#include <cstdint>

namespace vorn {

inline constexpr int maxCoord = 0x3fffffff;
inline constexpr std::uint32_t kCoordMask = 0x3fffffff;
inline constexpr std::uint32_t kAbsoluteBit = 0x40000000;

struct CellAddress {
    std::uint64_t bits = 0;

    // The bit pattern of the double -1.0: no cell. A valid address never has
    // it, because bit 31 of a valid column word is 0.
    static constexpr std::uint64_t kNoCellBits = 0xBFF0000000000000ULL;

    static constexpr CellAddress none() { return CellAddress{kNoCellBits}; }
    constexpr bool isNone() const { return bits == kNoCellBits; }

    static constexpr CellAddress fromDouble(double d) { return CellAddress{std::bit_cast<std::uint64_t>(d)}; }
    constexpr double toDouble() const { return std::bit_cast<double>(bits); }

    constexpr std::uint32_t rowWord() const { return static_cast<std::uint32_t>(bits); }
    constexpr std::uint32_t colWord() const { return static_cast<std::uint32_t>(bits >> 32); }

    friend constexpr bool operator==(CellAddress, CellAddress) = default;
    friend constexpr auto operator<=>(CellAddress a, CellAddress b) { return a.bits <=> b.bits; }
};

// Builds an address from a row word and a column word, absolute bits included.
constexpr CellAddress makeAddress(std::uint32_t rowWord, std::uint32_t colWord) {
    return CellAddress{(static_cast<std::uint64_t>(colWord) << 32) | rowWord};
}
constexpr std::uint32_t rowOfAddress(CellAddress a) { return a.rowWord() & kCoordMask; }
constexpr std::uint32_t colOfAddress(CellAddress a) { return a.colWord() & kCoordMask; }
constexpr std::uint32_t rowIsAbsolute(CellAddress a) { return a.rowWord() & kAbsoluteBit; }
constexpr std::uint32_t colIsAbsolute(CellAddress a) { return a.colWord() & kAbsoluteBit; }
// The same cell with its absolute marks dropped.
constexpr CellAddress plainAddress(CellAddress a) { return makeAddress(rowOfAddress(a), colOfAddress(a)); }

}  // namespace vorn
