#pragma once
// What a move may take from the sheet's formulas, kept for its undo: the
// input, as it was before the move, of every formula that reads the move's
// source or destination (the move rewrites or loses those references, and
// the move back may rewrite them once more; their texts would come back
// rebuilt), each by the address its cell has once the move is undone, and
// the sheet's numbers of rows and columns before the move. The command that undoes the move moves the cells back,
// puts back the cells the move destroyed, and then hands this to
// Cells::restoreLostReferences, which gives those formulas their old
// references and the sheet its old extent again. Owns the saved inputs.

#include "engine/CellAddress.h"
#include "formula/Input.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class LostReferences {
public:
    LostReferences() = default;
    LostReferences(const LostReferences&) = delete;
    LostReferences& operator=(const LostReferences&) = delete;

    // The text and the program are kept as copies of their bytes in one
    // block, not held: holding them would make every program the move
    // rewrites be copied first, and a move of whole rows rewrites most of
    // a sheet's.
    struct Entry {
        CellAddress cell;
        std::uint32_t textAt = 0, textLength = 0;
        std::uint32_t programAt = 0, programLength = 0;
        bool textStale = false;  // the text was to be rebuilt from the program
        bool hasText = false;
    };

    // Keeps a copy of the text and the program of the formula at that
    // address.
    void save(CellAddress cell, const Input& input) {
        Entry entry{cell};
        entry.textStale = input.needsRedo();
        entry.hasText = input.theString != nullptr;
        entry.textAt = static_cast<std::uint32_t>(bytes_.size());
        if (input.theString) bytes_.append(input.theString);
        entry.textLength = static_cast<std::uint32_t>(bytes_.size() - entry.textAt);
        entry.programAt = static_cast<std::uint32_t>(bytes_.size());
        if (input.rpnStack && input.formulaLen() > 0)
            bytes_.append(reinterpret_cast<const char*>(input.rpnStack), static_cast<std::size_t>(input.formulaLen()));
        entry.programLength = static_cast<std::uint32_t>(bytes_.size() - entry.programAt);
        entries_.push_back(entry);
    }
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    std::string_view textOf(const Entry& entry) const { return {bytes_.data() + entry.textAt, entry.textLength}; }
    std::string_view programOf(const Entry& entry) const {
        return {bytes_.data() + entry.programAt, entry.programLength};
    }

    // The extent before the first move journaled here; -1 until then.
    void saveExtent(int rows, int columns) {
        if (rows_ >= 0) return;
        rows_ = rows;
        columns_ = columns;
    }
    int rows() const { return rows_; }
    int columns() const { return columns_; }

private:
    std::vector<Entry> entries_;
    std::string bytes_;
    int rows_ = -1;
    int columns_ = -1;
};

}  // namespace vorn
