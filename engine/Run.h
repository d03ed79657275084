#pragma once
// One row or column that differs from the sheet's default: a size of its
// own, hidden, or a page break before it.

#include <cstdint>

namespace vorn {

inline constexpr std::uint32_t kRunPageBreak = 0x80000000u;
inline constexpr std::uint32_t kRunHidden = 0x40000000u;

struct Run {
    std::int64_t start = -1;  // position in points, kept up to date by the table
    int size = -1;            // -1: the default size
    int number = -1;          // row or column number
    std::uint32_t flags = 0;  // kRunPageBreak, kRunHidden; the other bits are reserved

    bool isHidden() const { return (flags & kRunHidden) != 0; }
    bool isBroken() const { return (flags & kRunPageBreak) != 0; }
    // Neither hidden nor broken: a run with such flags and the default size
    // carries nothing and is dropped.
    bool hasNoFlags() const { return (flags & (kRunHidden | kRunPageBreak)) == 0; }
};

}  // namespace vorn
