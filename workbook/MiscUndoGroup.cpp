/*
 * Collects undo records and runs them in order by index; dispatch leaves them in the group.
 */
#include "workbook/MiscUndoGroup.h"

#include <utility>

namespace vorn {

MiscUndoGroup::MiscUndoGroup(std::string undoName, std::string redoName)
    : undoName_(std::move(undoName)), redoName_(std::move(redoName)) {
    elements_.reserve(10);
}

void MiscUndoGroup::addUndoRecord(UndoRecord record) {
    // An empty record is dropped, so it cannot make empty() false.
    if (record) elements_.push_back(std::move(record));
}

void MiscUndoGroup::dispatch() {
    for (std::size_t i = 0; i < elements_.size(); ++i) elements_[i]();
}

}  // namespace vorn
