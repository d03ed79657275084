#pragma once
// The scroll view of a workbook window. Its content is the sheet view; around
// it, each in a clip view of its own, lie the column ruler above the cells
// and the row ruler to their left, kept in step with the content (the column
// ruler follows its horizontal position, the row ruler its vertical one),
// and up to two frozen panes: a horizontal split shows a band of rows across
// the top of the cell area that scrolls only sideways with the content, a
// vertical split a band of columns down its left side that scrolls only up
// and down. Each pane paints the same sheet and has a fixed ruler for its
// part of the heading strip.
//
// Scrolling reaches the rulers and panes from one place (scrollClipView).
// A split is made, moved and removed by dragging a split bar: the border of
// a ruler next to the cells, or the black bar at the edge of a pane; the bar
// follows the pointer as instance drawing. A split's base cell and size are
// kept for the window record and for the window's smallest size.
//
// The sheet view is reached through hooks, so any view can be the content:
// the window that builds the scroll view wires them (attachSheetView does it
// for the sheet view).
//
// With both splits, the block where the frozen rows and the frozen columns
// meet shows the cells frozen both ways, fixed in place.
//
// Spread over:
//   SyncScrollView.cpp           the content, the rulers, tiling and scrolling
//                                in step
//   SyncScrollViewSplits.cpp     the frozen panes and the split bar
//   SyncScrollViewSheetView.cpp  the sheet view as the content and the
//                                window's scroll view as set-up builds it

#include "engine/CellAddress.h"
#include "engine/Geometry.h"

#include <QScrollArea>

#include <functional>

namespace vorn {

class ClipView;
class FixedRuler;
class FixedSheetView;
class InstanceOverlay;
class Ruler;
class Sheet;
class SheetView;

class SyncScrollView : public QScrollArea {
public:
    // What the scroll view asks of its content, the sheet view.
    struct DocumentHooks {
        // The sheet shown.
        std::function<Sheet*()> sheet;
        // The cell at the top-left corner of the visible part.
        std::function<CellAddress()> corner;
        // The selected range, or the current cell twice.
        std::function<void(CellAddress&, CellAddress&)> currentRange;
        // Selection of whole rows or columns from a ruler.
        std::function<void(CellAddress anchor, CellAddress moving, CellAddress onTopOf)> setupSelect;
        std::function<void(CellAddress cell)> nextSelection;
        std::function<void(CellAddress anchor, CellAddress moving, Qt::KeyboardModifiers modifiers, bool shift)>
            endSelection;
        // The size the window may take for a proposed one (the window
        // controller's answer); unset leaves the size alone.
        std::function<QSize(const QSize&)> windowWillResize;
    };

    static constexpr int kLineScroll = 24;
    // A split bar released this close to its pane's edge, or beyond it,
    // removes the split.
    static constexpr int kSmallestSplit = 10;

    explicit SyncScrollView(QWidget* parent = nullptr);
    ~SyncScrollView() override;

    // The content view; the scroll view takes it into its clip view and
    // owns it (a former one is deleted).
    void setDocumentView(QWidget* view);
    QWidget* documentView() const { return document_; }
    void setDocumentHooks(DocumentHooks hooks) { hooks_ = std::move(hooks); }
    // The window controller's answer to a proposed window size, asked
    // when rulers are shown or hidden.
    void setWindowWillResize(std::function<QSize(const QSize&)> answer) {
        hooks_.windowWillResize = std::move(answer);
    }
    // The sheet view as content, with its hooks; the sheet view scrolls
    // through this scroll view.
    void attachSheetView(SheetView* view);
    // The rulers of a workbook window: 18 points high and 45 points wide,
    // the column ruler shown first, then the row ruler, origin mode 2.
    void setupWorkbookRulers();

    // The sheet of the content (through the hooks), else the one given here.
    void setSheet(Sheet* sheet) { sheet_ = sheet; }
    Sheet* sheet() const;
    CellAddress corner() const;
    void currentRange(CellAddress& start, CellAddress& end) const;
    void setupSelect(CellAddress anchor, CellAddress moving, CellAddress onTopOf);
    void nextSelection(CellAddress cell);
    void endSelection(CellAddress anchor, CellAddress moving, Qt::KeyboardModifiers modifiers, bool shift);

