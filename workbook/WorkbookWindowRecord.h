#pragma once
// The window's part of a workbook file (record 3): the window's frame and the
// frozen-pane splits of its scroll view. The document window fills it before
// a save and applies it after a load; the workbook keeps the last one it
// read, so a workbook loaded and saved again without a window writes the
// same window back.

#include "engine/CellAddress.h"
#include "platform/foundation/ByteBuffer.h"

namespace vorn {

struct WindowFrame {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend bool operator==(const WindowFrame&, const WindowFrame&) = default;
};

struct WorkbookWindowRecord {
    WindowFrame frame;
    // The first cell below (right of) the frozen rows (columns); none when the
    // window has no such split.
    CellAddress hSplitBase = CellAddress::none();
    int hSplitSize = 0;
    CellAddress vSplitBase = CellAddress::none();
    int vSplitSize = 0;

    bool hasHSplit() const { return !hSplitBase.isNone(); }
    bool hasVSplit() const { return !vSplitBase.isNone(); }

    ByteBuffer write() const;
    // Raises ArchiveError for a body that is not a window record: a frame
    // that is not a finite rectangle without a negative size, a split base that is
    // neither a cell nor none, or a split size below 0 is damage.
    static WorkbookWindowRecord read(const ByteBuffer& body);

    friend bool operator==(const WorkbookWindowRecord&, const WorkbookWindowRecord&) = default;
};

}  // namespace vorn
