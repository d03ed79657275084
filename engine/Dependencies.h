#pragma once
// Who reads what: for every formula cell of the stores it was built for, the
// cells and ranges its program reads (on its own sheet or, through sheet
// links, on another sheet of its workbook), kept the other way round as
// listeners: one list per read cell, and one per distinct range (an area),
// so that many formulas over one range cost one area. Formulas whose result
// can change without anything they read changing are volatile and counted
// as depending on every change.
//
// Records are keyed by store and address, never by cell pointer: cells move
// inside their row arrays. They describe programs only; whether the values
// are current is a separate matter, kept as each store's change stamp at the
// time its values were last brought up to date. A store that changed since
// then in a way the records did not follow makes the next recalculation a
// full one, after which the records are built again when next needed.
//
// Process-wide, like the interpreter's nesting state: everything runs on the
// one thread of the event loop.

#include "engine/CellAddress.h"
#include "engine/DependenciesList.h"
#include "engine/DependenciesMap.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorn {

class ACell;
class Cells;

class Dependencies {
public:
    struct Node {
        Cells* store = nullptr;
        std::uint64_t at = 0;  // address bits, absolute marks dropped
        bool operator==(const Node&) const = default;
    };
    // Mixed through, so that the low bits alone spread neighbouring cells.
    struct NodeHash {
        std::size_t operator()(const Node& n) const {
            std::uint64_t h = reinterpret_cast<std::uintptr_t>(n.store) * 0x9E3779B97F4A7C15ull ^ n.at;
            h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
            h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
            return static_cast<std::size_t>(h ^ (h >> 33));
        }
    };

    using NodeList = DependenciesList<Node, Node{nullptr, 0}>;

    static Dependencies& shared();

    // Whether every store's values are current: each has been brought up
    // to date and has not changed since.
    bool isCurrent(const std::vector<Cells*>& stores) const;
    void markCurrent(const std::vector<Cells*>& stores);
    void markNotCurrent(const std::vector<Cells*>& stores);
    // Everything forgotten: records and currency (a sheet list changed, a
    // store goes).
    void invalidateAll();
    void forgetStore(Cells* store);

    // Builds the records of the stores that have none yet; the records of
    // stores named in the list that had some are built again.
    void ensureRecords(const std::vector<Cells*>& stores);
    bool hasRecordsFor(const Cells* store) const { return built_.count(store) != 0; }
    void dropRecords();
    // The cell's records replaced by what its program reads now (none when
    // it holds no formula).
    void record(Cells* store, CellAddress at);
    // Marks the formula volatile when its value is a reference: readers of
    // such a value read through to cells nothing records.
    void noteValue(Cells* store, const ACell& cell);

    // The formulas that depend on the changed cell, directly or through
    // others, and every volatile formula with its dependants, in an order
    // where each comes after what it reads; or that they read each other in
    // a cycle, or that more than limit cells were met on the way.
    enum Ordering { kOrdered, kCycle, kTooMany };
    Ordering dependantsInOrder(Cells* store, CellAddress changed, std::size_t limit, std::vector<Node>& order);

    // For tests: how many areas and cell lists are recorded, and whether a
    // node of that store is named anywhere.
    std::size_t areaCount() const { return areaIndex_.size(); }
    std::size_t formulaCount() const;
    bool mentions(const Cells* store) const;

private:
    struct AreaKey {
        Cells* store = nullptr;
        std::uint32_t r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        bool operator==(const AreaKey&) const = default;
    };
    struct AreaKeyHash {
        std::size_t operator()(const AreaKey& k) const {
            std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.store);
            for (std::uint32_t v : {k.r1, k.c1, k.r2, k.c2}) h = (h ^ (h >> 33) ^ v) * 0xFF51AFD7ED558CCDull;
            return static_cast<std::size_t>(h ^ (h >> 33));
        }
    };
    struct Area {
        AreaKey key;
        NodeList listeners;
    };
    struct Reads {
        NodeList cells;
        DependenciesList<std::uint32_t, ~std::uint32_t{0}> areas;
        bool isVolatile = false;
    };
    // Areas of one store, found by column: an area over few columns is
    // listed under each of them, a wider one in the wide list.
    struct StoreAreas {
        std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> byColumn;
        std::vector<std::uint32_t> wide;
    };

    void addReads(Cells* store, ACell& cell);
    // What the cell's program reads, into reads; each cell read is also
    // passed to listen, to be listed as read by self.
    template <class Listen>
    void readsOf(Cells* store, const ACell& cell, const Node& self, Reads& reads, Listen listen);
    void dropReads(const Node& formula);
    std::uint32_t areaFor(const AreaKey& key);
    void releaseArea(std::uint32_t id, const Node& listener);
    template <class Visit>
    void forEachListener(const Node& node, Visit visit);

    std::unordered_map<const Cells*, std::uint64_t> current_;
    std::unordered_set<const Cells*> built_;
    DependenciesMap<Node, Reads, NodeHash> formulas_;
    DependenciesMap<Node, NodeList, NodeHash> cellListeners_;
    std::vector<Area> areas_;
    std::vector<std::uint32_t> freeAreas_;
    DependenciesMap<AreaKey, std::uint32_t, AreaKeyHash> areaIndex_;
    std::unordered_map<const Cells*, StoreAreas> storeAreas_;
    // A set: the value is not read.
    DependenciesMap<Node, bool, NodeHash> volatile_;
};

}  // namespace vorn
