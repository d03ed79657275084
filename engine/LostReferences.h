#pragma once
// What a move took from the formulas whose references it lost: each such
// formula's input as it was before the move, by the address its cell has
// once the move is undone. The command that undoes the move moves the cells
// back, puts back the cells the move destroyed, and then hands this to
// Cells::restoreLostReferences, which gives those formulas their old
// references again. Owns the saved inputs.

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

private:
    std::vector<Entry> entries_;
};

}  // namespace vorn
