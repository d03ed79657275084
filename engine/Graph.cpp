#include "engine/Graph.h"

#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/pFont.h"
#include "platform/foundation/Environment.h"

#include <algorithm>
#include <cmath>

namespace vorn {

GraphRenderer::~GraphRenderer() = default;

void GraphRenderer::uncache() {}

void Graph::init(Cells* store, const VRect& rect) {
    *this = Graph{};
    myCells = store;
    frame = rect;
    number = static_cast<int>(std::floor(Environment::shared().now()));
    order = 0;
}

void Graph::free() {
    renderer.reset();
    image.clear();
    image.shrink_to_fit();
    ranges.clear();
    hasCache = false;
}

void Graph::setTypeAndRange(int chartType, CellAddress start, CellAddress end) {
    type = chartType;
    sortRange(start, end);
    const GraphRange data{start, end, myCells ? myCells->sheetKey() : std::uint16_t{0}};
    if (ranges.empty())
        ranges.push_back(data);
    else
        ranges.front() = data;
    uncache();
}

void Graph::setGraphToImage(const ByteBuffer& picture, int kind) {
    image = picture;
    type = kind == kGraphImageEPS ? kGraphImageEPS : kGraphImageBitmap;
    uncache();
}

void Graph::setLineGraphLocation(double x1, double y1, double x2, double y2) {
    frame.x = std::min(x1, x2);
    frame.y = std::min(y1, y2);
    frame.width = std::fabs(x2 - x1);
    frame.height = std::fabs(y2 - y1);
    // Own coordinates: x from the left edge, y upward from the bottom edge.
    lineStart = VPoint{x1 - frame.x, frame.maxY() - y1};
    lineEnd = VPoint{x2 - frame.x, frame.maxY() - y2};
    uncache();
}

void Graph::setRect(const VRect& rect) {
    frame = rect;
    uncache();
}

void Graph::setFont(const pFont* font, const VPoint&) {
    if (font && myCells) fontNum = myCells->fonts().findFontNum(font);
    uncache();
}

void Graph::setColor(ColorWord word, const VPoint&) {
    color = word;
    uncache();
}

void Graph::setPattern(int pattern, const VPoint&) {
    color = combinePattern(color, pattern);
    uncache();
}

int Graph::hitPoint(const VPoint& point, int) const {
    const bool inFrame = point.x >= frame.minX() && point.x <= frame.maxX() && point.y >= frame.minY() &&
                         point.y <= frame.maxY();
    if (type == kGraphOval) {
        if (!inFrame || frame.width <= 0.0 || frame.height <= 0.0) return 0;
        const double dx = (point.x - (frame.x + frame.width / 2.0)) / (frame.width / 2.0);
        const double dy = (point.y - (frame.y + frame.height / 2.0)) / (frame.height / 2.0);
        return dx * dx + dy * dy <= 1.0 ? 1 : 0;
    }
    if (type == kGraphLine) {
        // Within three points of the segment.
        const double ax = frame.x + lineStart.x, ay = frame.maxY() - lineStart.y;
        const double bx = frame.x + lineEnd.x, by = frame.maxY() - lineEnd.y;
        const double vx = bx - ax, vy = by - ay;
        const double length2 = vx * vx + vy * vy;
        double t = length2 > 0.0 ? ((point.x - ax) * vx + (point.y - ay) * vy) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = ax + t * vx - point.x, ey = ay + t * vy - point.y;
        return ex * ex + ey * ey <= 9.0 ? 1 : 0;
    }
    return inFrame ? 1 : 0;
}

void Graph::uncache() {
    hasCache = false;
    if (renderer) renderer->uncache();
}

void Graph::offsetInRangeBy(CellAddress s1, CellAddress s2, std::uint16_t key, int dr, int dc) {
    bool moved = false;
    for (auto& range : ranges) {
        if (range.key != key) continue;
        bool changed = false;
        for (CellAddress* corner : {&range.first, &range.last}) {
            if (cellInRange(*corner, s1, s2)) {
                *corner = offsetAllAddress(*corner, dr, dc);
                changed = true;
            }
        }
        if (changed) {
            sortRange(range.first, range.last);
            moved = true;
        }
    }
    if (moved) uncache();
}

void Graph::growRange(CellAddress start, CellAddress end, std::uint16_t key) {
    bool grown = false;
    for (auto& range : ranges) {
        if (range.key != key) continue;
        if (rowOfAddress(range.first) != rowOfAddress(start) || rowOfAddress(range.last) != rowOfAddress(end)) continue;
        if (colOfAddress(range.first) < colOfAddress(start) || colOfAddress(range.last) > colOfAddress(end)) continue;
        range.last = offsetAllAddress(range.last, 1, 0);
        grown = true;
    }
    if (grown) uncache();
}

}  // namespace vorn
