#pragma once
// A fixture for drawing single cells: fresh drawing objects over a recording
// context (see DrawingFixture) and a sheet store whose cells a test fills.

#include "ViewTestSupport.h"

#include "engine/Cells.h"

namespace vorn {

class CellDrawingFixture : public DrawingFixture {
protected:
    CellDrawingFixture() { cells.init(); }
    ~CellDrawingFixture() override { cells.free(); }

    static CellAddress at(std::uint32_t row, std::uint32_t col) { return makeAddress(row, col); }
    // What was sent since the last call, as one text.
    std::string flushed();

    Cells cells;
};

}  // namespace vorn
