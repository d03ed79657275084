/*
 * Keeps named ranges in two containers that share the same items: a map by name and a list in the
 * order of insertion. Additions, record reading and range changes all go through put, which first
 * calls take to remove an item of the same name from both, so the two always hold the same items.
 * Lookups by name, the index and the written record use the map, while the search by range uses
 * the list.
 */
#include "workbook/Label.h"

#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

#include <algorithm>
#include <iterator>

namespace vorn {

void Label::put(Item item) {
    const std::string name = item->name().value_or(std::string());
    // Must come first: emplace leaves an existing key alone, so the map would keep the old item
    // while the list gained the new one.
    take(name);
    labelDict_.emplace(name, item);
    nameDict_.push_back(std::move(item));
}

void Label::take(const std::string& name) {
    const auto found = labelDict_.find(name);
    if (found == labelDict_.end()) return;
    // Compares shared pointers, so just this one item goes. It has to precede the map erase, which
    // ends the entry that found refers to.
    std::erase(nameDict_, found->second);
    labelDict_.erase(found);
}

void Label::addLabelNamed(const std::string& name, CellAddress first, CellAddress last, std::uint16_t sheet,
                          int grow) {
    put(std::make_shared<LabelItem>(name, first, last, grow, sheet));
}

void Label::deleteLabel(const std::string& name) { take(name); }

void Label::deleteAllLabels() {
    labelDict_.clear();
    nameDict_.clear();
}

int Label::findLabel(const std::string& name, CellAddress& first, CellAddress& last, std::uint16_t& sheet,
                     int& grow) const {
    const auto found = labelDict_.find(name);
    if (found == labelDict_.end()) {
        first = CellAddress::none();
        last = CellAddress::none();
        return 0;
    }
    found->second->getRange(first, last, sheet, grow);
    return 1;
}

int Label::findLabel(const std::string& name, CellAddress& first, CellAddress& last,
                     std::uint16_t& sheet) const {
    int grow = 0;
    // A local copy goes in so that the caller's sheet changes only when the name is found.
    std::uint16_t key = sheet;
    const int found = findLabel(name, first, last, key, grow);
    if (found) sheet = key;
    return found;
}

const std::string* Label::getLabelForRange(CellAddress first, CellAddress last, std::uint16_t sheet,
                                           int& grow) const {
    for (const Item& item : nameDict_) {
        if (item->first() == first && item->last() == last && item->sheetKey() == sheet) {
            grow = item->grow();
            return &*item->name();
        }
    }
    return nullptr;
}

// Works on a copy of the pointers because put erases and inserts map entries. Each item moves to
// the end of the list in turn, so the list ends up in name order, even for items the change left
// alone. If B and then A were added for one range, getLabelForRange gives B before this and A
// after it.
void Label::reinsertAll(void (*change)(LabelItem&, const void*), const void* context) {
    std::vector<Item> items;
    for (const auto& entry : labelDict_) items.push_back(entry.second);
    for (Item& item : items) {
        change(*item, context);
        put(item);
    }
}

namespace {
struct RangeChange {
    CellAddress start, end;
    std::uint16_t sheet;
    int rowOffset, colOffset;
};
}  // namespace

void Label::offsetInRange(CellAddress start, CellAddress end, std::uint16_t sheet, int rowOffset,
                          int colOffset) {
    const RangeChange change{start, end, sheet, rowOffset, colOffset};
    reinsertAll(
        [](LabelItem& item, const void* p) {
            const auto& c = *static_cast<const RangeChange*>(p);
            item.offsetInRange(c.start, c.end, c.sheet, c.rowOffset, c.colOffset);
        },
        &change);
}

void Label::growRange(CellAddress start, CellAddress end, std::uint16_t sheet) {
    const RangeChange change{start, end, sheet, 0, 0};
    reinsertAll(
        [](LabelItem& item, const void* p) {
            const auto& c = *static_cast<const RangeChange*>(p);
            item.growRange(c.start, c.end, c.sheet);
        },
        &change);
}

const std::string* Label::labelAt(int index) const {
    if (index < 0 || index >= numberOfLabels()) return nullptr;
    // Points at the map's own key, so it lasts only until that entry is taken out, which
    // offsetInRange and growRange also do while reinserting.
    return &std::next(labelDict_.begin(), index)->first;
}

std::vector<std::string> Label::labelNames() const {
    std::vector<std::string> names;
    names.reserve(labelDict_.size());
    for (const auto& entry : labelDict_) names.push_back(entry.first);
    return names;
}

ByteBuffer Label::writeLabelRecord() const {
    TypedArchiver archiver;
    archiver.encodeUInt(static_cast<std::uint32_t>(labelDict_.size()));
    for (const auto& entry : labelDict_) archiver.encodeTaggedPart(kLabelItemRecordKind, entry.second->writeLabelItemRecord());
    return archiver.takeData();
}

void Label::readLabelRecord(const ByteBuffer& data) {
    TypedUnarchiver reader(data);
    const std::uint32_t count = reader.decodeUInt();
    std::vector<Item> items;
    // Every item needs bytes of its own, so a count beyond the record's
    // size is damage, found before anything is allocated for it.
    if (count > data.size()) throw ArchiveError("label record: " + std::to_string(count) + " items in " +
                                                std::to_string(data.size()) + " bytes");
    for (std::uint32_t i = 0; i < count; ++i) {
        auto item = std::make_shared<LabelItem>();
        item->readLabelItemRecord(reader.decodeTaggedPart(kLabelItemRecordKind));
        items.push_back(std::move(item));
    }
    // Put only once the whole record has been read. If a name occurs twice the later item wins,
    // and an item already in the table under that name is replaced.
    for (Item& item : items) put(std::move(item));
}

}  // namespace vorn
