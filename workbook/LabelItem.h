#pragma once
// One named range of a workbook: the name, the two corners, the grow flag
// (the sheet view grows a selection that is exactly this range by a row) and
// the key of the sheet that holds the range. Corners are stored as passed;
// callers pass them sorted.

#include "engine/CellAddress.h"
#include "platform/foundation/ByteBuffer.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

// The kind of an item record nested in a label record.
inline constexpr std::uint32_t kLabelItemRecordKind = 0x0C;

class LabelItem {
public:
    LabelItem() = default;
    LabelItem(std::optional<std::string> name, CellAddress first, CellAddress last, int grow,
              std::uint16_t sheet);

    void getRange(CellAddress& first, CellAddress& last, std::uint16_t& sheet, int& grow) const;
    const std::optional<std::string>& name() const { return name_; }
    CellAddress first() const { return first_; }
    CellAddress last() const { return last_; }
    std::uint16_t sheetKey() const { return shKey_; }
    int grow() const { return static_cast<int>(growWord_.colWord()); }

    // On the item's own sheet, each corner inside start..end moves by the
    // offsets; on any sheet the corners are then sorted.
    void offsetInRange(CellAddress start, CellAddress end, std::uint16_t sheet, int rowOffset, int colOffset);
    // When the item is exactly start..end on that sheet, its last corner
    // moves down a row (both corners made relative).
    void growRange(CellAddress start, CellAddress end, std::uint16_t sheet);

    // By name when the other has one that differs; otherwise by first
    // corner, last corner, grow word (-1 when this one's is larger).
    int compare(const LabelItem& other) const;
    bool isEqual(const LabelItem& other) const { return compare(other) == 0; }

    ByteBuffer writeLabelItemRecord() const;
    // Raises ArchiveError for a damaged record; the item is then unchanged.
    void readLabelItemRecord(const ByteBuffer& data);

private:
    std::optional<std::string> name_;
    CellAddress first_ = CellAddress::none();
    CellAddress last_ = CellAddress::none();
    CellAddress growWord_{};  // row part 0, column part the grow flag
    std::uint16_t shKey_ = 0;
};

}  // namespace vorn
