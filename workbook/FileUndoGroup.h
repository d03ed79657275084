#pragma once
// Files one undo group in one statement: opens it with its two menu titles,
// registers each record in the order given, and commits it. The manager
// treats it exactly as it treats those three calls made by hand: a group
// still open is dropped, a null record or a disabled registration leaves
// nothing to file, and the commit still ends what could be redone.

#include "workbook/MiscUndoManager.h"
#include "workbook/UndoRecord.h"

#include <concepts>
#include <string>
#include <utility>

namespace vorn {

template <class... Records>
    requires(std::convertible_to<Records, UndoRecord> && ...)
void fileUndoGroup(MiscUndoManager& manager, std::string undoTitle, std::string redoTitle, Records&&... records) {
    manager.startUndo(std::move(undoTitle), std::move(redoTitle));
    (manager.registerRecord(UndoRecord(std::forward<Records>(records))), ...);
    manager.commitUndo();
}

}  // namespace vorn
