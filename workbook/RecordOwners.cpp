/*
 * Keeps two maps from record type to owner, one for table entries and one for whole records.
 * Registration and lookup go through the same two templates, so both kinds follow the same rules.
 */
#include "workbook/RecordOwners.h"

#include <map>

namespace vorn {

namespace {

std::map<std::uint32_t, TableEntryOwner>& tableOwners() {
    // Built on first use, so registration does not depend on the order of static initialisation.
    static std::map<std::uint32_t, TableEntryOwner> owners;
    return owners;
}

std::map<std::uint32_t, RecordOwner>& recordOwners() {
    static std::map<std::uint32_t, RecordOwner> owners;
    return owners;
}

template <class Owner>
void enter(std::map<std::uint32_t, Owner>& owners, std::uint32_t type, Owner owner) {
    // An owner tests true only with both functions set; a half-filled one erases the earlier
    // entry.
    if (owner)
        owners[type] = std::move(owner);
    else
        owners.erase(type);
}

template <class Owner>
const Owner* find(const std::map<std::uint32_t, Owner>& owners, std::uint32_t type) {
    const auto it = owners.find(type);
    return it == owners.end() ? nullptr : &it->second;
}

}  // namespace

void registerTableEntryOwner(std::uint32_t recordType, TableEntryOwner owner) {
    enter(tableOwners(), recordType, std::move(owner));
}

void registerRecordOwner(std::uint32_t recordType, RecordOwner owner) {
    enter(recordOwners(), recordType, std::move(owner));
}

const TableEntryOwner* tableEntryOwner(std::uint32_t recordType) { return find(tableOwners(), recordType); }

const RecordOwner* recordOwner(std::uint32_t recordType) { return find(recordOwners(), recordType); }

}  // namespace vorn
