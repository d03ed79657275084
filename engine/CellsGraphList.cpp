/*
 * Keeps the sheet's graphs by value in one array sorted by graphNumber, which identifies a graph,
 * while order is its place in the stack, 0 in front. Adding appends a number above the highest;
 * raising, lowering and clearing shift the orders of the graphs in between or behind. Adding or
 * removing can move the elements, so reattachGraphs then mends the charts' pointers to their
 * graphs, and a Graph pointer obtained earlier must not be used afterwards.
 */
#include "engine/Cells.h"
#include "engine/CellsInterface.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace vorn {

namespace {

// Edges are compared, not sizes: x 0 and x 5, both 10 wide, give x 0 and width 15.
VRect unionOf(const VRect& a, const VRect& b) {
    const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return VRect{x, y, std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y};
}

}  // namespace

// The binary search needs the array sorted by graphNumber; newGraphAt and readGraph see to that by
// appending only higher numbers.
Graph* Cells::findGraph(int number) {
    const auto at = std::lower_bound(graphs_.begin(), graphs_.end(), number,
                                     [](const Graph& g, int n) { return g.graphNumber < n; });
    return at != graphs_.end() && at->graphNumber == number ? &*at : nullptr;
}

// Names can repeat, as every shape starts without one; the graph with the lowest number then wins.
Graph* Cells::getGraphWithName(const std::string& name) {
    for (Graph& graph : graphs_)
        if (graph.name == name) return &graph;
    return nullptr;
}

// The position is the place in the array, by rising number, not the stacking order that
// getNumberOfGraph takes.
std::string Cells::nameOfGraph(int position) const {
    if (position < 0 || position >= graphCount()) return std::string();
    return graphs_[static_cast<std::size_t>(position)].name;
}

int Cells::getNumberOfGraph(int position) {
    for (int pass = 0; pass < 2; ++pass) {
        for (const Graph& graph : graphs_)
            if (graph.order == position) return graph.graphNumber;
        // When no graph has that order, the orders are renumbered from 0 by array position and the
        // search runs once more.
        if (pass == 0)
            for (std::size_t i = 0; i < graphs_.size(); ++i) graphs_[i].order = static_cast<int>(i);
    }
    return -1;
}

std::string Cells::freeGraphName(int from, const Graph* except) const {
    // Only names of that form can be taken: their numbers marked, the
    // smallest unmarked one from `from` is free.
    static constexpr std::string_view kPrefix = "Graph ";
    // With n graphs at most n numbers are taken, so one of n + 1 candidates is free. Graph 0,
    // Graph 1 and Graph 3 with from 0 give span 4 and the answer Graph 2.
    const std::size_t span = graphs_.size() + 1;
    std::vector<bool> taken(span, false);
    for (const Graph& graph : graphs_) {
        if (&graph == except || graph.name.size() <= kPrefix.size() || graph.name.compare(0, kPrefix.size(), kPrefix) != 0)
            continue;
        const char* first = graph.name.data() + kPrefix.size();
        const char* last = graph.name.data() + graph.name.size();
        long long n = 0;
        const auto [end, error] = std::from_chars(first, last, n);
        // Graph 01 and Graph 1a are names of another form and block nothing, nor does a number too
        // large for long long.
        if (error != std::errc() || end != last || *first == '+' || (*first == '0' && last - first > 1)) continue;
        if (n >= from && n - from < static_cast<long long>(span)) taken[static_cast<std::size_t>(n - from)] = true;
    }
    std::size_t i = 0;
    while (i < span && taken[i]) ++i;
    return std::string(kPrefix) + std::to_string(from + static_cast<int>(i));
}

Graph* Cells::newGraphAt(const VRect& rect) {
    std::string name = freeGraphName(0);
    Graph* graph = nullptr;
    // Each existing graph goes one place back, which leaves order 0 free for the new one.
    for (Graph& other : graphs_) ++other.order;
    if (graphCount() >= graphCapacity_) graphCapacity_ += kGraphGrowth;
    const Graph* before = graphs_.data();
    graphs_.emplace_back();
    // A changed address means the graphs were moved, and their charts still point at the old
    // places.
    if (graphs_.data() != before) reattachGraphs();
    graph = &graphs_.back();
    const int clock = graph->init(this, rect);
    graph->setName(name);
    // The clock may have gone back: past the highest number keeps the array
    // sorted and the number unique.
    const int highest = graphs_.size() > 1 ? graphs_[graphs_.size() - 2].graphNumber : clock - 1;
    // A clock of 50 with a highest number of 60 gives 61; for the first graph the clock itself
    // stands.
    graph->graphNumber = std::max(clock, highest + 1);
    return graph;
}

Graph* Cells::addShapeAt(int kind, const VPoint& at) {
    // The point lies on the frame's maxY edge, 22 in from x: a point at 100, 100 gives 78 to 168
    // across and 55 to 100 down.
    Graph* graph = newGraphAt(VRect{at.x - 22.0, at.y - 45.0, 90.0, 45.0});
    // Drops the name newGraphAt gave, so shapes use up no numbers of the Graph names.
    graph->setName(std::string());
    graph->setType(kind);
    if (bridge_) bridge_->updateLayers(0);
    return graph;
}

