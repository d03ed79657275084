/*
 * Keeps a floating graph's frame, look and hit testing, and passes what concerns its drawing to
 * the renderer it owns. Sheet points have y growing downwards and object points y growing upwards,
 * so hits are converted first and then tested against knobs, chart picture or shape outline. A
 * graph may have no renderer, so calls to it are guarded. Resizing and title changes go through
 * uncache, which clears the graph's own flag and tells the renderer.
 */
#include "engine/Graph.h"

#include "engine/Cells.h"
#include "engine/pFont.h"
#include "platform/foundation/Environment.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Null until a factory is installed; init then leaves a new graph without a renderer.
GraphRendererFactory rendererFactory = nullptr;

}  // namespace

GraphRenderer::~GraphRenderer() = default;
void GraphRenderer::uncache() {}
bool GraphRenderer::opaqueAt(const VPoint&) const { return true; }
void GraphRenderer::setColorAt(const VPoint&, ColorWord) {}
void GraphRenderer::setPatternAt(const VPoint&, int) {}
void GraphRenderer::setSize(int, int) {}
int GraphRenderer::orientation() const { return 0; }
void GraphRenderer::setOrientation(int) {}
void GraphRenderer::setYLabelRot(double) {}
void GraphRenderer::setLineCoord(double, double, double, double) {}
void GraphRenderer::getLineCoord(double& x1, double& y1, double& x2, double& y2) const { x1 = y1 = x2 = y2 = 0.0; }
ByteBuffer GraphRenderer::writeRecord() const { return ByteBuffer(); }
void GraphRenderer::readRecord(ByteView) {}
ByteBuffer GraphRenderer::richTextOf(const std::string& plain) const { return ByteBuffer(plain.begin(), plain.end()); }

// Graphs already set up keep their renderers, since init alone reads the factory. The returned
// value lets a caller put the former one back.
GraphRendererFactory setGraphRendererFactory(GraphRendererFactory factory) {
    const GraphRendererFactory previous = rendererFactory;
    rendererFactory = factory;
    return previous;
}

// Assigning a fresh Graph drops whatever the object held before, its old renderer included. The
// factory runs last, so the renderer is made for a graph whose store, frame and ranges are already
// set.
int Graph::init(Cells* store, const VRect& rect) {
    *this = Graph{};
    cells = store;
    graphNumber = static_cast<int>(std::floor(Environment::shared().now()));
    colors.fill(0);
    colors[0] = 0xffffff;
    setRect(rect);
    dataSheet = store ? store->sheetKey() : std::uint16_t{0};
    extraStart.fill(CellAddress::none());
    // With both corners none, an extra slot is unused and the range code skips it.
    extraEnd.fill(CellAddress::none());
    extraFirst.fill(-1);
    extraLast.fill(-1);
    extraSheet.fill(dataSheet);
    topTitleSheet = sideTitleSheet = dataSheet;
    if (rendererFactory) chart = rendererFactory(store, this);
    return graphNumber;
}

// The number, frame and ranges stay; what goes is the renderer, the buffers and the texts.
void Graph::free() {
    chart.reset();
    image = ByteBuffer();
    rtfData = ByteBuffer();
    name.clear();
    text.clear();
    commandName.clear();
    commandArgument.clear();
    topTitleText.reset();
    sideTitleText.reset();
    cacheValid = 0;
}

void Graph::setType(int kind) {
    type = kind;
    if (kind > 255) {
        colors[0] = 0xffffff;
        hasClearBkg = 0;
        borderColor = 0;
        setBorderSize(1.0);
    }
    // The content is made when the box has no text yet; without a renderer it stays empty.
    if (kind == kGraphText && text.empty()) rtfData = chart ? chart->richTextOf("Rich Text") : ByteBuffer();
    if (kind == kGraphLine) {
        // For a line these two fields are its arrow heads, so the chart default of 1 must be
        // cleared.
        topRowLabels = 0;
        leftColumnLabels = 0;
        setLineCoord(3.0, 3.0, bounds.width - 6.0, bounds.height - 6.0);
    }
}

// Compares sizes alone, so a pure move leaves the cached picture valid. An image is not uncached
// on resizing either.
void Graph::setRect(const VRect& rect) {
    frame = rect;
    if (rect.width != bounds.width || rect.height != bounds.height) {
        bounds = VRect{0.0, 0.0, rect.width, rect.height};
        if (!isImage()) uncache();
    }
    bounds.x = bounds.y = 0.0;
}

