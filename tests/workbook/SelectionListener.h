#pragma once
// A window for the workbook's range commands in tests: its view has a
// selection, and it remembers each range it was told to select.

#include "engine/CellAddress.h"
#include "tests/workbook/QuietWorkbookListener.h"

#include <cstdint>
#include <vector>

namespace vorn {

class SelectionListener : public QuietWorkbookListener {
public:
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
