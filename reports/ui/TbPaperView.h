#pragma once
// The page of the Report panel: one sheet of paper of the report being
// edited at a zoom, with its margin lines, an optional grid of crosses and
// the header and footer tags, which the user selects, moves, resizes,
// nudges, arranges and drops here. What is decided about the page lives in
// PageLayout (reports/); this view draws it and turns gestures into it.
//
// Spread over:
//   TbPaperView.cpp       paper, zoom, grid, drawing, report transfer
//   TbPaperViewMouse.cpp  the press, move and release machine of margin
//                         drags, rubber bands and tag drags; keys; in-place
//                         editing
//   TbPaperViewDrops.cpp  dropped tags and image files
//
// A completed tag drag or arrow-key move is one "Undo alter tag" step on
// the undo manager the panel gives it (its own workbook's).

#include "reports/PageLayout.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QMimeData;

namespace vorn {

class MiscUndoManager;
class ReportFormat;

// What a placed text tag of a kind shows, and the caption of its palette tag.
std::string tagSample(int type);
std::string tagCaption(int type);

class TbPaperView : public QWidget {
public:
    explicit TbPaperView(QWidget* parent = nullptr);
    ~TbPaperView() override;

    PageLayout& layout() { return page_; }
    const PageLayout& layout() const { return page_; }

    // Paper and zoom; a zoom that is no positive number keeps the zoom.
    void figureScale(double width, double height, double zoom);
    // The zoom from an item title such as "75%"; one without a number is
    // ignored.
    void setScale(const std::string& title);
    void set100();
    void takeOrientation(int landscape);

    void setMargins(double left, double right, double top, double bottom);
    void getMargins(double& left, double& right, double& top, double& bottom) const;
    void resetMargins();

    void switchGrid(QAbstractButton* sender);
    void setGrid(int spacing);
    int getGrid() const { return page_.getGrid(); }
    // The grid picture of a paper: a cross at every grid point, transparent
    // elsewhere; a spacing below 1 is taken as 1.
    static QImage buildGridImage(int spacing, double width, double height);

    // Report transfer.
    void cleanSelf();
    void addTag(const ReportTag& tag);
    // Margins, scale 1.0 and the tags bottom-most first.
    void suckOff(ReportFormat& report) const;

    // Arrangement of the selected tags.
    void clear();
    void alignToGrid();
    void makeRow();
    void makeColumn();
    void bringToFront();
    void sendToBack();

    // Where frame changes are recorded (null: nowhere), who is told that
    // the page changed, and the zoom control set100 sets.
    void setUndoManager(MiscUndoManager* manager) { undo_ = manager; }
    void setOwner(std::function<void()> changed) { owner_ = std::move(changed); }
    void setScaler(QComboBox* scaler);

    // Page points from the view's and back.
    QPointF toPage(const QPointF& viewPoint) const;
    QRectF toView(const TagFrame& frame) const;

    // The tag's picture, read from its file the first time it is needed;
    // null when the file holds no readable image.
    const QImage* imageFor(const ReportTag& tag);

    // A drop at a point of the page: a dragged text tag, or image files
    // (those that hold no readable image are skipped), or a font for the
    // text tag under the point. True when the page changed; after a tag or
    // image drop the selection is what was added.
    bool performDrop(const QMimeData* data, const QPointF& pagePoint);

    // A frame change made through the view, recorded for undo.
    void setTagFrame(int id, const TagFrame& frame);
    // The frames before a change, as one undoable step.
    void recordFrames(const std::vector<PageLayout::Moved>& before);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class Gesture { None, Margin, TagPress, TagDrag, Band };

    void restoreFrames(const std::vector<PageLayout::Moved>& frames);
    void changed();
    void drawTag(QPainter& painter, const PageTag& item);
    void drawKnobs(QPainter& painter, const TagFrame& frame);
    void startEditing(int id);
    void finishEditing();
    void bandSelect(const TagFrame& band);

    PageLayout page_;
    QImage gridImage_;
    MiscUndoManager* undo_ = nullptr;
    std::function<void()> owner_;
    QPointer<QComboBox> scaler_;

    // The gesture under way.
    Gesture gesture_ = Gesture::None;
    PageLayout::Margin margin_ = PageLayout::Margin::None;
    QPointF pressPoint_;  // page points
    QPointF lastPoint_;
    bool moved_ = false;
    bool shiftPress_ = false;
    int pressedTag_ = 0;
    int zone_ = 8;
    std::vector<PageLayout::Moved> dragStart_;

    QLineEdit* editor_ = nullptr;
    int editedTag_ = 0;

    struct LoadedImage {
        bool loaded = false;
        QImage image;
    };
    std::map<std::string, LoadedImage> images_;
};

}  // namespace vorn