// Shifts by the frame's origin and flips y. With a frame at (10, 20) sized 100 by 50, the sheet
// point (30, 30) becomes (20, 40); convertPointToGlobal turns it back into (30, 30).
void Graph::convertPointToLocal(VPoint& p) const {
    p.x -= frame.x;
    p.y = frame.height - (p.y - frame.y);
}

void Graph::convertPointToGlobal(VPoint& p) const {
    p.y = frame.height - p.y;
    p.x += frame.x;
    p.y += frame.y;
}

void Graph::setTextStuff(const std::string& title) {
    uncache();
    text = title;
}

// Each kind other than EPS is taken as a bitmap, so type ends as one of the two image codes.
void Graph::setGraphToImage(const ByteBuffer& picture, int kind) {
    image = picture;
    type = kind == kGraphImageEPS ? kGraphImageEPS : kGraphImageBitmap;
}

void Graph::setFont(const pFont* font, int slot) {
    if (slot < 0 || slot >= kGraphFontSlots || !font || !cells) return;
    fonts[static_cast<std::size_t>(slot)] = cells->fonts().findFontNum(font);
}

pFont* Graph::getFont(int slot) const {
    if (!cells) return nullptr;
    const int at = slot >= 0 && slot < kGraphFontSlots ? slot : 0;
    return cells->fonts().fontAt(fonts[static_cast<std::size_t>(at)]);
}

// Converting a NaN or a double too large for an int is undefined, so such widths become 1. Others
// lose their fraction: 2.7 gives 2.
void Graph::setBorderSize(double width) {
    borderWidth = std::isfinite(width) && std::fabs(width) < 1e9 ? static_cast<int>(width) : 1;
}

void Graph::setLineCoord(double x1, double y1, double x2, double y2) {
    if (chart) chart->setLineCoord(x1, y1, x2, y2);
}

// The frame must be set before the end points, which are converted with its new origin and height.
// With border 1 the margin is 3, so a line from (10, 20) to (50, 40) gets the frame (7, 17) sized
// 46 by 26 and the object end points (3, 23) and (43, 3).
void Graph::setLineGraphLocation(double x1, double y1, double x2, double y2) {
    const double m = borderWidth + 2.0;
    const double xmin = std::min(x1, x2), xmax = std::max(x1, x2);
    const double ymin = std::min(y1, y2), ymax = std::max(y1, y2);
    setRect(VRect{xmin - m, ymin - m, (xmax - xmin) + 2.0 * m, (ymax - ymin) + 2.0 * m});
    setLineCoord(x1 - frame.x, frame.height - (y1 - frame.y), x2 - frame.x, frame.height - (y2 - frame.y));
    bounds = VRect{0.0, 0.0, frame.width, frame.height};
}

void Graph::uncache() {
    cacheValid = 0;
    if (chart) chart->uncache();
}

// Knobs run clockwise from 1 at the lower left: 3 upper left, 5 upper right, 7 lower right, even
// numbers at the middles of the sides. A line has just two, 3 at its first end point and 7 at its
// second. The left edge is tested first, so it wins where the knobs of a very narrow graph
// overlap.
int Graph::corner(const VPoint& q) const {
    const double w = bounds.width, h = bounds.height;
    if (type == kGraphLine) {
        double x1, y1, x2, y2;
        if (!chart) return 0;
        chart->getLineCoord(x1, y1, x2, y2);
        const auto near = [&](double x, double y) { return std::fabs(q.x - x) <= 3.0 && std::fabs(q.y - y) <= 3.0; };
        if (near(x1, y1)) return 3;
        if (near(x2, y2)) return 7;
        return 0;
    }
    const bool midY = q.y >= h / 2.0 - 2.5 && q.y <= h / 2.0 + 2.5;
    if (q.x <= 5.0) return q.y <= 5.0 ? 1 : midY ? 2 : q.y >= h - 5.0 ? 3 : 0;
    if (q.x >= w / 2.0 - 2.5 && q.x <= w / 2.0 + 2.5) return q.y <= 5.0 ? 8 : q.y >= h - 5.0 ? 4 : 0;
    if (q.x >= w - 5.0) return q.y <= 5.0 ? 7 : midY ? 6 : q.y >= h - 5.0 ? 5 : 0;
    return 0;
}

