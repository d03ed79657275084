#include "workbook/MiscUndoManager.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "workbook/UndoMenuTitles.h"

#include <iterator>
#include <utility>

namespace vorn {

MiscUndoManager::MiscUndoManager(NotificationCenter* center)
    : center_(center ? center : &NotificationCenter::defaultCenter()) {}

MiscUndoManager::~MiscUndoManager() {
    // The menu may already be gone; it is told nothing more.
    menu_ = nullptr;
    emptyManager();
}

void MiscUndoManager::startUndo(std::string undoTitle, std::string redoTitle) {
    currentGroup_ = std::make_shared<MiscUndoGroup>(std::move(undoTitle), std::move(redoTitle));
}

void MiscUndoManager::registerRecord(UndoRecord record) {
    if (!currentGroup_ || disabled_ != 0) return;
    currentGroup_->addUndoRecord(std::move(record));
}

void MiscUndoManager::file(GroupList& list, std::shared_ptr<MiscUndoGroup> group) {
    // The bound takes one group per commit, so a list longer than a lowered
    // level count keeps its length rather than shrinking.
    if (!list.empty() && list.size() >= levelsOfUndo_) list.pop_front();
    if (levelsOfUndo_ > 0) list.push_back(std::move(group));
}

void MiscUndoManager::commitUndo() {
    if (!currentGroup_) return;
    std::shared_ptr<MiscUndoGroup> group = std::move(currentGroup_);
    currentGroup_.reset();
    if (!group->empty()) {
        if (undoing_) {
            if (menu_ && levelsOfUndo_ > 0) menu_->setRedoTitle(group->redoName());
            file(redoArray_, std::move(group));
        } else {
            if (menu_ && levelsOfUndo_ > 0) menu_->setUndoTitle(group->undoName());
            file(undoArray_, std::move(group));
        }
    }
    // A new command, even one that left nothing to undo, has changed what a
    // redo would replay over. The Redo item keeps its title; it goes grey.
    if (!undoing_ && !redoing_) redoArray_.clear();
    updateEnabled();
}

namespace {

void removeGroup(std::deque<std::shared_ptr<MiscUndoGroup>>& list, const std::shared_ptr<MiscUndoGroup>& group) {
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it == group) {
            list.erase(std::next(it).base());
            return;
        }
    }
}

}  // namespace

void MiscUndoManager::replay(GroupList& list, bool& flag, const char* willName, const char* didName) {
    // A record that asks for another replay while one runs is ignored: the
    // lists are in the middle of changing hands.
    if (list.empty() || undoing_ || redoing_) return;
    flag = true;
    center_->post(willName, this);
    // Held here as well as in the list, so that the group outlives anything
    // its records do to the lists; it stays the list's last element (and
    // visible as such) while it runs.
    const std::shared_ptr<MiscUndoGroup> group = list.back();
    const auto end = [&] {
        removeGroup(list, group);
        center_->post(didName, this);
        flag = false;
        if (&list == &undoArray_)
            retitleUndo();
        else
            retitleRedo();
        updateEnabled();
    };
    try {
        group->dispatch();
    } catch (...) {
        // A failed replay still ends the replay: the group is spent, and the
        // views that follow the notifications must not be left waiting.
        end();
        throw;
    }
    end();
}

void MiscUndoManager::undo(const void*) { replay(undoArray_, undoing_, "MiscWillUndo", "MiscDidUndo"); }

void MiscUndoManager::redo(const void*) { replay(redoArray_, redoing_, "MiscWillRedo", "MiscDidRedo"); }

std::optional<std::string> MiscUndoManager::undoName() const {
    if (undoArray_.empty()) return std::nullopt;
    return undoArray_.back()->undoName();
}

std::optional<std::string> MiscUndoManager::redoName() const {
    if (redoArray_.empty()) return std::nullopt;
    return redoArray_.back()->redoName();
}

void MiscUndoManager::retitleUndo() {
    if (menu_) menu_->setUndoTitle(undoArray_.empty() ? "Undo" : undoArray_.back()->undoName());
}

void MiscUndoManager::retitleRedo() {
    if (menu_) menu_->setRedoTitle(redoArray_.empty() ? "Redo" : redoArray_.back()->redoName());
}

void MiscUndoManager::updateEnabled() {
    if (!menu_) return;
    menu_->setUndoEnabled(!undoArray_.empty());
    menu_->setRedoEnabled(!redoArray_.empty());
}

void MiscUndoManager::makeCurrent(UndoMenuTitles* menu) {
    menu_ = menu;
    retitleRedo();
    retitleUndo();
    updateEnabled();
}

bool MiscUndoManager::validateMenuItem(UndoMenuItem item) const {
    switch (item) {
    case UndoMenuItem::Undo: return !undoArray_.empty();
    case UndoMenuItem::Redo: return !redoArray_.empty();
    case UndoMenuItem::Other: return false;
    }
    return false;
}

void MiscUndoManager::disableUndoRegistration() { ++disabled_; }

void MiscUndoManager::reenableUndoRegistration() {
    // An unmatched call would otherwise push the counter below zero and
    // silently switch registration off for good.
    if (disabled_ == 0) {
        vornInternalError("undo registration re-enabled more often than disabled");
        return;
    }
    --disabled_;
}

void MiscUndoManager::emptyManager() {
    currentGroup_.reset();
    undoArray_.clear();
    redoArray_.clear();
    updateEnabled();
}

}  // namespace vorn
