#pragma once
// The row headers of a store, sorted by row number, in chunks (SortedChunks):
// a row created above others moves only the headers of its own chunk.

#include "engine/RowHeader.h"
#include "engine/SortedChunks.h"

#include <cstdint>

namespace vorn {

struct RowNumberKey {
    std::uint64_t operator()(const _rowHeader& header) const { return static_cast<std::uint32_t>(header.row); }
};

// A few hundred headers a chunk: inserting shifts at most that many, and a
// walk down a column changes chunk rarely.
inline constexpr std::size_t kRowChunk = 256;

using RowTable = SortedChunks<_rowHeader, RowNumberKey, kRowChunk>;
using RowPos = RowTable::Pos;

}  // namespace vorn
