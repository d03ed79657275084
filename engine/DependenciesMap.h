#pragma once
// The hash map the dependency records are kept in. Records of a million
// formulas are built at once, so a map that allocates per entry spends most
// of that build in the allocator: here the entries sit side by side in one
// vector (in the order they came, but for removals, which move the last
// entry into the gap), found through an open-addressed table of positions
// with linear probing. Each slot keeps 32 bits of the key's hash, so a probe
// rarely reads an entry that is not the one asked for, and growing the table
// needs no key hashed again.
//
// Removal moves an entry, so no pointer into the map outlives a change of it.
//
// Built in bulk, entries are appended first and indexed after, in the order
// of their slots, and keys to add are sorted by the slot they start from
// (sortBySlot): the table is then filled from one end to the other instead
// of at random, sparing a cache miss per entry.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vorn {

template <class Key, class Value, class Hash>
class DependenciesMap {
public:
    struct Entry {
        Key key;
        Value value;
    };

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // The memory goes too: the records of a big workbook are large.
    void clear() {
        std::vector<Entry>().swap(entries_);
        std::vector<Slot>().swap(slots_);
    }
    void reserve(std::size_t count) {
        entries_.reserve(count);
        if (roomFor(count) > slots_.size()) rehash(roomFor(count));
    }

    Value* find(const Key& key) {
        const std::size_t slot = slotOf(key);
        return slot == kNone ? nullptr : &entries_[slots_[slot].index].value;
    }
    const Value* find(const Key& key) const { return const_cast<DependenciesMap*>(this)->find(key); }
    bool contains(const Key& key) const { return find(key) != nullptr; }

    // The value of the key, default-made when the key is new.
    Value& operator[](const Key& key) { return withTag(key, tagOf(key)); }
    // The same, given the key's slotTag.
    Value& withTag(const Key& key, std::uint32_t tag) {
        if (entries_.size() + 1 > slots_.size() / 4 * 3) rehash(roomFor(entries_.size() + 1));
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.index == kEmpty) {
                slot = {static_cast<std::uint32_t>(entries_.size()), tag};
                entries_.push_back(Entry{key, Value{}});
                return entries_.back().value;
            }
            if (slot.tag == tag && entries_[slot.index].key == key) return entries_[slot.index].value;
        }
    }

    // An entry added without a slot: nothing is found through the map, nor
    // may it change otherwise, until index() has run. Keys must differ from
    // every other key of the map.
    Value& appendUnindexed(const Key& key) {
        entries_.push_back(Entry{key, Value{}});
        return entries_.back().value;
    }
    // The table built anew for every entry.
    void index() {
        std::vector<Slot> order(entries_.size());
        for (std::size_t i = 0; i < entries_.size(); ++i)
            order[i] = {static_cast<std::uint32_t>(i), tagOf(entries_[i].key)};
        std::vector<Slot>().swap(slots_);
        rehash(roomFor(entries_.size()));
        sortBySlot(order, [](const Slot& slot) { return slot.tag; });
        place(order);
    }
    // The key's hash as the table keeps it, which tells where its probe
    // starts, for sortBySlot and withTag. Sorted for a table of one size, the
    // keys are best added after reserve, so that it does not grow on the way.
    std::uint32_t slotTag(const Key& key) const { return tagOf(key); }
    // Sorts items (stably) by the slot their tag starts from, or nearly so
    // in a table of more than 4,194,304 slots.
    template <class Item, class TagOf>
    void sortBySlot(std::vector<Item>& items, TagOf tagOf) const {
        constexpr unsigned kDigitBits = 11, kDigits = 1u << kDigitBits;
        unsigned bits = 0;
        while ((std::size_t{1} << bits) < slots_.size()) ++bits;
        const unsigned drop = bits > 2 * kDigitBits ? bits - 2 * kDigitBits : 0;
        const std::uint32_t mask = static_cast<std::uint32_t>(slots_.size() - 1);
        std::vector<Item> scratch(items.size());
        for (unsigned shift = 0; shift < 2 * kDigitBits && shift + drop < bits; shift += kDigitBits) {
            const auto digit = [&](const Item& item) {
                return (((tagOf(item) & mask) >> drop) >> shift) & (kDigits - 1);
            };
            std::vector<std::size_t> start(kDigits + 1, 0);
            for (const Item& item : items) ++start[digit(item) + 1];
            for (unsigned d = 0; d < kDigits; ++d) start[d + 1] += start[d];
            for (Item& item : items) scratch[start[digit(item)]++] = std::move(item);
            items.swap(scratch);
        }
    }

    bool erase(const Key& key) {
        std::size_t hole = slotOf(key);
        if (hole == kNone) return false;
        const std::uint32_t index = slots_[hole].index;
        // Later slots of the same probe run move back into the hole, so no
        // run is broken and no marker is left behind.
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t j = (hole + 1) & mask; slots_[j].index != kEmpty; j = (j + 1) & mask) {
            const std::size_t home = slots_[j].tag & mask;
            if (((j - home) & mask) >= ((j - hole) & mask)) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        slots_[hole].index = kEmpty;
        const std::uint32_t last = static_cast<std::uint32_t>(entries_.size() - 1);
        if (index != last) {
            const std::uint32_t tag = tagOf(entries_[last].key);
            std::size_t i = tag & mask;
            while (slots_[i].index != last) i = (i + 1) & mask;
            slots_[i].index = index;
            entries_[index] = std::move(entries_[last]);
        }
        entries_.pop_back();
        return true;
    }

    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    struct Slot {
        std::uint32_t index = kEmpty;
        std::uint32_t tag = 0;
    };

    static std::uint32_t tagOf(const Key& key) {
        const std::uint64_t h = Hash()(key);
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    // Slots for count entries, at most three quarters full; a power of two.
    static std::size_t roomFor(std::size_t count) {
        std::size_t room = 16;
        while (room / 4 * 3 < count) room *= 2;
        return room;
    }
    void rehash(std::size_t room) {
        std::vector<Slot> grown(room);
        const std::size_t mask = room - 1;
        for (const Slot& slot : slots_) {
            if (slot.index == kEmpty) continue;
            std::size_t i = slot.tag & mask;
            while (grown[i].index != kEmpty) i = (i + 1) & mask;
            grown[i] = slot;
        }
        slots_.swap(grown);
    }
    void place(const std::vector<Slot>& order) {
        const std::size_t mask = slots_.size() - 1;
        for (const Slot& slot : order) {
            std::size_t i = slot.tag & mask;
            while (slots_[i].index != kEmpty) i = (i + 1) & mask;
            slots_[i] = slot;
        }
    }
    std::size_t slotOf(const Key& key) const {
        if (slots_.empty()) return kNone;
        const std::uint32_t tag = tagOf(key);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = tag & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.index == kEmpty) return kNone;
            if (slot.tag == tag && entries_[slot.index].key == key) return i;
        }
    }

    std::vector<Entry> entries_;
    std::vector<Slot> slots_;
};

}  // namespace vorn
