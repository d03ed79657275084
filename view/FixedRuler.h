#pragma once
// The ruler of a frozen pane: it draws the headings of the frozen rows or
// columns like a Ruler, but a click on it only beeps and it offers no
// cursor zones.

#include "view/Ruler.h"

namespace vorn {

class FixedRuler : public Ruler {
public:
    using Ruler::Ruler;

protected:
    void mouseDown(QMouseEvent* event) override;
    bool hasCursorRects() const override { return false; }
};

}  // namespace vorn
