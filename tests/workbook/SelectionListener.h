#pragma once
// A window for the workbook's range commands in tests: its view has a
// selection, and it remembers each range it was told to select.

#include "engine/CellAddress.h"
#include "workbook/WorkbookListener.h"

#include <cstdint>
#include <vector>

namespace vorn {

class SelectionListener : public WorkbookListener {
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
    bool currentSelection(CellAddress& start, CellAddress& end) override {
        start = selStart;
        end = selEnd;
        return true;
    }
    void selectRange(CellAddress start, CellAddress end) override {
        selStart = start;
        selEnd = end;
        selected.push_back(start);
    }

    CellAddress selStart = makeAddress(0, 0);
    CellAddress selEnd = makeAddress(0, 0);
    std::vector<CellAddress> selected;
};

}  // namespace vorn
