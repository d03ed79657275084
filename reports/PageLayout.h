#pragma once
// The page of the report editor as plain data: paper size, zoom, the four
// margin lines, the grid, the header and footer tags in stacking order
// (bottom-most first) and the selection. The editing view draws it and
// feeds it the user's gestures; everything it decides lives here so that it
// is tested without a window.
//
// Split over: PageLayout.cpp (paper, zoom, margins, grid, selection),
// PageArrange.cpp (moving, nudging, aligning, rows, columns, restacking,
// the resize zones of a tag).
//
// Page points have their origin at the paper's lower-left corner, y upward.
// Margins are the positions of the lines, not distances from the edges;
// -1 stands for a margin not set yet.

#include "reports/ReportTag.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct TagFrame {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float maxX() const { return x + width; }
    float maxY() const { return y + height; }
    bool intersects(const TagFrame& other) const;
    // Edges may touch.
    bool insideOf(const TagFrame& outer) const;
    bool operator==(const TagFrame&) const = default;
};

TagFrame frameOf(const ReportTag& tag);
void setFrameOf(ReportTag& tag, const TagFrame& frame);

struct PageTag {
    int id = 0;  // unique within its page, never reused
    ReportTag tag;
    // Stacking class a restack reads: 0 back, 1 normal, 2 front.
    signed char order = 1;
};

// The number at the start of a zoom item's title ("75%" gives 0.75); none
// when the title does not start with a positive number.
std::optional<double> zoomFromTitle(const std::string& title);
// A grid spacing typed by the user: its leading integer, at least 1.
int gridSpacingFromText(const std::string& text);

class PageLayout {
public:
    double pageWid = 0.0;
    double pageHi = 0.0;
    double topMarg = -1.0;
    double bottomMarg = -1.0;
    double leftMarg = -1.0;
    double rightMarg = -1.0;
    double scale = 1.0;
    bool hasGrid = false;
    int gridSpacing = 5;

    // Paper size and zoom. A zoom that is not a positive number is ignored
    // (the paper still changes); margins come onto the new paper; when the
    // paper size changes, tags off the new paper are clamped onto it in page
    // points, so a zoom change alone moves nothing.
    void figureScale(double width, double height, double zoom);
    void takeOrientation(int landscape);

    // One margin after its clamp; the value stored.
    double setTopMarg(double value);
    double setBottomMarg(double value);
    double setLeftMarg(double value);
    double setRightMarg(double value);
    // Top, bottom, left, right in this order, each clamp seeing the earlier.
    void setMargins(double left, double right, double top, double bottom);
    void getMargins(double& left, double& right, double& top, double& bottom) const;
    // 72 points inside every edge, unclamped.
    void resetMargins();

    // Spacings below 1 become 1.
    void setGrid(int spacing);
    int getGrid() const { return gridSpacing; }

    // Which margin line a press at p hits (within a point), tested top,
    // bottom, right, left.
    enum class Margin { None, Top, Bottom, Right, Left };
    Margin marginAt(double x, double y) const;
    void moveMargin(Margin which, double x, double y);

    // Tags.
    const std::vector<PageTag>& tags() const { return tags_; }
    PageTag* tagWithId(int id);
    const PageTag* tagWithId(int id) const;
    // Added on top; answers its id.
    int addTag(const ReportTag& tag, signed char order = 1);
    void removeTag(int id);
    void cleanSelf();
    // The top-most tag under a point, or 0.
    int tagAt(double x, double y) const;
    // Changes a frame as is (the view records the undo).
    void setTagFrame(int id, const TagFrame& frame);

    // Selection, in the order tags were selected.
    const std::vector<int>& selection() const { return selected_; }
    bool isSelected(int id) const;
    void addToSelection(int id);
    void removeFromSelection(int id);
    void clearSelection() { selected_.clear(); }
    // The selected tags are removed from the page.
    void clearSelected();

    // Arrangement (PageArrange.cpp). Each answers the tags whose frames it
    // changed, with their frames before, so the view can record them.
    struct Moved {
        int id;
        TagFrame before;
    };
    // Moves the other selected tags by the offset from `from` to `to`.
    std::vector<Moved> moveSelected(int mover, const TagFrame& from, const TagFrame& to);
    // Arrow keys: each selected tag that stays wholly on the paper moves.
    std::vector<Moved> nudgeSelected(float dx, float dy);
    std::vector<Moved> alignToGrid();
    // False, with the tags before the one that did not fit moved, when the
    // row or column leaves the paper.
    bool makeRow(std::vector<Moved>& moved);
    bool makeColumn(std::vector<Moved>& moved);
    void bringToFront();
    void sendToBack();

    TagFrame paperRect() const {
        return TagFrame{0.0f, 0.0f, static_cast<float>(pageWid), static_cast<float>(pageHi)};
    }

private:
    bool originOnPage(float x, float y) const;
    std::vector<PageTag*> selectedTags();
    void restack(signed char selectedOrder);
    void clampTagsOntoPaper();

    std::vector<PageTag> tags_;
    std::vector<int> selected_;
    int nextId_ = 1;
};

// The resize zone of a press at (x, y) in a tag's own coordinates measured
// from its top-left corner, y downward: 0 top-left, 1 top, 2 top-right,
// 3 left, 4 right, 5 bottom-left, 6 bottom, 7 bottom-right, 8 move. Text
// tags test the top rows first, image tags the bottom.
int tagZone(const TagFrame& frame, double x, double yFromTop, bool bottomFirst);
// One step of a drag in a zone by (dx, dy) page points; none when a resize
// would leave no width or height.
std::optional<TagFrame> zoneStep(const TagFrame& frame, int zone, float dx, float dy);

}  // namespace vorn
