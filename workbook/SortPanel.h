#pragma once
// The Sort panel as the sort command reaches it: the user interface
// installs the panel; tests install a stand-in that answers at once.

#include "engine/CellAddress.h"

#include <optional>

namespace vorn {

class Sheet;

// What the panel answers: by non-zero sorts rows by key columns, 0 columns
// by key rows; each key an offset from the range's first column (row) with
// its order (0 ascending); -1 no key.
struct SortRequest {
    int by = 1;
    int key1 = 0;
    int order1 = 0;
    int key2 = -1;
    int order2 = 0;
    int key3 = -1;
    int order3 = 0;
    int hasTitles = 0;
};

class SortPanel {
public:
    virtual ~SortPanel();
    // Runs the panel over the range of the sheet; none when cancelled.
    virtual std::optional<SortRequest> sortPanel(Sheet& sheet, CellAddress start, CellAddress end) = 0;
};

// Null uninstalls (the command then ends as if cancelled). The panel must
// outlive its installation.
void setSortPanel(SortPanel* panel);
SortPanel* sortPanel();

}  // namespace vorn
