#pragma once
// One chart, image or shape floating over a sheet, as the sheet's store
// keeps it: by value in the store's graph array, sorted by number. The
// graph's members are spread over:
//   Graph.cpp          life, type, frame, points, fonts, line geometry,
//                      knobs, hits and colours of shapes
//   GraphRanges.cpp    the data, extra and title ranges and the matrix size
//   GraphRecord.cpp    the graph record of the workbook file and pasteboard
// Drawing, the cached picture and the chart settings belong to the charts
// layer, which installs the factory of the renderer each graph owns and is
// reached only through the renderer's virtual operations (the store points
// the renderer at its graph again whenever the array moves).

#include "engine/CellAddress.h"
#include "engine/Geometry.h"
#include "engine/TbColor.h"
#include "platform/foundation/ByteBuffer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

class Cells;
class Graph;
class TbFont;
class pFont;

// 0 and 1 images, 2-15 charts, 256 and above drawn shapes.
enum GraphType : int {
    kGraphImageEPS = 0,
    kGraphImageBitmap = 1,
    kGraphScatter = 2,
    kGraphColumn = 3,
    kGraphPie = 5,
    kGraphArea = 8,
    kGraphHighLowClose = 9,
    kGraphHighLow = 10,
    kGraphXY = 11,
    kGraphFirstChart = 2,
    kGraphLastChart = 15,
    kGraphRectangle = 256,
    kGraphOval = 257,
    kGraphLine = 258,
    kGraphText = 259,
    kGraphButton = 260,
};

// True for the codes of the table above.
constexpr bool isKnownGraphType(int type) {
    return (type >= kGraphImageEPS && type <= kGraphLastChart) || (type >= kGraphRectangle && type <= kGraphButton);
}

inline constexpr int kGraphColorWords = 10;
inline constexpr int kGraphFontSlots = 7;
inline constexpr int kGraphExtraRanges = 6;

// What draws a graph and keeps how a chart looks. The base keeps nothing:
// a store without the charts layer has graphs without renderers.
class GraphRenderer {
public:
    virtual ~GraphRenderer();
    virtual void setGraph(Graph* graph) = 0;
    // Drops the cached picture.
    virtual void uncache();
    // The data matrix's size; a zero count changes nothing.
    virtual void setSize(int rows, int cols);
    virtual int orientation() const;
    virtual void setOrientation(int value);
    // A pie's vertical label rotation.
    virtual void setYLabelRot(double degrees);
    // A line shape's end points in object coordinates.
    virtual void setLineCoord(double x1, double y1, double x2, double y2);
    virtual void getLineCoord(double& x1, double& y1, double& x2, double& y2) const;
    // The renderer's own record; reading raises ArchiveError when damaged.
    virtual ByteBuffer writeRecord() const;
    virtual void readRecord(ByteView record);
    // A rich-text box's content made from plain text.
    virtual ByteBuffer richTextOf(const std::string& text) const;
    // Whether the cached picture is painted at q (object coordinates); true
    // without a picture.
    virtual bool opaqueAt(const VPoint& q) const;
    // A colour or pattern dropped at q on a chart: the element under q
    // takes it, else the chart's ink; nothing without data.
    virtual void setColorAt(const VPoint& q, ColorWord color);
    virtual void setPatternAt(const VPoint& q, int pattern);
};

// Makes the renderer of a new graph; installed by the charts layer.
using GraphRendererFactory = std::unique_ptr<GraphRenderer> (*)(Cells* cells, Graph* graph);
// Returns the factory it replaces.
GraphRendererFactory setGraphRendererFactory(GraphRendererFactory factory);

// The check of Graph::rangeOutsideSheet for a chart of the store own.
std::string chartRangeOutsideSheet(const Cells* own, CellAddress start, CellAddress end, std::uint16_t key);
// The row and column counts that bound a chart range on key, as that check
// finds them.
void chartSheetLimits(const Cells* own, std::uint16_t key, std::int64_t& rows, std::int64_t& cols);
// Moves the corners of a range that reach past its sheet back onto the
// sheet's last row or column (plain addresses); true when one moved.
bool clampChartRange(const Cells* own, CellAddress& start, CellAddress& end, std::uint16_t key);

