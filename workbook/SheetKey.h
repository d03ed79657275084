#pragma once
// One sheet of a workbook's sheet list: the sheet's key, the sheet itself
// and its link name. The key object owns the sheet and the sheet's bridge to
// the workbook, so a sheet taken out of the list (by removal, kept for undo)
// lives exactly as long as whoever holds its key object.

#include "engine/Sheet.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vorn {

class CellsInterface;

class SheetKey {
public:
    // Takes the sheet over; the link name becomes the sheet's current name.
    SheetKey(std::uint16_t key, std::unique_ptr<Sheet> sheet);
    ~SheetKey();
    SheetKey(const SheetKey&) = delete;
    SheetKey& operator=(const SheetKey&) = delete;

    Sheet* getSheet() const { return mySheet_.get(); }
    std::uint16_t key() const { return uniqueId_; }
    // Read from the sheet each time.
    std::string sheetName() const;
    const std::string& linkName() const { return referName_; }
    void setLinkName(std::string name) { referName_ = std::move(name); }
    bool hasKey(std::uint16_t key) const { return key == uniqueId_; }
    // -1 when the other's key is smaller, 1 when larger, 0 when equal.
    int compare(const SheetKey& other) const;

    // The bridge the sheet talks to its workbook through; kept here so that
    // it lives as long as the sheet.
    void setBridge(std::unique_ptr<CellsInterface> bridge);

private:
    std::uint16_t uniqueId_;
    std::unique_ptr<CellsInterface> bridge_;  // destroyed after the sheet
    std::unique_ptr<Sheet> mySheet_;
    std::string referName_;
};

}  // namespace vorn