    // ---- rulers
    // What the rulers are made by: a frame and an orientation.
    using RulerClass = Ruler* (*)(const QRect& frame, int orientation);
    void setRulerClass(RulerClass maker) { rulerClass_ = maker; }
    // The ruler sizes: column ruler height, row ruler width.
    void setRulerWidths(float horizontal, float vertical);
    bool verticalRulerIsVisible() const { return verticalRulerIsVisible_; }
    bool horizontalRulerIsVisible() const { return horizontalRulerIsVisible_; }
    bool bothRulersAreVisible() const { return verticalRulerIsVisible_ && horizontalRulerIsVisible_; }
    bool eitherRulerIsVisible() const { return verticalRulerIsVisible_ || horizontalRulerIsVisible_; }
    // Mode 1 flips the column ruler, 2 the row ruler, 3 both, 0 none; other
    // values are refused.
    void setRulerOrigin(int mode);
    int rulerOrigin() const { return rulerOrigin_; }
    // Null when no ruler class is set or both ruler sizes are 0.
    SyncScrollView* makeRulers();
    // Answers whether anything changed.
    bool showRuler(bool show, bool horizontal);
    void showHorizontalRuler(bool show);
    void showVerticalRuler(bool show);
    // Hides both when both are shown, else shows each hidden one.
    void showHideRulers(QObject* sender);
    void adjustSizes();
    void tile();
    // The one place scrolling is passed on: the rulers and panes follow
    // the content's new origin.
    void scrollClipView(const QPoint& origin);
    // After the sheet or its sizes changed: the rulers fitted to the sheet
    // view again and the splits applied again.
    void updateRuler();
    Ruler* horRuler() const { return horRuler_; }
    Ruler* vertRuler() const { return vertRuler_; }
    void displaySheet(const VRect& rect);

    // ---- splits
    // A split bar drag, from the press to the release: direction 1 drags a
    // horizontal bar (the horizontal split), 0 a vertical one; points are in
    // the scroll view's coordinates.
    void dragSyncWindow(const QPoint& point, int direction);
    void moveSyncDrag(const QPoint& point);
    void endSyncDrag(const QPoint& point);
    // A size above kSmallestSplit makes the split (its base fixed then) or
    // changes its size; a smaller one removes it.
    void setHSplit(CellAddress base, int size);
    void setVSplit(CellAddress base, int size);
    // After the window changed sheets or a sheet changed.
    void updateSplits();
    // For the window record: each split's base and size; -1.0 (the no-cell
    // address) and 0 for an absent split.
    void getSplitInfo(CellAddress* hBase, int* hSize, CellAddress* vBase, int* vSize) const;
    // For the window's smallest size: first the vertical split's size,
    // second the horizontal one's, 0 when absent.
    void getHVBase(int* first, int* second) const;
    FixedSheetView* hSplitPane() const;
    FixedSheetView* vSplitPane() const;
    // The frozen panes' parts of the row and the column ruler.
    Ruler* hSplitRuler() const;
    Ruler* vSplitRuler() const;
    ClipView* hSplitClip() const { return hSyncClipWin_; }
    ClipView* vSplitClip() const { return vSyncClipWin_; }
    // The corner block of two splits; null unless both exist.
    ClipView* cornerClip() const { return cornerClip_; }
    // The content's clip view (the viewport) and its origin.
    QWidget* contentClip() const { return viewport(); }
    QPoint contentOrigin() const { return origin_; }
    ClipView* horizontalRulerClip() const { return hClipRuler_; }
    ClipView* verticalRulerClip() const { return vClipRuler_; }

    // ---- drawing
    InstanceOverlay* overlay() const { return overlay_; }
    void clearInstanceDrawing();
    // Marks the scroll view and everything in it for redisplay.
    void redisplay();

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void updateScrollRanges();
    void drawSyncBar();
    void removeHSplit();
    void removeVSplit();
    // Makes, places or removes the corner block as the splits require.
    void updateCorner();
    QSize documentSize() const;
    VRect documentVisibleRect() const;

    DocumentHooks hooks_;
    QWidget* document_ = nullptr;
    Sheet* sheet_ = nullptr;
    QPoint origin_;
    InstanceOverlay* overlay_ = nullptr;

    ClipView* hClipRuler_ = nullptr;
    ClipView* vClipRuler_ = nullptr;
    Ruler* horRuler_ = nullptr;
    Ruler* vertRuler_ = nullptr;
    RulerClass rulerClass_ = nullptr;
    float horizontalRulerWidth_ = 0.0f;
    float verticalRulerWidth_ = 0.0f;
    int rulerOrigin_ = 0;
    bool verticalRulerIsVisible_ = false;
    bool horizontalRulerIsVisible_ = false;
    bool rulersMade_ = false;

    ClipView* hSyncClipRuler_ = nullptr;
    ClipView* hSyncClipWin_ = nullptr;
    bool hasHSyncWin_ = false;
    CellAddress hBase_ = CellAddress::none();
    int hSize_ = 0;
    ClipView* vSyncClipRuler_ = nullptr;
    ClipView* vSyncClipWin_ = nullptr;
    bool hasVSyncWin_ = false;
    CellAddress vBase_ = CellAddress::none();
    int vSize_ = 0;
    ClipView* cornerClip_ = nullptr;

    // The split bar being dragged.
    bool syncDragging_ = false;
    int syncDirection_ = 0;
    int syncPosition_ = 0;
};

// The scroll view of a workbook window around its sheet view, as the window
// set-up makes it: both scroll bars, no border, a line scroll of 24 points,
// the workbook rulers. The window puts it into its split view and gives the
// rulers and the splits their sheet (updateRuler, updateSplits) whenever it
// changes sheets.
SyncScrollView* makeWorkbookScrollView(SheetView* view, QWidget* parent);

}  // namespace vorn