class Graph {
public:
    int graphNumber = 0;  // unique within its sheet
    VRect frame;          // sheet coordinates, y downward
    VRect bounds;         // (0, 0, frame size), object coordinates, y upward
    std::uint8_t cacheValid = 0;
    // An image graph's picture: PNG for a bitmap, EPS bytes kept unchanged.
    ByteBuffer image;
    Cells* cells = nullptr;
    CellAddress dataStart = CellAddress::none();
    CellAddress dataEnd = CellAddress::none();
    std::uint16_t dataSheet = 0;
    std::array<CellAddress, kGraphExtraRanges> extraStart{};
    std::array<CellAddress, kGraphExtraRanges> extraEnd{};
    std::array<int, kGraphExtraRanges> extraFirst{};
    std::array<int, kGraphExtraRanges> extraLast{};
    std::array<std::uint16_t, kGraphExtraRanges> extraSheet{};
    int type = kGraphRectangle;
    // The first is the base colour of a chart and the fill of a shape.
    std::array<ColorWord, kGraphColorWords> colors{};
    int layer = 0;  // 0 in front of the cells, 1 above the shading, 2 under everything
    // A command button's command and the argument it sends.
    std::string commandName;
    std::string commandArgument;
    // A command button held down under the pointer: drawn pressed. Never
    // stored.
    bool pressed = false;
    // Font numbers of the sheet's font table: axis labels x and y, axis
    // titles x and y, legend, first and second title.
    std::array<int, kGraphFontSlots> fonts{};
    std::array<VRect, kGraphFontSlots> textRects{};
    std::unique_ptr<GraphRenderer> chart;
    // The renderer's record as read, for a graph without a renderer: saved
    // again unchanged.
    ByteBuffer keptChartRecord;
    int order = 0;  // stacking position, 0 in front
    // Chart: label row / column. Line: arrow heads. Button: tag / target.
    int topRowLabels = 1;
    int leftColumnLabels = 1;
    std::string name;
    std::string text;   // a command button's title
    ByteBuffer rtfData; // a rich-text box's content
    int singleXRange = 1;
    int hasClearBkg = 0;  // a shape: non-zero when filled
    int borderWidth = 1;  // a command button: its action
    int hasClearLegend = 0;
    int hasClear3D = 0;
    ColorWord bkgColor = 0xffffff;
    ColorWord borderColor = 0;
    ColorWord legendColor = 0xffffff;
    ColorWord threeDColor = 0xaaaaaa;
    int reservedFlag = 1;
    CellAddress topTitleStart = CellAddress::none();
    CellAddress topTitleEnd = CellAddress::none();
    CellAddress sideTitleStart = CellAddress::none();
    CellAddress sideTitleEnd = CellAddress::none();
    std::uint16_t topTitleSheet = 0;
    std::uint16_t sideTitleSheet = 0;
    std::optional<std::string> topTitleText;
    std::optional<std::string> sideTitleText;
    int xyDisplayFormat = -1;
    int xyPrecision = 2;
    bool hidden = false;  // skipped by hit testing
    // A chart: a digest of the values its ranges held at the last full
    // recalculation, which redraws it only when they changed since.
    std::uint64_t cellsReading = 0;

    ColorWord baseColor() const { return colors[0]; }

    // Sets the graph up in place for the store and returns its number (the
    // clock in seconds; the store makes it unique).
    int init(Cells* store, const VRect& rect);
    // Releases what the graph owns.
    void free();

    // Shapes get their default colours; a rich-text box its default
    // content; a line its default end points and no arrow heads.
    void setType(int kind);
    int needsInspector() const { return isChart() ? 1 : 0; }
    bool isChart() const { return type != kGraphImageEPS && type != kGraphImageBitmap && type <= 255; }
    bool isShape() const { return type > 255; }
    bool isImage() const { return type == kGraphImageEPS || type == kGraphImageBitmap; }

