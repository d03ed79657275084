/*
 * Moves, aligns, stacks and resizes the tags of a page. The arranging methods change tags in place
 * through the pointers selectedTags gives, and hand back each tag's id with its frame from before
 * the change, so the caller can undo it. Restacking reorders the tag list itself and reports
 * nothing. tagZone and zoneStep keep no state: one turns a press into a zone number, the other
 * applies a drag to that zone.
 */
#include "reports/PageLayout.h"

#include <algorithm>
#include <cmath>

namespace vorn {

bool PageLayout::originOnPage(float x, float y) const { return x >= 0.0f && x < pageWid && y >= 0.0f && y < pageHi; }

std::vector<PageLayout::Moved> PageLayout::moveSelected(int mover, const TagFrame& from, const TagFrame& to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    std::vector<Moved> moved;
    for (PageTag* item : selectedTags()) {
        // The mover is left out, so its own frame is neither changed nor reported here.
        if (item->id == mover) continue;
        const TagFrame before = frameOf(item->tag);
        item->tag.x += dx;
        item->tag.y += dy;
        moved.push_back({item->id, before});
    }
    return moved;
}

std::vector<PageLayout::Moved> PageLayout::nudgeSelected(float dx, float dy) {
    std::vector<Moved> moved;
    const TagFrame paper = paperRect();
    for (PageTag* item : selectedTags()) {
        const TagFrame before = frameOf(item->tag);
        TagFrame after = before;
        after.x += dx;
        after.y += dy;
        // Each tag is judged alone, so one at the edge stays put while the others move.
        if (!after.insideOf(paper)) continue;
        setFrameOf(item->tag, after);
        moved.push_back({item->id, before});
    }
    return moved;
}

std::vector<PageLayout::Moved> PageLayout::alignToGrid() {
    const int n = std::max(1, gridSpacing);
    // The remainder of the truncated coordinate, with the dividend's sign:
    // 12.7 goes to 10.7 and -3.2 to -0.2 with a spacing of 5.
    auto snap = [n](float v) {
        const double whole = std::trunc(static_cast<double>(v));
        // Converting a NaN, an infinity or a value outside int's range to int is undefined, so
        // such coordinates stay as they are.
        if (!std::isfinite(whole) || std::fabs(whole) > 2.0e9) return v;
        const int remainder = static_cast<int>(whole) % n;
        return v - static_cast<float>(remainder);
    };
    std::vector<Moved> moved;
    for (PageTag* item : selectedTags()) {
        const TagFrame before = frameOf(item->tag);
        item->tag.x = snap(item->tag.x);
        item->tag.y = snap(item->tag.y);
        moved.push_back({item->id, before});
    }
    return moved;
}

bool PageLayout::makeRow(std::vector<Moved>& moved) {
    std::vector<PageTag*> row = selectedTags();
    std::stable_sort(row.begin(), row.end(), [](const PageTag* a, const PageTag* b) { return a->tag.x < b->tag.x; });
    if (row.size() < 2) return true;
    const float rowY = row[0]->tag.y;
    float cursor = row[0]->tag.x + row[0]->tag.width;
    // With tags at x 10 (width 30), 50 (width 20) and 100, the gap is 50 - 40 = 10 and the third
    // lands at 70 + 10 = 80. An overlap gives 5; a gap of zero is kept.
    float gap = row[1]->tag.x - cursor;
    if (gap < 0.0f) gap = 5.0f;
    for (std::size_t i = 1; i < row.size(); ++i) {
        const float x = cursor + gap;
        if (!originOnPage(x, rowY)) return false;
        moved.push_back({row[i]->id, frameOf(row[i]->tag)});
        row[i]->tag.x = x;
        row[i]->tag.y = rowY;
        cursor = x + row[i]->tag.width;
    }
    return true;
}

bool PageLayout::makeColumn(std::vector<Moved>& moved) {
    std::vector<PageTag*> column = selectedTags();
    std::stable_sort(column.begin(), column.end(),
                     [](const PageTag* a, const PageTag* b) { return a->tag.y > b->tag.y; });
    if (column.size() < 2) return true;
    const float columnX = column[0]->tag.x;
    float cursor = column[0]->tag.y;
    // A first tag at y 700 and a second at 650 with height 20 give a gap of 700 - 670 = 30;
    // touching or overlapping tags get 5.
    float gap = cursor - (column[1]->tag.y + column[1]->tag.height);
    if (gap <= 0.0f) gap = 5.0f;
    for (std::size_t i = 1; i < column.size(); ++i) {
        const float y = cursor - column[i]->tag.height - gap;
        if (!originOnPage(columnX, y)) return false;
        moved.push_back({column[i]->id, frameOf(column[i]->tag)});
        column[i]->tag.x = columnX;
        column[i]->tag.y = y;
        cursor = y;
    }
    return true;
}

// The selected tags get an order below or above normal, and the stable sort keeps the sequence
// within each class. Resetting every order to 1 lets the next restack start level.
void PageLayout::restack(signed char selectedOrder) {
    for (PageTag* item : selectedTags()) item->order = selectedOrder;
    std::stable_sort(tags_.begin(), tags_.end(), [](const PageTag& a, const PageTag& b) { return a.order < b.order; });
    for (PageTag& item : tags_) item.order = 1;
}

void PageLayout::bringToFront() { restack(2); }
void PageLayout::sendToBack() { restack(0); }

int tagZone(const TagFrame& frame, double x, double yFromTop, bool bottomFirst) {
    const int column = x <= 5.0 ? 0 : x >= frame.width - 5.0 ? 2 : 1;
    const bool top = yFromTop <= 5.0;
    const bool bottom = yFromTop >= frame.height - 5.0;
    int row = 1;
    if (bottomFirst) row = bottom ? 2 : top ? 0 : 1;
    else row = top ? 0 : bottom ? 2 : 1;
    // On a tag of 100 by 40, a press at (98, 20) gives row 1 and column 2, so zone 4.
    static constexpr int kZones[3][3] = {{0, 1, 2}, {3, 8, 4}, {5, 6, 7}};
    return kZones[row][column];
}

std::optional<TagFrame> zoneStep(const TagFrame& frame, int zone, float dx, float dy) {
    TagFrame r = frame;
    switch (zone) {
    case 0: r.x += dx, r.width -= dx, r.height += dy; break;
    case 1: r.height += dy; break;
    case 2: r.width += dx, r.height += dy; break;
    case 3: r.x += dx, r.width -= dx; break;
    case 4: r.width += dx; break;
    // Bottom zones change y and height together so the top edge stays: y 100, height 20 and dy 5
    // give 105 and 15, with the top still at 120.
    case 5: r.x += dx, r.width -= dx, r.y += dy, r.height -= dy; break;
    case 6: r.y += dy, r.height -= dy; break;
    case 7: r.width += dx, r.y += dy, r.height -= dy; break;
    default: r.x += dx, r.y += dy; return r;
    }
    // Written as a negation so that a NaN size is refused too.
    if (!(r.width > 0.0f && r.height > 0.0f)) return std::nullopt;
    return r;
}

}  // namespace vorn
