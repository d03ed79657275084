#pragma once
// A store's unique-format table: every cell names its format by position
// here, entry 0 being the sheet's default format. addFormat hands out the
// position of an equal entry (equal in all eight words, reserved bits
// included) and appends a format not seen before, so cells with equal
// formats share one entry. A cell that wants another format interns a
// changed copy, so no other cell's format changes behind its back; only a
// command over the whole sheet changes the entries themselves, since it
// means to change every cell.
//
// The lookup is a hash of the entries' words, so a sheet with very many
// distinct formats costs no more per lookup than one with few; the position
// handed out is still the first equal entry, as a search from entry 0 finds.
// The capacity grows by 64 entries as it is recorded in files.

#include "engine/Format.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace vorn {

class FormatTable {
public:
    static constexpr int kGrowth = 64;

    // One entry, the default format; capacity 64.
    void init();
    // No entries at all; capacity 64.
    void free();
    // Drops every entry (a stored table is then read back entry by entry
    // with addUniqueFormat).
    void removeAll();

    int addFormat(const Format& format);
    // Appends without looking for an equal entry.
    int addUniqueFormat(const Format& format);

    int count() const { return static_cast<int>(formats_.size()); }
    int capacity() const { return capacity_; }
    bool isIndex(int index) const { return index >= 0 && index < count(); }
    // Entry index; a position outside the table gives entry 0, and an empty
    // table the plain default format.
    const Format& at(int index) const;

    // change(index, entry) on every entry in place. Entries that become
    // equal stay apart; addFormat then hands out the first of them.
    template <class Change>
    void changeInPlace(Change change) {
        for (std::size_t i = 0; i < formats_.size(); ++i) change(static_cast<int>(i), formats_[i]);
        reindex();
    }

private:
    void reindex();
    struct Hash {
        std::size_t operator()(const Format& format) const;
    };

    void append(const Format& format);

    std::vector<Format> formats_;
    int capacity_ = kGrowth;
    std::unordered_map<Format, int, Hash> firstEqual_;
};

}  // namespace vorn
