#pragma once
// A frozen pane of the scroll view: the same sheet as the sheet view, as
// large as it (so the same coordinates address the same cells), painted
// without selection, with a black split bar along its edge next to the
// scrolling cells. Type 0 is the frozen rows pane of a horizontal split (bar
// along its bottom edge), type 1 the frozen columns pane of a vertical split
// (bar along its right edge), type 2 the corner where both splits meet,
// showing the cells that are frozen both ways (bars along both edges).
// Dragging a bar moves or removes its split; any other click beeps. It never
// takes the keyboard focus.

#include "engine/Geometry.h"

#include <QWidget>

namespace vorn {

class Sheet;

class FixedSheetView : public QWidget {
public:
    static constexpr float kBarWidth = 4.0f;

    FixedSheetView(const QRect& frame, Sheet* sheet, int type, QWidget* parent = nullptr);

    // Marks the view for redisplay.
    void setSheet(Sheet* sheet);
    Sheet* sheet() const { return theSheet_; }
    int type() const { return type_; }

    // The part of the pane its clip view shows, in the pane's coordinates.
    VRect visibleRect() const;
    // The bar along the visible part's edge (the bottom one for the
    // corner); empty when nothing is visible.
    VRect syncBarRect() const;
    // The bar under a point: 1 a horizontal bar (the horizontal split),
    // 0 a vertical one, -1 none.
    int barAt(const QPointF& point) const;
    void drawRect(const VRect& r);
    // Redraws its visible part at once.
    void changedSizes();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    Sheet* theSheet_ = nullptr;
    int type_ = 0;
    VRect rightBarRect() const;
    VRect bottomBarRect() const;

    bool dragging_ = false;
};

}  // namespace vorn
