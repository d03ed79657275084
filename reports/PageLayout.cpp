/*
 * Keeps a report page's paper, margins, tags and selection in step. figureScale sets the paper,
 * brings the margins into range and moves stray tags back on; the single margin setters clamp a
 * line against the paper edge and its opposite line. Tags live in tags_, while the selection holds
 * only their ids, which selectedTags turns into pointers when needed. Those pointers are good only
 * until tags are added, removed or reordered.
 */
#include "reports/PageLayout.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vorn {

bool TagFrame::intersects(const TagFrame& other) const {
    if (width <= 0.0f || height <= 0.0f || other.width <= 0.0f || other.height <= 0.0f) return false;
    // The comparisons are strict, so frames that merely share an edge do not intersect.
    return x < other.maxX() && other.x < maxX() && y < other.maxY() && other.y < maxY();
}

bool TagFrame::insideOf(const TagFrame& outer) const {
    return x >= outer.x && y >= outer.y && maxX() <= outer.maxX() && maxY() <= outer.maxY();
}

TagFrame frameOf(const ReportTag& tag) { return TagFrame{tag.x, tag.y, tag.width, tag.height}; }

void setFrameOf(ReportTag& tag, const TagFrame& frame) {
    tag.x = frame.x;
    tag.y = frame.y;
    tag.width = frame.width;
    tag.height = frame.height;
}

std::optional<double> zoomFromTitle(const std::string& title) {
    const char* start = title.c_str();
    char* end = nullptr;
    errno = 0;
    const double number = std::strtod(start, &end);
    // A title such as "Fit" holds no number and "1e999" overflows with ERANGE; both give none.
    if (end == start || errno == ERANGE || !std::isfinite(number) || number <= 0.0) return std::nullopt;
    return number / 100.0;
}

int gridSpacingFromText(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    // strtol saturates on overflow, so a huge number ends at 1000, while 0 and negatives end at 1.
    const long number = std::strtol(start, &end, 10);
    if (end == start) return 1;
    // Beyond a thousand points the grid is a cross or two on any paper.
    return static_cast<int>(std::clamp(number, 1L, 1000L));
}

void PageLayout::figureScale(double width, double height, double zoom) {
    // Compared before the new size is stored; afterwards the two would look equal.
    const bool paperChanged = width != pageWid || height != pageHi;
    pageWid = width;
    pageHi = height;
    const double w = width;
    const double h = height;
    // Top and right are settled first because bottom and left are clamped against them. On paper
    // 792 high, an unset top becomes 720 and a stored 900 becomes 787; the floor of 10 leaves room
    // for the opposite line at 5.
    if (topMarg == -1.0) topMarg = h - 72.0;
    else if (topMarg > h - 5.0) topMarg = h - 5.0;
    else if (topMarg < 10.0) topMarg = 10.0;
    if (rightMarg == -1.0) rightMarg = w - 72.0;
    else if (rightMarg > w - 5.0) rightMarg = w - 5.0;
    else if (rightMarg < 10.0) rightMarg = 10.0;
    if (leftMarg == -1.0) leftMarg = 72.0;
    else if (leftMarg < 5.0) leftMarg = 5.0;
    else if (leftMarg > rightMarg - 5.0) leftMarg = rightMarg - 5.0;
    if (bottomMarg == -1.0) bottomMarg = 72.0;
    else if (bottomMarg > topMarg - 5.0) bottomMarg = topMarg - 5.0;
    else if (bottomMarg < 5.0) bottomMarg = 5.0;
    // A zoom of zero or less would divide by zero when scaling the view.
    if (std::isfinite(zoom) && zoom > 0.0) scale = zoom;
    if (paperChanged) clampTagsOntoPaper();
}

void PageLayout::clampTagsOntoPaper() {
    const TagFrame paper = paperRect();
    for (PageTag& item : tags_) {
        TagFrame f = frameOf(item.tag);
        if (f.insideOf(paper)) continue;
        // The inner max keeps clamp's upper bound from falling below its lower one, which would be
        // undefined. A tag wider than the paper goes to 0 with its size kept; one of width 100 at
        // x 600 on paper 595 wide goes to 495.
        f.x = std::clamp(f.x, 0.0f, std::max(0.0f, paper.width - f.width));
        f.y = std::clamp(f.y, 0.0f, std::max(0.0f, paper.height - f.height));
        setFrameOf(item.tag, f);
    }
}

void PageLayout::takeOrientation(int landscape) {
    const bool wide = pageWid > pageHi;
    const bool tall = pageHi > pageWid;
    // Square paper is neither wide nor tall, so it stays as it is, margins included.
    if ((landscape == 0 && wide) || (landscape != 0 && tall)) {
        figureScale(pageHi, pageWid, scale);
        resetMargins();
    }
}

