/*
 * Records which cells and areas each formula reads, and in reverse which formulas listen to each
 * cell and area, so that a change can be turned into an ordered list of formulas. ensureRecords
 * builds whole stores and record refreshes one cell; both go through readsOf. dependantsInOrder
 * walks the reverse side. The two sides must agree, because dropReads finds the listeners to
 * remove through the formula's own entry. The stamps in current_ are separate from the records and
 * are compared with each store's changeStamp.
 */
#include "engine/Dependencies.h"

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/Sheet.h"
#include "formula/ProgramReads.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace vorn {

namespace {

// An area over more columns than this is kept in its store's wide list.
constexpr std::uint32_t kMaxListedColumns = 64;

std::uint64_t bareBits(CellAddress a) { return plainAddress(a).bits; }

// Fills the gap with the last id, so the order of a list is not kept.
void removeId(std::vector<std::uint32_t>& list, std::uint32_t id) {
    const auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

// The store a sheet link names, when it is a sheet of the workbook of from;
// null otherwise (the reference is then not one the records can follow).
Cells* linkedStoreOf(Cells* from, std::string_view sheetName) {
    CellsInterface* bridge = from->bridge();
    if (!bridge) return nullptr;
    Sheet* sheet = bridge->sheetWithName(std::string(sheetName));
    if (!sheet) return nullptr;
    Cells* store = &sheet->cells;
    if (store == from) return store;
    // A sheet's store counts only when the bridge also yields that same store for the sheet's key;
    // the starting store itself needs no such check.
    return bridge->getCellsForKey(sheet->sheetKey) == store ? store : nullptr;
}

// A formula whose value is itself an address or a range is treated as volatile by readsOf and
// noteValue.
bool holdsReference(const ACell& cell) {
    return cell.getValueType() == kValueAddress || cell.getValueType() == kValueRange;
}

}  // namespace

// Never destroyed: stores freed while the program ends still ask it.
Dependencies& Dependencies::shared() {
    static Dependencies* instance = new Dependencies;
    return *instance;
}

// A store that was never marked, or whose changeStamp differs from the marked one, makes the whole
// list not current. An empty list is current.
bool Dependencies::isCurrent(const std::vector<Cells*>& stores) const {
    for (const Cells* store : stores) {
        const auto it = current_.find(store);
        if (it == current_.end() || it->second != store->changeStamp()) return false;
    }
    return true;
}

void Dependencies::markCurrent(const std::vector<Cells*>& stores) {
    for (const Cells* store : stores) current_[store] = store->changeStamp();
}

void Dependencies::markNotCurrent(const std::vector<Cells*>& stores) {
    for (const Cells* store : stores) current_.erase(store);
}

void Dependencies::invalidateAll() {
    current_.clear();
    dropRecords();
}

void Dependencies::forgetStore(Cells* store) {
    // A store nothing knows of (a scratch store, a sheet read and let go)
    // costs the others nothing. Otherwise records of other stores may name
    // this one through their links; they go too, and are built again when
    // next needed.
    if (!current_.count(store) && !mentions(store)) return;
    invalidateAll();
}

// These go together: area ids are positions in areas_ and are also held by the formulas' reads,
// the index, the free list and the per-store lists, so clearing only some would leave ids pointing
// at nothing.
void Dependencies::dropRecords() {
    built_.clear();
    formulas_.clear();
    cellListeners_.clear();
    areas_.clear();
    freeAreas_.clear();
    areaIndex_.clear();
    storeAreas_.clear();
    volatile_.clear();
}

std::size_t Dependencies::formulaCount() const { return formulas_.size(); }

// Tries the two direct lookups first, then scans every record, because a store may appear merely
// as the target of another store's link.
bool Dependencies::mentions(const Cells* store) const {
    if (built_.count(store) || storeAreas_.count(store)) return true;
    for (const auto& [node, reads] : formulas_) {
        if (node.store == store) return true;
        bool named = false;
        reads.cells.forEach([&](const Node& n) { named = named || n.store == store; });
        if (named) return true;
    }
    for (const auto& [node, listeners] : cellListeners_) {
        if (node.store == store) return true;
        bool named = false;
        listeners.forEach([&](const Node& n) { named = named || n.store == store; });
        if (named) return true;
    }
    for (const auto& entry : volatile_)
        if (entry.key.store == store) return true;
    return false;
}

void Dependencies::ensureRecords(const std::vector<Cells*>& stores) {
    bool missing = false;
    for (const Cells* store : stores) missing = missing || !built_.count(store);
    if (!missing) return;
    // Links may join any two of these stores, so they are built together.
    for (Cells* store : stores) {
        // Nodes are copied out first because dropReads erases from formulas_, which must not
        // happen while it is being iterated, and because it takes its node by reference.
        std::vector<Node> gone;
        for (const auto& [node, reads] : formulas_)
            if (node.store == store) gone.push_back(node);
        for (const Node& node : gone) dropReads(node);
    }
    std::size_t formulas = 0;
    for (const Cells* store : stores) formulas += static_cast<std::size_t>(store->formulaList().count());
    // The formulas' own records are appended and indexed at once; the cells
    // they read are gathered and listed sorted by where they sit in the map.
    struct Listen {
        std::uint32_t tag;
        Node target;
        Node listener;
    };
    std::vector<Listen> listens;
    listens.reserve(formulas);
    formulas_.reserve(formulas_.size() + formulas);
    for (auto store = stores.begin(); store != stores.end(); ++store) {
        // A store listed twice is scanned once; a second pass would append its formulas again.
        if (std::find(stores.begin(), store, *store) != store) continue;
        for (int r = 0; r < (*store)->rowCount(); ++r)
            for (ACell& cell : (*store)->rowAt(r).cells) {
                if (!cell.hasFormula()) continue;
                const Node self{*store, bareBits(cell.address)};
                // Nothing looks up formulas_ between these appends and the index() call after the
                // loop.
                Reads& reads = formulas_.appendUnindexed(self);
                readsOf(*store, cell, self, reads, [&](const Node& target) { listens.push_back({0, target, self}); });
                if (reads.isVolatile) volatile_[self] = true;
            }
        built_.insert(*store);
    }
    formulas_.index();
    cellListeners_.reserve(cellListeners_.size() + listens.size());
    for (Listen& listen : listens) listen.tag = cellListeners_.slotTag(listen.target);
    cellListeners_.sortBySlot(listens, [](const Listen& listen) { return listen.tag; });
    for (const Listen& listen : listens) cellListeners_.withTag(listen.target, listen.tag).add(listen.listener);
}

// Call after a cell's formula was set, changed or removed: the old reads are dropped first, and
// new ones are added only if a formula is there now. A store without records is skipped, since
// ensureRecords will read its cells when it builds them.
void Dependencies::record(Cells* store, CellAddress at) {
    if (!built_.count(store)) return;
    dropReads({store, bareBits(at)});
    if (ACell* cell = store->findCell(at); cell && cell->hasFormula()) addReads(store, *cell);
}

// Only ever turns the volatile mark on. When the value stops being a reference the mark stays
// until the formula is recorded again or its records are dropped.
void Dependencies::noteValue(Cells* store, const ACell& cell) {
    if (!holdsReference(cell) || !built_.count(store)) return;
    const Node node{store, bareBits(cell.address)};
    Reads* reads = formulas_.find(node);
    if (!reads) return;
    reads->isVolatile = true;
    volatile_[node] = true;
}

// Expects the formula's earlier reads to be gone, as record sees to: overwriting the entry here
// would leave the formula listed under cells it no longer reads.
void Dependencies::addReads(Cells* store, ACell& cell) {
    const Node self{store, bareBits(cell.address)};
    Reads reads;
    readsOf(store, cell, self, reads, [&](const Node& target) { cellListeners_[target].add(self); });
    if (reads.isVolatile) volatile_[self] = true;
    formulas_[self] = std::move(reads);
}

// Fills reads and registers the formula with its areas directly, but only reports single cells
// through listen. That lets addReads list them at once while ensureRecords collects them for
// sorting.
template <class Listen>
void Dependencies::readsOf(Cells* store, const ACell& cell, const Node& self, Reads& reads, Listen listen) {
    if (!cell.hasFormula()) return;
    // Kept from one program to the next: records are built for many.
    static ProgramReads found;
    // found is shared by all calls, so listen must not lead back into readsOf while found.reads is
    // being walked.
    programReads(cell.program(), static_cast<std::size_t>(cell.programLength()), found);
    reads.isVolatile = found.isVolatile || holdsReference(cell);
    for (const ProgramRead& read : found.reads) {
        Cells* on = read.linked ? linkedStoreOf(store, read.sheet) : store;
        if (!on) {
            // A read that cannot be followed has no cell to listen to, so the formula becomes
            // volatile and dependantsInOrder starts from it on every change.
            reads.isVolatile = true;
            continue;
        }
        if (read.first == read.second) {
            // The bits are used as they come, so they must have the same form as those of bareBits
            // or lookups by changed cell would miss this listener.
            const Node target{on, read.first.bits};
            // A formula naming a cell twice, as in A1+A1, must be listed once: the listener lists
            // are fed one entry per distinct target.
            if (reads.cells.contains(target)) continue;
            reads.cells.add(target);
            listen(target);
        } else {
            // The first corner must hold the smaller row and column, since areaFor loops from c1
            // to c2 and forEachListener tests against those bounds.
            const AreaKey key{on, rowOfAddress(read.first), colOfAddress(read.first), rowOfAddress(read.second),
                              colOfAddress(read.second)};
            const std::uint32_t id = areaFor(key);
            if (reads.areas.contains(id)) continue;
            reads.areas.add(id);
            areas_[id].listeners.add(self);
        }
    }
}

// Undoes what readsOf registered: the formula leaves each cell's and area's listeners, and entries
// left without listeners are removed. The formula's own entry goes last because reads points into
// it. Does nothing for a formula without a record.
void Dependencies::dropReads(const Node& formula) {
    Reads* reads = formulas_.find(formula);
    if (!reads) return;
    reads->cells.forEach([&](const Node& target) {
        NodeList* listeners = cellListeners_.find(target);
        if (!listeners) return;
        listeners->remove(formula);
        if (listeners->empty()) cellListeners_.erase(target);
    });
    reads->areas.forEach([&](std::uint32_t id) { releaseArea(id, formula); });
    volatile_.erase(formula);
    formulas_.erase(formula);
}

// Gives equal areas one shared id, so many formulas over the same range cost one entry. A new area
// has no listeners yet; the caller must add one, because only releaseArea frees it.
std::uint32_t Dependencies::areaFor(const AreaKey& key) {
    if (const std::uint32_t* known = areaIndex_.find(key)) return *known;
    std::uint32_t id;
    if (!freeAreas_.empty()) {
        id = freeAreas_.back();
        freeAreas_.pop_back();
        areas_[id] = Area{key, {}};
    } else {
        id = static_cast<std::uint32_t>(areas_.size());
        areas_.push_back(Area{key, {}});
    }
    areaIndex_[key] = id;
    StoreAreas& lists = storeAreas_[key.store];
    // 64 columns, such as A to BL, differ by 63 and are listed under each column; 65 columns
    // differ by 64 and go to the wide list, which is searched for a change in any column.
    if (key.c2 - key.c1 >= kMaxListedColumns)
        lists.wide.push_back(id);
    else
        for (std::uint32_t c = key.c1; c <= key.c2; ++c) lists.byColumn[c].push_back(id);
    return id;
}

// Frees the area when its last listener leaves. The id is then reused by areaFor while areas_
// keeps its length, so the ids of other areas stay valid.
void Dependencies::releaseArea(std::uint32_t id, const Node& listener) {
    Area& area = areas_[id];
    area.listeners.remove(listener);
    if (!area.listeners.empty()) return;
    const AreaKey key = area.key;
    areaIndex_.erase(key);
    if (const auto lists = storeAreas_.find(key.store); lists != storeAreas_.end()) {
        // Must be the same width test as in areaFor, or the id would be sought in lists it was
        // never put in and stay behind in the others.
        if (key.c2 - key.c1 >= kMaxListedColumns) {
            removeId(lists->second.wide, id);
        } else {
            for (std::uint32_t c = key.c1; c <= key.c2; ++c) {
                const auto column = lists->second.byColumn.find(c);
                if (column == lists->second.byColumn.end()) continue;
                removeId(column->second, id);
                if (column->second.empty()) lists->second.byColumn.erase(column);
            }
        }
        if (lists->second.wide.empty() && lists->second.byColumn.empty()) storeAreas_.erase(lists);
    }
    area = Area{};
    freeAreas_.push_back(id);
}

// Visits formulas that read the node directly, then those whose areas contain it. A formula that
// reads it both ways, or through two overlapping areas, is visited more than once, so visit must
// cope with repeats. It must not change the records either, since their lists are being walked.
template <class Visit>
void Dependencies::forEachListener(const Node& node, Visit visit) {
    if (const NodeList* listeners = cellListeners_.find(node)) listeners->forEach(visit);
    const auto lists = storeAreas_.find(node.store);
    if (lists == storeAreas_.end()) return;
    const CellAddress at{node.at};
    const std::uint32_t row = rowOfAddress(at), col = colOfAddress(at);
    const auto visitArea = [&](std::uint32_t id) {
        const AreaKey& k = areas_[id].key;
        if (row < k.r1 || row > k.r2 || col < k.c1 || col > k.c2) return;
        areas_[id].listeners.forEach(visit);
    };
    if (const auto column = lists->second.byColumn.find(col); column != lists->second.byColumn.end())
        for (std::uint32_t id : column->second) visitArea(id);
    for (std::uint32_t id : lists->second.wide) visitArea(id);
}

// Walks depth first with its own stack, so a long chain of formulas does not deepen the call
// stack. A formula is appended once all its dependants are done, and the final reversal puts it
// before them: if B1 reads A1 and C1 reads both, a change of A1 finishes C1, then B1, and yields
// B1, C1. On kCycle or kTooMany, order holds an unfinished, unreversed part and must not be used
// as an order.
Dependencies::Ordering Dependencies::dependantsInOrder(Cells* store, CellAddress changed, std::size_t limit,
                                                      std::vector<Node>& order) {
    order.clear();
    // 1 while a node's dependants are being walked, 2 when done: meeting a
    // node in state 1 again closes a cycle.
    std::unordered_map<Node, std::uint8_t, NodeHash> state;
    // The dependants still to walk of every node on the path, one run per
    // node, the deepest last.
    struct Frame {
        Node node;
        std::size_t next;  // position in pending of the next dependant
    };
    std::vector<Frame> path;
    std::vector<Node> pending;
    const auto enter = [&](const Node& node) {
        state.emplace(node, 1);
        path.push_back({node, pending.size()});
        // Pushed deepest-last, so the run is walked from its end.
        forEachListener(node, [&](const Node& n) { pending.push_back(n); });
    };
    const auto walkFrom = [&](const Node& seed) {
        // A volatile formula already reached from an earlier seed needs no second walk.
        if (state.count(seed)) return kOrdered;
        enter(seed);
        while (!path.empty()) {
            Frame& top = path.back();
            // next is where this node's run begins in pending. Runs of deeper nodes are used up by
            // now, so an equal size means no dependant is left.
            if (pending.size() == top.next) {
                state[top.node] = 2;
                // The changed cell may be a plain value; it is walked like the rest but only nodes
                // with a formula record are listed.
                if (formulas_.contains(top.node)) order.push_back(top.node);
                path.pop_back();
                continue;
            }
            const Node next = pending.back();
            pending.pop_back();
            const auto seen = state.find(next);
            if (seen == state.end()) {
                // The limit counts every node met so far, including the changed cell, volatile
                // seeds and finished nodes, not just those on the path.
                if (state.size() > limit) return kTooMany;
                // enter may move the storage of path, so top must not be used after this call.
                enter(next);
            } else if (seen->second == 1) {
                return kCycle;
            }
        }
        return kOrdered;
    };
    if (const Ordering found = walkFrom({store, bareBits(changed)}); found != kOrdered) return found;
    for (const auto& entry : volatile_)
        if (const Ordering found = walkFrom(entry.key); found != kOrdered) return found;
    // Reversed once, after all seeds: a volatile formula walked later may have dependants that an
    // earlier walk finished, and it has to come before them.
    std::reverse(order.begin(), order.end());
    return kOrdered;
}

}  // namespace vorn
