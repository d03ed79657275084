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
#include <vector>

namespace vorn {

class LostReferences {
public:
    LostReferences() = default;
    LostReferences(const LostReferences&) = delete;
    LostReferences& operator=(const LostReferences&) = delete;
    ~LostReferences() {
        for (auto& entry : entries_) entry.input.free();
    }

    struct Entry {
        CellAddress cell;
        Input input;
    };

    // Keeps a copy of the input of the formula at that address.
    void save(CellAddress cell, const Input& input) {
        Entry entry{cell, {}};
        entry.input.init(input.myCells);
        entry.input.copyFrom(&input);
        entries_.push_back(entry);
    }
    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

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
    int rows_ = -1;
    int columns_ = -1;
};

}  // namespace vorn