Graph* Cells::pasteImageAt(const ByteBuffer& picture, const VRect& rect, int kind) {
    Graph* graph = newGraphAt(rect);
    graph->setGraphToImage(picture, kind);
    return graph;
}

void Cells::clearGraph(int number) {
    Graph* graph = findGraph(number);
    if (!graph) return;
    // Read before the erase, after which this pointer leads to the next graph or past the end.
    const int order = graph->order;
    graph->free();
    graphs_.erase(graphs_.begin() + (graph - graphs_.data()));
    for (Graph& other : graphs_)
        if (other.order > order) --other.order;
    // Erasing shifts the later graphs within the same memory, so comparing data() would not show
    // the move.
    reattachGraphs();
}

void Cells::bringGraphToFront(int number) {
    Graph* graph = findGraph(number);
    if (!graph) return;
    // Only graphs in front of this one move back: raising order 2 turns 0 and 1 into 1 and 2 and
    // leaves 3 alone.
    for (Graph& other : graphs_)
        if (other.order < graph->order) ++other.order;
    graph->order = 0;
}

void Cells::sendGraphToBack(int number) {
    Graph* graph = findGraph(number);
    if (!graph) return;
    for (Graph& other : graphs_)
        if (other.order > graph->order) --other.order;
    graph->order = graphCount() - 1;
}

Graph* Cells::findGraphAt(const VPoint& point, int selectedNumber) {
    std::vector<Graph*> under;
    for (Graph& graph : graphs_) {
        const VRect& f = graph.frame;
        if (!graph.hidden && point.x >= f.x && point.x < f.maxX() && point.y >= f.y && point.y < f.maxY())
            under.push_back(&graph);
    }
    // The array runs by number, so the candidates are sorted front to back. The frame is only a
    // first test: where hitPoint refuses, the graph behind gets its turn.
    std::sort(under.begin(), under.end(), [](const Graph* a, const Graph* b) { return a->order < b->order; });
    for (Graph* graph : under)
        if (graph->hitPoint(point, selectedNumber)) return graph;
    return nullptr;
}

bool Cells::getRectForGraph(VRect& rect, int number) {
    const Graph* graph = findGraph(number);
    if (graph) rect = graph->frame;
    return graph != nullptr;
}

void Cells::setRectForGraph(const VRect& rect, int number) {
    // A move keeps the picture: it is drawn in the graph's own coordinates,
    // and setRect lets it go when the size changes.
    if (Graph* graph = findGraph(number)) graph->setRect(rect);
}

void Cells::setLineGraphLocation(int number, double x1, double y1, double x2, double y2, int redraw) {
    Graph* graph = findGraph(number);
    if (!graph) return;
    // Copied before the move, so that the redraw covers both the place left and the place reached.
    const VRect old = graph->frame;
    graph->setLineGraphLocation(x1, y1, x2, y2);
    if (redraw && bridge_) bridge_->redrawRect(unionOf(old, graph->frame));
}

void Cells::setGraphFont(int number, const pFont* font, const VPoint& at) {
    Graph* graph = findGraph(number);
    if (!graph || !graph->isChart()) return;
    // The text element last drawn under the point; elsewhere both axes' labels.
    int slot = -1;
    for (int i = 0; i < kGraphFontSlots && slot < 0; ++i) {
        const VRect& r = graph->textRects[static_cast<std::size_t>(i)];
        if (at.x >= r.x && at.x < r.maxX() && at.y >= r.y && at.y < r.maxY()) slot = i;
    }
    if (slot >= 0) {
        graph->setFont(font, slot);
    } else {
        graph->setFont(font, 0);
        graph->setFont(font, 1);
    }
    graph->uncache();
}

void Cells::setGraphColor(int number, ColorWord color, const VPoint& at) {
    if (Graph* graph = findGraph(number)) graph->setColor(color, at);
}

void Cells::setGraphPattern(int number, int pattern, const VPoint& at) {
    if (Graph* graph = findGraph(number)) graph->setPattern(pattern, at);
}

Graph* Cells::readGraph(ByteView record, const TbFont* fontMap) {
    Graph graph;
    graph.init(this, VRect{});
    // Kept aside because reading the record may overwrite the number init gave.
    const int number = graph.graphNumber;
    graph.readGraphRecord(record, this, fontMap);
    graph.graphNumber = graphs_.empty() ? number : std::max(number, graphs_.back().graphNumber + 1);
    // The graph is not in the array yet, so it cannot clash with itself. The search starts at 1
    // here, at 0 in newGraphAt.
    if (getGraphWithName(graph.name)) graph.name = freeGraphName(1);
    if (graphCount() >= graphCapacity_) graphCapacity_ += kGraphGrowth;
    const Graph* before = graphs_.data();
    graphs_.push_back(std::move(graph));
    if (graphs_.data() != before) reattachGraphs();
    // The chart belonged to the local graph, so its pointer must be set even when the array stayed
    // in place.
    if (graphs_.back().chart) graphs_.back().chart->setGraph(&graphs_.back());
    return &graphs_.back();
}

void Cells::reattachGraphs() {
    for (auto& graph : graphs_)
        if (graph.chart) graph.chart->setGraph(&graph);
}

}  // namespace vorn
