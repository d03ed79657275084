#pragma once
// The row of inspector buttons of the inspector window. Each button is
// tagged with the command type word of its inspector command (the front-
// workbook bit plus the command id) and carries that command's help text
// as its tool tip, on a cover laid over it (so that a disabled button
// shows it too). A Ctrl-press drags a button's command out (TbMatrix). Pressing a button sends the
// command by name to the front workbook.

#include "support/TbMatrix.h"

#include <cstdint>
#include <string>
#include <vector>

class QToolButton;

namespace vorn {

struct InspectorButtonInfo {
    std::uint32_t tag;
    const char* command;
    const char* title;  // the window title of its page
};

// The nine buttons, in order.
const std::vector<InspectorButtonInfo>& inspectorButtons();

class InspectorMatrix : public TbMatrix {
public:
    explicit InspectorMatrix(QWidget* parent = nullptr);

    // Sets exactly the button of the tag on, every other off; false, with
    // nothing changed, for a tag no button carries.
    bool selectCellWithTag(std::uint32_t tag);
    // The tag of the button that is on; 0 for none.
    std::uint32_t selectedTag() const;
    int numberOn() const;

    QToolButton* buttonWithTag(std::uint32_t tag) const;
    const std::vector<QToolButton*>& buttons() const { return buttons_; }
    void setMatrixEnabled(bool enabled);

private:
    void press(std::size_t index);

    std::vector<QToolButton*> buttons_;
};

}  // namespace vorn
