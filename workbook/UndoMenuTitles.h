#pragma once
// What the Edit menu offers the undo manager that speaks for the main
// window: the titles and enabled states of its Undo and Redo items.

#include <string>

namespace vorn {

class UndoMenuTitles {
public:
    virtual ~UndoMenuTitles();

    virtual void setUndoTitle(const std::string& title) = 0;
    virtual void setRedoTitle(const std::string& title) = 0;
    virtual void setUndoEnabled(bool enabled) = 0;
    virtual void setRedoEnabled(bool enabled) = 0;
};

}  // namespace vorn
