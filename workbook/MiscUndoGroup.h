#pragma once
// One undoable step: the records that reverse one command, run in the order
// they were registered, and the two menu titles shown while the step is the
// next to be undone ("Undo Paste Value") or redone ("Redo Paste Value").

#include "workbook/UndoRecord.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vorn {

class MiscUndoGroup {
public:
    MiscUndoGroup(std::string undoName, std::string redoName);

    void addUndoRecord(UndoRecord record);
    // Runs every record, first registered first.
    void dispatch();

    const std::string& undoName() const { return undoName_; }
    const std::string& redoName() const { return redoName_; }
    std::size_t count() const { return elements_.size(); }
    bool empty() const { return elements_.empty(); }

private:
    std::vector<UndoRecord> elements_;
    std::string undoName_;
    std::string redoName_;
};

}  // namespace vorn
