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

// A hundred and some headers a chunk: a header moves by a few dozen
// instructions, so inserting stays cheap, and a walk down a column changes
// chunk once every so many rows.
inline constexpr std::size_t kRowChunk = 128;

using RowTable = SortedChunks<_rowHeader, RowNumberKey, kRowChunk>;
using RowPos = RowTable::Pos;

}  // namespace vorn