double PageLayout::setTopMarg(double value) {
    if (value > pageHi - 5.0) value = pageHi - 5.0;
    else if (value < bottomMarg + 5.0) value = bottomMarg + 5.0;
    return topMarg = value;
}

double PageLayout::setBottomMarg(double value) {
    if (value < 5.0) value = 5.0;
    else if (value > topMarg - 5.0) value = topMarg - 5.0;
    return bottomMarg = value;
}

double PageLayout::setLeftMarg(double value) {
    if (value < 5.0) value = 5.0;
    else if (value > rightMarg - 5.0) value = rightMarg - 5.0;
    return leftMarg = value;
}

double PageLayout::setRightMarg(double value) {
    if (value > pageWid - 5.0) value = pageWid - 5.0;
    else if (value < leftMarg + 5.0) value = leftMarg + 5.0;
    return rightMarg = value;
}

void PageLayout::setMargins(double left, double right, double top, double bottom) {
    // A NaN would pass every clamp unchanged.
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom)) return;
    // On paper 792 high with an old bottom of 72, asking for top 50 and bottom 20 gives 77 and 20,
    // since top is clamped before bottom moves.
    setTopMarg(top);
    setBottomMarg(bottom);
    setLeftMarg(left);
    setRightMarg(right);
}

void PageLayout::getMargins(double& left, double& right, double& top, double& bottom) const {
    left = leftMarg;
    right = rightMarg;
    top = topMarg;
    bottom = bottomMarg;
}

void PageLayout::resetMargins() {
    leftMarg = 72.0;
    bottomMarg = 72.0;
    rightMarg = pageWid - 72.0;
    topMarg = pageHi - 72.0;
}

void PageLayout::setGrid(int spacing) { gridSpacing = std::max(1, spacing); }

PageLayout::Margin PageLayout::marginAt(double x, double y) const {
    // Where two lines cross, the earlier test wins, so a press there takes top or bottom rather
    // than a side.
    if (y >= topMarg - 1.0 && y <= topMarg + 1.0) return Margin::Top;
    if (y >= bottomMarg - 1.0 && y <= bottomMarg + 1.0) return Margin::Bottom;
    if (x >= rightMarg - 1.0 && x <= rightMarg + 1.0) return Margin::Right;
    if (x >= leftMarg - 1.0 && x <= leftMarg + 1.0) return Margin::Left;
    return Margin::None;
}

void PageLayout::moveMargin(Margin which, double x, double y) {
    switch (which) {
    case Margin::Top: setTopMarg(y); break;
    case Margin::Bottom: setBottomMarg(y); break;
    case Margin::Right: setRightMarg(x); break;
    case Margin::Left: setLeftMarg(x); break;
    case Margin::None: break;
    }
}

PageTag* PageLayout::tagWithId(int id) {
    for (PageTag& item : tags_)
        if (item.id == id) return &item;
    return nullptr;
}

const PageTag* PageLayout::tagWithId(int id) const { return const_cast<PageLayout*>(this)->tagWithId(id); }

int PageLayout::addTag(const ReportTag& tag, signed char order) {
    // Ids start at 1 and cleanSelf does not restart them, so 0 is free to mean no tag.
    tags_.push_back(PageTag{nextId_, tag, order});
    return nextId_++;
}

void PageLayout::removeTag(int id) {
    // The id leaves the selection as well, so none there outlives its tag.
    removeFromSelection(id);
    std::erase_if(tags_, [id](const PageTag& item) { return item.id == id; });
}

void PageLayout::cleanSelf() {
    tags_.clear();
    selected_.clear();
}

int PageLayout::tagAt(double x, double y) const {
    // The list runs from bottom to top, so the reverse walk meets the top-most tag first; edges
    // count as hits.
    for (auto it = tags_.rbegin(); it != tags_.rend(); ++it) {
        const TagFrame f = frameOf(it->tag);
        if (x >= f.x && x <= f.maxX() && y >= f.y && y <= f.maxY()) return it->id;
    }
    return 0;
}

void PageLayout::setTagFrame(int id, const TagFrame& frame) {
    if (PageTag* item = tagWithId(id)) setFrameOf(item->tag, frame);
}

bool PageLayout::isSelected(int id) const { return std::find(selected_.begin(), selected_.end(), id) != selected_.end(); }

void PageLayout::addToSelection(int id) {
    if (tagWithId(id) && !isSelected(id)) selected_.push_back(id);
}

void PageLayout::removeFromSelection(int id) { std::erase(selected_, id); }

void PageLayout::clearSelected() {
    // A copy is needed because removeTag erases from selected_, which would invalidate a loop
    // running over it.
    const std::vector<int> gone = selected_;
    for (int id : gone) removeTag(id);
    selected_.clear();
}

std::vector<PageTag*> PageLayout::selectedTags() {
    std::vector<PageTag*> out;
    for (int id : selected_)
        if (PageTag* item = tagWithId(id)) out.push_back(item);
    return out;
}

}  // namespace vorn
