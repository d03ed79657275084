/*
 * Keeps a chart's size, series colours and tick geometry in step with one another. init resets the
 * whole object, setSize fits the colour list to the number of series, and the item setters find
 * their colour through colorIndexOf. Both count series by seriesByRow, which depends on chartType
 * and orientation_; changing either field does not resize the list, so setSize has to follow.
 */
#include "charts/DrawChart.h"

#include "charts/RichText.h"

#include <cmath>

namespace vorn {

namespace {

// The drawn length and the start offset of a tick of that size and style.
void tickGeometry(double size, int style, double& length, double& start) {
    // For size 6, style 0 gives length 6 from -3, centred on the axis; style 1 gives length 3 from
    // 0 and style 2 length 3 from -3. Other styles give a tick of no length.
    switch (style) {
    case 0: length = size; start = -size / 2.0; break;
    case 1: length = size / 2.0; start = 0.0; break;
    case 2: length = size / 2.0; start = -size / 2.0; break;
    default: length = 0.0; start = 0.0; break;
    }
}

bool lineFamily(int chartType) {
    return chartType == 2 || chartType == 8 || chartType == 9 || chartType == 10 || chartType == 11;
}

}  // namespace

const std::array<ColorWord, 8>& DrawChart::defaultColors() {
    static const std::array<ColorWord, 8> palette = {
        TbColorFromRGB(255, 0, 0, 0),   TbColorFromRGB(0, 255, 0, 0),   TbColorFromRGB(0, 0, 255, 0),
        TbColorFromRGB(255, 255, 0, 0), TbColorFromRGB(255, 0, 255, 0), TbColorFromRGB(0, 255, 255, 0),
        0xaaaaaa,                       0x555555,
    };
    return palette;
}

void DrawChart::init(int rowCount, int colCount, Cells* store, Graph* owner) {
    *this = DrawChart{};
    rows = rowCount;
    cols = colCount;
    cells = store;
    graph = owner;
    // Eight colours are set whatever the size passed in; setSize later fits the list to the
    // series.
    colors.assign(defaultColors().begin(), defaultColors().end());
    xTitle = yTitle = firstTitle = secondTitle = std::string();
}

// Leaves the object usable: the titles read as "" and, with no colours left, the item setters
// change nothing until setSize fills the list again.
void DrawChart::free() {
    colors.clear();
    colors.shrink_to_fit();
    xTitle.reset();
    yTitle.reset();
    firstTitle.reset();
    secondTitle.reset();
}

int DrawChart::seriesCount(int rowCount, int colCount) const {
    return seriesByRow() ? rowCount : colCount;
}

// The two families read orientation_ in opposite ways: at 0, types 2 and 8 to 11 have a series per
// row, the others a series per column.
bool DrawChart::seriesByRow() const { return lineFamily(chartType) ? orientation_ == 0 : orientation_ != 0; }

void DrawChart::setSize(int rowCount, int colCount) {
    // An empty size keeps the previous size and colours.
    if (rowCount <= 0 || colCount <= 0) return;
    // One colour for each series drawn: a long range along the categories
    // costs nothing here.
    const int n = seriesCount(rowCount, colCount);
    const int old = colorCount();
    colors.resize(static_cast<std::size_t>(n));
    // Colours already set are kept and just the new places are filled, repeating the palette:
    // growing from 8 to 10 adds red and green. Colours cut off by shrinking are lost.
    for (int i = old; i < n; ++i) colors[static_cast<std::size_t>(i)] = defaultColors()[static_cast<std::size_t>(i % 8)];
    rows = rowCount;
    cols = colCount;
}

int DrawChart::colorIndexOf(int row, int column) const {
    const int index = seriesByRow() ? row : column;
    // A cell can lie past the colour list, for instance after the orientation changed without a
    // new setSize.
    return index >= 0 && index < colorCount() ? index : -1;
}

void DrawChart::setItemColor(int row, int column, ColorWord color) {
    const int index = colorIndexOf(row, column);
    if (index >= 0) colors[static_cast<std::size_t>(index)] = color;
}

void DrawChart::setItemPattern(int row, int column, int pattern) {
    const int index = colorIndexOf(row, column);
    if (index >= 0) colors[static_cast<std::size_t>(index)] = combinePattern(colors[static_cast<std::size_t>(index)], pattern);
}

void DrawChart::setXmajTickSize(double size) {
    xMajTickSize = size;
    // Length and start come from the style held at this moment, so after a change of xMajTick the
    // size has to be set again, even to the same value. The other three setters work alike.
    tickGeometry(size, xMajTick, xMajTickLength, xMajTickStart);
}

void DrawChart::setXminTickSize(double size) {
    xMinTickSize = size;
    tickGeometry(size, xMinTick, xMinTickLength, xMinTickStart);
}

void DrawChart::setYmajTickSize(double size) {
    yMajTickSize = size;
    tickGeometry(size, yMajTick, yMajTickLength, yMajTickStart);
}

void DrawChart::setYminTickSize(double size) {
    yMinTickSize = size;
    tickGeometry(size, yMinTick, yMinTickLength, yMinTickStart);
}

// A line shape borrows these chart fields for its end points, so a call on a chart would overwrite
// its label rotations, line width and column size. getLineCoord has to read them in the same
// order.
void DrawChart::setLineCoord(double x1, double y1, double x2, double y2) {
    xLabelRot = x1;
    yLabelRot = y1;
    lineWidth = x2;
    barColumnSize = y2;
}

void DrawChart::getLineCoord(double& x1, double& y1, double& x2, double& y2) const {
    x1 = xLabelRot;
    y1 = yLabelRot;
    x2 = lineWidth;
    y2 = barColumnSize;
}

ByteBuffer DrawChart::richTextOf(const std::string& text) const { return writeRtf(RichText::plain(text)); }

// The cast gives null both for a graph without a renderer and for a renderer of another class, so
// callers have to check.
DrawChart* drawChartOf(Graph& graph) { return dynamic_cast<DrawChart*>(graph.chart.get()); }
const DrawChart* drawChartOf(const Graph& graph) { return dynamic_cast<const DrawChart*>(graph.chart.get()); }

}  // namespace vorn
