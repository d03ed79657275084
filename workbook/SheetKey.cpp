/*
 * Ties a sheet to its key, bridge and link name, and fixes the order of teardown.
 */
#include "workbook/SheetKey.h"

#include "engine/CellsInterface.h"

namespace vorn {

SheetKey::SheetKey(std::uint16_t key, std::unique_ptr<Sheet> sheet)
    : uniqueId_(key), mySheet_(std::move(sheet)), referName_(sheetName()) {}

SheetKey::~SheetKey() {
    if (mySheet_) {
        // Detached first, so the sheet cannot reach its workbook during free().
        mySheet_->bridge = nullptr;
        mySheet_->free();
    }
}

std::string SheetKey::sheetName() const {
    return mySheet_ && mySheet_->name ? *mySheet_->name : std::string();
}

int SheetKey::compare(const SheetKey& other) const {
    // The sign is reversed: key 5 compared with 3 gives -1.
    if (other.uniqueId_ < uniqueId_) return -1;
    if (other.uniqueId_ > uniqueId_) return 1;
    return 0;
}

void SheetKey::setBridge(std::unique_ptr<CellsInterface> bridge) {
    bridge_ = std::move(bridge);
    if (mySheet_) mySheet_->bridge = bridge_.get();
}

}  // namespace vorn
