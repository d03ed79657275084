#pragma once
// A heading strip beside the cells: the column ruler above them (column
// letters, orientation 0) or the row ruler to their left (row numbers,
// orientation 1). It is as long as the whole sheet view and lies in a clip
// view of the window's scroll view, which keeps it scrolled in step with
// the cells; everything it shows comes from its sheet's row or column
// sizes (start, size, hidden, page break).
//
// With the mouse, on a heading: a click and drag across headings selects
// whole columns (rows) through the sheet view; a drag of a column's (row's)
// edge resizes it, with the new size shown in the user's unit in a small
// floating window and the edge line drawn as instance drawing over the
// ruler and the sheet; a double click on an edge fits the column (row) to
// its contents; a drag of the border next to the cells starts a split.
// With Ctrl held, a resize or fit inside the selected range applies to all
// of its columns (rows). Neither records an undo group.
//
// The same drawing serves printed headings: while the current drawing
// context is not the screen, the ruler draws in its printing colours.
//
// Spread over:
//   Ruler.cpp         set-up, the heading under a point and the mouse:
//                     selecting, resizing, fitting and splits
//   RulerDrawing.cpp  painting the headings on screen and in print

#include "engine/CellAddress.h"
#include "engine/Geometry.h"

#include <QWidget>

#include <cstdint>
#include <memory>

namespace vorn {

class FontHandle;
class Sheet;
class SizeReadout;
class SyncScrollView;

class Ruler : public QWidget {
public:
    // Height of a column ruler and width of a row ruler, in points.
    static constexpr double width() { return 18.0; }
    static constexpr double vertWidth() { return 45.0; }

    // Sizes a dragged edge is held within.
    static constexpr double kMinSize = 1.0;
    static constexpr double kMaxColumnWidth = 2300.0;
    static constexpr double kMaxRowHeight = 512.0;

    Ruler(const QRect& frame, int orientation, QWidget* parent = nullptr);
    ~Ruler() override;

    // Does not redisplay; the caller does.
    void setSheet(Sheet* sheet) { sheet_ = sheet; }
    Sheet* sheet() const { return sheet_; }
    int orientation() const { return orientation_; }

    void setFont(const FontHandle* font);
    // The label font is chosen again (the bold system font of 12 points);
    // rulers are always drawn flipped, so the flag itself is not kept.
    void setFlipped(bool flipped);

    // Draws the part r of the headings through the drawing layer onto the
    // current context: on screen in the ruler's colours, else (printing) in
    // black on white.
    void drawRect(const VRect& r);

    // The split-bar zone along the border next to the cells, and the
    // cursor zones over the edges, worked out from the visible part.
    void resetCursorRects();
    const VRect& syncBarRect() const { return syncBarRect_; }

    // The size read-out of a running resize drag, opened at a point of the
    // ruler (type 1 right of it, else below it), shown and closed; null
    // when none runs.
    void setupWindow(const QPoint& point, int type, double value);
    void updateWindow(double value);
    void cleanupWindow();
    const SizeReadout* readout() const { return readout_.get(); }

    // The edge under a ruler coordinate (x for columns, y for rows): the
    // number of the row or column whose far edge it is, or -1. -2 when the
    // coordinate is outside the sheet's rows or columns.
    int edgeAt(double position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // Frozen-pane rulers only draw: they override the mouse handling.
    virtual void mouseDown(QMouseEvent* event);
    virtual bool hasCursorRects() const { return true; }

    SyncScrollView* scrollView() const;

private:
    enum class Gesture { None, SplitBar, Resize, Select };

    void beginHeadings(const VRect& r, bool screen);
    void drawHorizontal(const VRect& r);
    void drawVertical(const VRect& r);
    double along(const QPointF& p) const { return orientation_ == 1 ? p.y() : p.x(); }
    int count() const;
    // The row or column whose heading holds the position.
    int numberAt(std::int64_t position);

    void startResize(int edge, const QPointF& p);
    void followResize(const QPointF& p);
    void endResize(Qt::KeyboardModifiers modifiers);
    void drawEdgeLine(double position);
    void hideEdgeLine(double position);
    void bestFit(int edge, Qt::KeyboardModifiers modifiers);
    // The range a resize or fit of the edge changes: the selected range
    // when Ctrl is held and the edge lies within it, else the one row or
    // column.
    void rangeFor(int edge, Qt::KeyboardModifiers modifiers, CellAddress& first, CellAddress& last);

    void startSelect(int number);
    void followSelect(const QPointF& p);
    void endSelect(QMouseEvent* event);
    CellAddress farCorner(int number) const;

    Sheet* sheet_ = nullptr;
    const FontHandle* font_ = nullptr;
    float descender_ = 0.0f;
    int orientation_ = 0;
    float borderWid_ = 1.0f;
    VRect syncBarRect_;

    Gesture gesture_ = Gesture::None;
    // Resize drag: the edge's row or column, its start and size, the far
    // edge's position and the line drawn last.
    int edge_ = -1;
    double edgeStart_ = 0.0;
    double edgeSize_ = 0.0;
    double edgeRight_ = 0.0;
    double linePosition_ = 0.0;
    std::unique_ptr<SizeReadout> readout_;
    // Selection drag: the first heading and the heading handled last.
    int selectFirst_ = 0;
    int selectLast_ = 0;
};

}  // namespace vorn