namespace {

double distanceToSegment(const VPoint& q, double ax, double ay, double bx, double by) {
    const double vx = bx - ax, vy = by - ay;
    const double length2 = vx * vx + vy * vy;
    // Clamping t keeps the nearest point on the segment; a segment of no length counts as its
    // first point. From (0, 0) to (10, 0), the point (13, 4) gives t = 1 and a distance of 5.
    const double t = length2 > 0.0 ? std::clamp(((q.x - ax) * vx + (q.y - ay) * vy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(ax + t * vx - q.x, ay + t * vy - q.y);
}

}  // namespace

int Graph::hitPoint(const VPoint& p, int selectedNumber) const {
    VPoint q = p;
    convertPointToLocal(q);
    if (!(q.x >= 0.0 && q.x < frame.width && q.y >= 0.0 && q.y < frame.height)) return 0;
    if (isImage()) return 1;
    // Knobs come before the picture and outline tests, so a selected graph can be grabbed at a
    // knob where nothing is painted.
    if (selectedNumber == graphNumber && corner(q) != 0) return 1;
    if (!isShape()) return !chart || chart->opaqueAt(q) ? 1 : 0;
    // Half the stroke and a point of slack, as the outline is drawn.
    const double half = std::max(borderWidth, 1) / 2.0 + 1.0;
    const double w = bounds.width, h = bounds.height;
    switch (type) {
    case kGraphLine: {
        double x1, y1, x2, y2;
        if (!chart) return 1;
        chart->getLineCoord(x1, y1, x2, y2);
        return distanceToSegment(q, x1, y1, x2, y2) <= half ? 1 : 0;
    }
    case kGraphRectangle: {
        if (hasClearBkg) return 1;
        // The stroke's centre line lies half a border inside the frame. With border 4 the inset is
        // 2 and half is 3, so an unfilled rectangle is hit up to 5 points from its edge.
        const double inset = borderWidth / 2.0;
        const double dx = std::min(std::fabs(q.x - inset), std::fabs(q.x - (w - inset)));
        const double dy = std::min(std::fabs(q.y - inset), std::fabs(q.y - (h - inset)));
        return std::min(dx, dy) <= half ? 1 : 0;
    }
    case kGraphOval: {
        if (w <= 0.0 || h <= 0.0) return 0;
        // Scaled by the half axes, the outline becomes the circle r = 1. The gap to it is scaled
        // back by the shorter half axis, which approximates the distance: in a 100 by 50 oval, 20
        // points above the centre gives r = 0.8 and a gap of 5.
        const double nx = (q.x - w / 2.0) / (w / 2.0), ny = (q.y - h / 2.0) / (h / 2.0);
        const double r = std::sqrt(nx * nx + ny * ny);
        if (hasClearBkg) return r <= 1.0 ? 1 : 0;
        return std::fabs(r - 1.0) * std::min(w, h) / 2.0 <= half ? 1 : 0;
    }
    default: return 1;
    }
}

void Graph::setColor(ColorWord color, const VPoint& q) {
    if (isImage()) return;
    if (isChart() && chart) chart->setColorAt(q, color);
    if (isShape()) {
        // A text box takes the colour as its fill and a line as its stroke. Other shapes take it
        // as fill when they are filled already, else as border.
        if (type != kGraphLine && (type == kGraphText || hasClearBkg)) {
            colors[0] = color;
            hasClearBkg = 1;
        } else {
            borderColor = color;
        }
    }
    cacheValid = 0;
}

void Graph::setPattern(int pattern, const VPoint& q) {
    if (isImage()) return;
    if (isChart() && chart) chart->setPatternAt(q, pattern);
    if (isShape()) {
        if (type != kGraphLine && (type == kGraphText || hasClearBkg)) {
            // The pattern is combined with the present colour word, following the same choice of
            // fill or border as setColor.
            colors[0] = combinePattern(colors[0], pattern);
            hasClearBkg = 1;
        } else {
            borderColor = combinePattern(borderColor, pattern);
        }
    }
    cacheValid = 0;
}

}  // namespace vorn
