/*
 * Holds one named range: its two corners, sheet key and grow flag, with the changes that follow
 * moved or added cells. The range changes act only on corners of the item's own sheet key, and the
 * record functions write and read the fields in one fixed order.
 */
#include "workbook/LabelItem.h"

#include "engine/AddressMoves.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"

namespace vorn {

namespace {
CellAddress growWordFor(int grow) { return makeAddress(0, static_cast<std::uint32_t>(grow)); }

// Larger values come first, so 5 against 3 gives -1. Values that do not order, such as a NaN,
// count as equal.
int compareDescending(std::uint64_t mine, std::uint64_t theirs) {
    const double a = CellAddress{mine}.toDouble();
    const double b = CellAddress{theirs}.toDouble();
    if (a > b) return -1;
    if (a < b) return 1;
    return 0;
}
}  // namespace

LabelItem::LabelItem(std::optional<std::string> name, CellAddress first, CellAddress last, int grow,
                     std::uint16_t sheet)
    : name_(std::move(name)), first_(first), last_(last), growWord_(growWordFor(grow)), shKey_(sheet) {}

void LabelItem::getRange(CellAddress& first, CellAddress& last, std::uint16_t& sheet, int& grow) const {
    first = first_;
    last = last_;
    sheet = shKey_;
    grow = this->grow();
}

void LabelItem::offsetInRange(CellAddress start, CellAddress end, std::uint16_t sheet, int rowOffset,
                              int colOffset) {
    if (sheet == shKey_) {
        // Each corner is tested by itself, so a block covering only one of them stretches or
        // shrinks the range: for rows 2 to 5, moving rows 4 to 9 down by 3 gives 2 to 8. The
        // corners may cross that way, hence the sort below.
        if (cellInRange(first_, start, end)) first_ = offsetAllAddress(first_, rowOffset, colOffset);
        if (cellInRange(last_, start, end)) last_ = offsetAllAddress(last_, rowOffset, colOffset);
    }
    sortRange(first_, last_);
}

void LabelItem::growRange(CellAddress start, CellAddress end, std::uint16_t sheet) {
    // Grows only on an exact match of both corners, by one row: 2 to 5 becomes 2 to 6.
    if (sheet != shKey_ || first_ != start || last_ != end) return;
    const std::uint32_t row = rowOfAddress(last_);
    if (row >= static_cast<std::uint32_t>(maxCoord)) return;  // no row below the sheet's last
    first_ = makeAddress(rowOfAddress(first_), colOfAddress(first_));
    last_ = makeAddress(row + 1, colOfAddress(last_));
}

int LabelItem::compare(const LabelItem& other) const {
    // Names sort ascending, while equal names fall through to the corners and grow word, which
    // sort descending. If other has no name, names are not compared at all.
    if (other.name_ && name_ != other.name_) {
        const std::string mine = name_.value_or(std::string());
        const int c = mine.compare(*other.name_);
        return c < 0 ? -1 : 1;
    }
    if (int c = compareDescending(first_.bits, other.first_.bits)) return c;
    if (int c = compareDescending(last_.bits, other.last_.bits)) return c;
    return compareDescending(growWord_.bits, other.growWord_.bits);
}

ByteBuffer LabelItem::writeLabelItemRecord() const {
    TypedArchiver archiver;
    // A missing name is written as an empty string, so it reads back as a name that is present but
    // empty.
    archiver.encodeString(name_.value_or(std::string()));
    archiver.encodeDoubleBits(first_.bits);
    archiver.encodeDoubleBits(last_.bits);
    archiver.encodeInt(grow());
    archiver.encodeUShort(shKey_);
    return archiver.takeData();
}

void LabelItem::readLabelItemRecord(const ByteBuffer& data) {
    TypedUnarchiver reader(data);
    std::string name = reader.decodeString();
    const CellAddress first{reader.decodeDoubleBits()};
    const CellAddress last{reader.decodeDoubleBits()};
    const int grow = reader.decodeInt();
    const std::uint16_t key = reader.decodeUShort();
    // Fields are set only after every value has been decoded, so a decoding error leaves the item
    // as it was.
    name_ = std::move(name);
    first_ = first;
    last_ = last;
    growWord_ = growWordFor(grow);
    shKey_ = key;
}

}  // namespace vorn
