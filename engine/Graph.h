#pragma once
// One chart, image or shape floating over a sheet, as the sheet's store
// keeps it: by value in the store's graph array, sorted by number. This is
// the record and the operations the store and the sheet use; drawing,
// caching pictures and the graph's file record belong to the charts layer,
// which reaches its record through the renderer it attaches (the store sets
// the renderer's back reference again whenever the array moves).

#include "engine/CellAddress.h"
#include "engine/Geometry.h"
#include "engine/TbColor.h"
#include "platform/foundation/ByteBuffer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

class Cells;
class Graph;
class pFont;

// 0 and 1 images, 2-15 charts, 256 and above drawn shapes.
enum GraphType : int {
    kGraphImageEPS = 0,
    kGraphImageBitmap = 1,
    kGraphFirstChart = 2,
    kGraphLastChart = 15,
    kGraphRectangle = 256,
    kGraphOval = 257,
    kGraphLine = 258,
    kGraphText = 259,
    kGraphButton = 260,
};

// What draws a graph; it points back at its record.
class GraphRenderer {
public:
    virtual ~GraphRenderer();
    virtual void setGraph(Graph* graph) = 0;
    // Drops the cached picture.
    virtual void uncache();
};

// A range of cells a graph draws from, on the sheet with that key.
struct GraphRange {
    CellAddress first;
    CellAddress last;
    std::uint16_t key = 0;
};

class Graph {
public:
    int number = 0;   // unique within its sheet
    VRect frame;
    std::string name;
    int order = 0;    // stacking position, 0 in front
    int layer = 0;    // 0 in front of the cells, 1 above the shading, 2 under everything
    bool hidden = false;
    int type = kGraphRectangle;
    // The data range first, then series and label ranges.
    std::vector<GraphRange> ranges;
    // A line's end points in its own coordinates: x from the frame's left,
    // y upward from its bottom.
    VPoint lineStart;
    VPoint lineEnd;
    int fontNum = 0;
    ColorWord color = kBlackColorWord;
    ByteBuffer image;  // the picture of an image graph
    bool hasCache = false;
    std::unique_ptr<GraphRenderer> renderer;
    Cells* myCells = nullptr;

    // A graph of the store in that frame, numbered by the current time in
    // seconds, in front.
    void init(Cells* store, const VRect& rect);
    // Releases the renderer and the picture.
    void free();

    void setType(int kind) { type = kind; }
    // A chart of that type over start..end of the graph's own sheet.
    void setTypeAndRange(int chartType, CellAddress start, CellAddress end);
    void setGraphToImage(const ByteBuffer& picture, int kind);
    // The end points on the sheet; the frame becomes the box around them.
    void setLineGraphLocation(double x1, double y1, double x2, double y2);
    void setName(const std::string& text) { name = text; }
    void setRect(const VRect& rect);
    void setFont(const pFont* font, const VPoint& at);
    void setColor(ColorWord word, const VPoint& at);
    void setPattern(int pattern, const VPoint& at);
    // Non-zero when the shape itself (not only its frame) is under the point.
    int hitPoint(const VPoint& point, int knobs) const;
    void uncache();

    // Every corner of a range on the sheet with that key lying inside s1..s2
    // moves by the offsets, absolute parts included; the moved range is put
    // back in order.
    void offsetInRangeBy(CellAddress s1, CellAddress s2, std::uint16_t key, int dr, int dc);
    // A range on that sheet spanning exactly the rows of start..end and lying
    // within its columns gets its last row one further down.
    void growRange(CellAddress start, CellAddress end, std::uint16_t key);
};

}  // namespace vorn