    // Moving keeps the cached picture of a chart; resizing drops it.
    void setRect(const VRect& rect);
    void convertPointToLocal(VPoint& p) const;
    void convertPointToGlobal(VPoint& p) const;
    void setName(const std::string& newName) { name = newName; }
    void setTextStuff(const std::string& title);
    void setGraphToImage(const ByteBuffer& picture, int kind);
    // Slots 0 to 6; another slot changes nothing (and reads slot 0's font).
    void setFont(const pFont* font, int slot);
    pFont* getFont(int slot) const;
    void setBorderSize(double width);
    void setLineCoord(double x1, double y1, double x2, double y2);
    // The end points on the sheet; the frame becomes the box around them,
    // a margin of the border width and two points on every side.
    void setLineGraphLocation(double x1, double y1, double x2, double y2);
    void uncache();

    // Graph.cpp too: the knob (1 to 8, 0 none) under q in object
    // coordinates; whether the graph is under p in sheet coordinates (the
    // selected graph also at its knobs, a chart where its picture is
    // painted); colour and pattern dropped at q (a chart's parts belong to
    // its renderer, images take none).
    int corner(const VPoint& q) const;
    int hitPoint(const VPoint& p, int selectedNumber) const;
    void setColor(ColorWord color, const VPoint& q);
    void setPattern(int pattern, const VPoint& q);

    // Ranges (GraphRanges.cpp). A chart of that type over start..end of
    // the graph's own sheet: label row and column found, series direction
    // chosen, matrix sized.
    void setTypeAndRange(int chartType, CellAddress start, CellAddress end);
    // Empty when start..end (a range with a missing corner is none) lies
    // within the rows and columns of its sheet: the store of key when the
    // workbook knows it, else the graph's own store when key is its sheet;
    // a sheet not known yet bounds it by the coordinates any sheet may
    // hold. Otherwise a phrase for the user saying why not ("the range
    // ... reaches past the sheet, ..."). Every range
    // a chart takes is checked so, wherever it comes from: the chart's
    // matrix, and the memory it costs, follow from them.
    std::string rangeOutsideSheet(CellAddress start, CellAddress end, std::uint16_t key) const {
        return chartRangeOutsideSheet(cells, start, end, key);
    }
    // The first data or extra range outside its sheet, as above, or empty.
    std::string rangesOutsideSheets() const;
    // Every data and extra range past its sheet ends at the sheet's edge
    // (clampChartRange); true when one changed. The matrix is not resized.
    bool clampRangesToSheets();
    // The matrix size; rows and columns each stop at the largest int.
    void getChartSize(int& rows, int& cols);
    void setChartSize();
    int addRangeAt() const;
    void setTopTitleRange(CellAddress start, CellAddress end, std::uint16_t sheet);
    void setSideTitleRange(CellAddress start, CellAddress end, std::uint16_t sheet);
    // Every corner of a range on the sheet with that key lying inside s1..s2
    // moves by the offsets, absolute parts included.
    void offsetInRangeBy(CellAddress s1, CellAddress s2, std::uint16_t key, int dr, int dc);
    // A range on that sheet spanning exactly the rows of start..end and lying
    // within its columns gets its last row one further down.
    void growRange(CellAddress start, CellAddress end, std::uint16_t key);
    // Whether a data, extra or title range on the sheet with that key shares
    // a cell with start..end (corners in any order).
    bool readsCellsIn(std::uint16_t key, CellAddress start, CellAddress end) const;
    // A digest of the values those ranges hold now.
    std::uint64_t cellsDigest() const;

    // The record (GraphRecord.cpp). Reading fills a graph set up by init;
    // fonts maps the stored font numbers (null: kept). A damaged record
    // raises ArchiveError and leaves the graph as it was.
    ByteBuffer writeGraphRecord() const;
    void readGraphRecord(ByteView record, Cells* store, const TbFont* fontMap);
};

}  // namespace vorn
