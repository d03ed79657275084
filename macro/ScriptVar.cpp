/*
 * Keeps variables in a vector sorted by name, so that a lookup is a binary search and each
 * insertion has to go to its sorted place. Names are ordered by Tbstrcmp in the search, in newVar
 * and in readVariableRecord alike; a different order in one of them would make findVar miss
 * variables. The values are released by an explicit free() before the vector drops them. Records
 * are written from and read into this same table, and writing cleans it against a store first.
 */
#include "macro/ScriptVar.h"

#include "engine/StringCompare.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <algorithm>

namespace vorn {

namespace {
constexpr std::uint32_t kValuePartKind = 0x06;
// A variable takes at least its encoded name and an empty tagged part.
constexpr std::size_t kSmallestVariable = 20;
}  // namespace

ScriptVar::~ScriptVar() { clearVar(); }

ScriptVar::ScriptVar(ScriptVar&& other) noexcept : vars_(std::move(other.vars_)) { other.vars_.clear(); }

ScriptVar& ScriptVar::operator=(ScriptVar&& other) noexcept {
    if (this != &other) {
        clearVar();
        vars_ = std::move(other.vars_);
        other.vars_.clear();
    }
    return *this;
}

void ScriptVar::clearVar() {
    for (Var& v : vars_) v.value.free();
    vars_.clear();
}

int ScriptVar::findVar(const char* name) const {
    int low = 0;
    int high = count() - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int order = Tbstrcmp(name, vars_[static_cast<std::size_t>(middle)].name.c_str());
        if (order == 0) return middle;
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}

void ScriptVar::newVar(const char* name) {
    if (findVar(name) >= 0) return;
    // Kept as an index because the reserve below may move the storage, which would leave an
    // iterator dangling. With a and c present, b gets index 1.
    const auto at = std::lower_bound(vars_.begin(), vars_.end(), name,
                                     [](const Var& v, const char* n) { return Tbstrcmp(v.name.c_str(), n) < 0; }) -
                    vars_.begin();
    Var fresh;
    fresh.name = name;
    fresh.value.init();
    if (vars_.size() == vars_.capacity()) vars_.reserve(std::max<std::size_t>(64, vars_.capacity() * 2));
    vars_.insert(vars_.begin() + at, std::move(fresh));
}

// The pointer stays good only until another variable is added or the table is cleared, as an
// insertion shifts or moves the elements.
StackValue* ScriptVar::getVar(const char* name) {
    int index = findVar(name);
    if (index < 0) {
        newVar(name);
        index = findVar(name);
    }
    return getVar(index);
}

void ScriptVar::setVar(const char* name, const StackValue* value) {
    StackValue* slot = getVar(name);
    if (slot != value) slot->copyFrom(value);
}

// Only addresses and ranges are asked for their store. A foreign one is emptied but its variable
// stays, so indexes do not change.
void ScriptVar::clean(Cells* sheet) {
    for (Var& v : vars_) {
        if (v.value.type != kValueAddress && v.value.type != kValueRange) continue;
        Cells* store = nullptr;
        v.value.getAddress(store);
        if (store != sheet) v.value.free();
    }
}

ByteBuffer ScriptVar::writeVariableRecord(Cells* sheet) {
    clean(sheet);
    TypedArchiver out;
    out.encodeInt(count());
    for (const Var& v : vars_) {
        out.encodeString(v.name);
        out.encodeTaggedPart(kValuePartKind, v.value.write());
    }
    return out.takeData();
}

void ScriptVar::readVariableRecord(const ByteBuffer& record, Cells* sheet) {
    clearVar();
    try {
        TypedUnarchiver in(record);
        const std::int32_t n = in.decodeInt();
        // Bounds the count before the reserve: 100 bytes can hold at most 5 variables of 20 bytes.
        if (n < 0 || static_cast<std::size_t>(n) > record.size() / kSmallestVariable)
            throw ArchiveError(std::to_string(n) + " variables in " + std::to_string(record.size()) + " bytes");
        vars_.reserve(std::max<std::size_t>(64, static_cast<std::size_t>(n)));
        for (std::int32_t i = 0; i < n; ++i) {
            std::string name = in.decodeString();
            const ByteBuffer part = in.decodeTaggedPart(kValuePartKind);
            // Searched before the value is read; earlier variables are already in sorted order, so
            // the search works while the table fills.
            if (findVar(name.c_str()) >= 0) throw ArchiveError("two variables named " + name);
            Var v;
            v.name = std::move(name);
            v.value.init();
            v.value.read(part, sheet);
            auto at = std::lower_bound(vars_.begin(), vars_.end(), v.name.c_str(),
                                       [](const Var& x, const char* k) { return Tbstrcmp(x.name.c_str(), k) < 0; });
            vars_.insert(at, std::move(v));
        }
        if (!in.atEnd()) throw ArchiveError("more variables than its count");
    } catch (...) {
        clearVar();
        throw;
    }
}

}  // namespace vorn
