#pragma once
// The label table of one workbook: every named range, shared by all windows
// on the workbook. Names match exactly (case matters). Items are kept by
// name (whose order is the table's order for labelAt and the record) and in
// the order they were last put in (which decides getLabelForRange).

#include "workbook/LabelItem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

// The document record type of the label record.
inline constexpr std::uint32_t kLabelRecordType = 11;

class Label {
public:
    // An item of that name is replaced; the new one goes to the end of the
    // list.
    void addLabelNamed(const std::string& name, CellAddress first, CellAddress last, std::uint16_t sheet,
                       int grow);
    void setLabelNamed(const std::string& name, CellAddress first, CellAddress last, std::uint16_t sheet,
                       int grow) {
        addLabelNamed(name, first, last, sheet, grow);
    }
    void deleteLabel(const std::string& name);
    void deleteAllLabels();

    // 1 with every output filled when the name is in the table; otherwise 0,
    // both corners no cell, sheet and grow untouched.
    int findLabel(const std::string& name, CellAddress& first, CellAddress& last, std::uint16_t& sheet,
                  int& grow) const;
    int findLabel(const std::string& name, CellAddress& first, CellAddress& last, std::uint16_t& sheet) const;
    // The first item in list order with exactly these corners on that
    // sheet: its name, its grow flag through grow. None leaves grow alone.
    const std::string* getLabelForRange(CellAddress first, CellAddress last, std::uint16_t sheet,
                                        int& grow) const;

    void offsetInRange(CellAddress start, CellAddress end, std::uint16_t sheet, int rowOffset, int colOffset);
    void growRange(CellAddress start, CellAddress end, std::uint16_t sheet);

    int numberOfLabels() const { return static_cast<int>(labelDict_.size()); }
    // Null for an index outside the table.
    const std::string* labelAt(int index) const;
    // Every name in table order, in one walk (labelAt walks to its index).
    std::vector<std::string> labelNames() const;

    ByteBuffer writeLabelRecord() const;
    // Adds the items of a label record. Every tag, length and item is
    // checked before the table changes: a damaged record raises ArchiveError
    // and leaves the table as it was.
    void readLabelRecord(const ByteBuffer& data);

private:
    using Item = std::shared_ptr<LabelItem>;
    void put(Item item);
    void take(const std::string& name);
    void reinsertAll(void (*change)(LabelItem&, const void*), const void* context);

    std::map<std::string, Item> labelDict_;
    std::vector<Item> nameDict_;
};

}  // namespace vorn
