#pragma once
// The undo history of one workbook window: a bounded list of groups that can
// be undone and one of groups that can be redone.
//
// Commands record their way back with startUndo, registerRecord and
// commitUndo. A reversing record is written the same way: before it puts the
// old state back it records its own reverse, and because the manager is
// replaying an undo at that moment, that group lands on the redo list (and
// during a redo, on the undo list). So redo needs no code of its own. A
// plain commit, outside any replay, discards everything that could be
// redone.
//
// Each replay is bracketed by "MiscWillUndo"/"MiscDidUndo" (or
// "MiscWillRedo"/"MiscDidRedo") posted with the manager as sender; the menu
// that makeCurrent attached is kept titled and enabled.

#include "workbook/MiscUndoGroup.h"
#include "workbook/UndoRecord.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

class NotificationCenter;
class UndoMenuTitles;

enum class UndoMenuItem { Undo, Redo, Other };

class MiscUndoManager {
public:
    explicit MiscUndoManager(NotificationCenter* center = nullptr);  // null: the default centre
    ~MiscUndoManager();
    MiscUndoManager(const MiscUndoManager&) = delete;
    MiscUndoManager& operator=(const MiscUndoManager&) = delete;

    // Opens a group; a group still open is dropped with its records.
    void startUndo(std::string undoTitle, std::string redoTitle);
    // Adds to the open group; dropped when none is open or registration is
    // disabled.
    void registerRecord(UndoRecord record);
    // Files the open group. A group that holds no record is not filed: it
    // would take a level and make Undo do nothing.
    void commitUndo();

    void undo(const void* sender = nullptr);
    void redo(const void* sender = nullptr);

    std::optional<std::string> undoName() const;
    std::optional<std::string> redoName() const;
    std::size_t numberOfUndos() const { return undoArray_.size(); }
    std::size_t numberOfRedos() const { return redoArray_.size(); }
    bool isUndoing() const { return undoing_; }
    bool isRedoing() const { return redoing_; }

    // Attaches the Edit menu (null detaches it) and shows this history in it.
    void makeCurrent(UndoMenuTitles* menu);
    bool validateMenuItem(UndoMenuItem item) const;

    void disableUndoRegistration();
    void reenableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return disabled_ == 0; }

    unsigned levelsOfUndo() const { return levelsOfUndo_; }
    // Lists already longer shrink by one group per later commit, not at once.
    void setLevelsOfUndo(unsigned levels) { levelsOfUndo_ = levels; }

    // Drops the open group and both lists; the menu keeps its titles.
    void emptyManager();

private:
    using GroupList = std::deque<std::shared_ptr<MiscUndoGroup>>;

    void file(GroupList& list, std::shared_ptr<MiscUndoGroup> group);
    void replay(GroupList& list, bool& flag, const char* willName, const char* didName);
    void retitleUndo();
    void retitleRedo();
    void updateEnabled();

    UndoMenuTitles* menu_ = nullptr;
    GroupList undoArray_;  // oldest first; the last is undone next
    GroupList redoArray_;  // oldest first; the last is redone next
    int disabled_ = 0;
    unsigned levelsOfUndo_ = 99;
    std::shared_ptr<MiscUndoGroup> currentGroup_;
    bool undoing_ = false;
    bool redoing_ = false;
    NotificationCenter* center_;
};

}  // namespace vorn
