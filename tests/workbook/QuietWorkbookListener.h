#pragma once
// A window stand-in for tests that hears every workbook notice and does
// nothing with it; a test listener overrides only the notices it records.

#include "engine/CellAddress.h"
#include "workbook/WorkbookListener.h"

#include <cstdint>

namespace vorn {

class QuietWorkbookListener : public WorkbookListener {
public:
    void sheetChanged(std::uint16_t) override {}
    void redrawAll(std::uint16_t) override {}
    void redrawRect(std::uint16_t, const VRect&) override {}
    void redrawRange(std::uint16_t, CellAddress, CellAddress) override {}
    void sheetChangedSize(std::uint16_t) override {}
    void updateLayers(std::uint16_t, int) override {}
    void sheetInserted(int) override {}
    void sheetRemoved(int) override {}
    void sheetSelected(int) override {}
    void workbookChanged(bool) override {}
};

}  // namespace vorn
