#pragma once
// The renderer every graph owns: how a chart looks inside its frame (type,
// axes and ticks, scale limits, titles, legend, series colours, the options
// of each chart type), and a line shape's end points.
//
// Spread over:
//   DrawChart.cpp        life, size, colours, titles, ticks
//   DrawChartRecord.cpp  its record in the graph record
//   GraphAtPoint.cpp     its cached picture's hits and what is dropped at a
//                        point

#include "charts/GraphPicture.h"
#include "engine/Graph.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class DrawChart : public GraphRenderer {
public:
    double plotRight = 0, plotLeft = 0, plotTop = 0, plotBottom = 0;
    double yMax = 0, yMin = 0, xMax = 0, xMin = 0;
    double xStep = 0;
    double xMinTickSize = 4.0, xMajTickSize = 6.0, yMinTickSize = 4.0, yMajTickSize = 6.0;
    double yStep = 0;
    double xMajTickLength = 6.0, xMajTickStart = -3.0;
    double xMinTickLength = 4.0, xMinTickStart = -2.0;
    double yMajTickLength = 6.0, yMajTickStart = -3.0;
    double yMinTickLength = 4.0, yMinTickStart = -2.0;
    double xLabelRot = 30.0;     // a line's x1
    double yLabelRot = 30.0;     // a line's y1
    double pieRadius = 0;
    double barColumnSize = 0.75; // a line's y2
    double reservedSize = 12.0;
    double lineWidth = 1.0;      // a line's x2
    int yMajHair = 0, xMajHair = 0, yMinHair = 0, xMinHair = 0;
    int hasXBorder = 0, hasYBorder = 0;
    int orientation_ = 0;
    int precision = 0;
    int displayFormat = 0;
    int xMajTick = 0, xMinTick = 0, yMajTick = 0, yMinTick = 0;
    std::vector<ColorWord> colors;  // per series; its size is colorCount
    ColorWord inkColor = 0;
    int chartType = 0;
    int scatterGraphType = 1;
    int rows = 0, cols = 0;
    Cells* cells = nullptr;
    int reserved1 = 0;
    Graph* graph = nullptr;
    std::optional<std::string> xTitle, yTitle, firstTitle, secondTitle;
    int xTitleIsCellRef = 0, yTitleIsCellRef = 0, firstTitleIsCellRef = 0, secondTitleIsCellRef = 0;
    int autoScale = 1;
    int legendLocation = 0;
    int labelPosition = 1;
    int logScale = 0;
    double xBase = 0, yBase = 0;
    int candleStick = 1;
    int wireFrame = 0;
    double xRot = 45.0, yRot = 45.0;
    int showBase = 1;
    int hasBarColumnLine = 0;
    double barColumnLineWidth = 1.0;
    int reserved2 = 0;
    double reserved3 = 0;
    int reserved4 = 0;
    // The graph's last drawing on screen; none until drawn, and dropped by
    // uncache.
    GraphPictureSlot picture;

    // Red, green, blue, yellow, magenta, cyan, 0xaaaaaa, 0x555555.
    static const std::array<ColorWord, 8>& defaultColors();

    // Every field at its default; eight colours from the palette; empty titles.
    void init(int rowCount, int colCount, Cells* store, Graph* owner);
    void free();
    int colorCount() const { return static_cast<int>(colors.size()); }

    // The series (or category) a data cell is coloured by; -1 when the
    // index it picks lies past the colours.
    int colorIndexOf(int row, int column) const;
    // Both change nothing for an index past the colours.
    void setItemColor(int row, int column, ColorWord color);
    void setItemPattern(int row, int column, int pattern);

    // A title set to none reads as "".
    void setFirstTitle(const std::optional<std::string>& title) { firstTitle = title; }
    void setSecondTitle(const std::optional<std::string>& title) { secondTitle = title; }
    void setXTitle(const std::optional<std::string>& title) { xTitle = title; }
    void setYTitle(const std::optional<std::string>& title) { yTitle = title; }
    std::string getFirstTitle() const { return firstTitle.value_or(std::string()); }
    std::string getSecondTitle() const { return secondTitle.value_or(std::string()); }
    std::string getXTitle() const { return xTitle.value_or(std::string()); }
    std::string getYTitle() const { return yTitle.value_or(std::string()); }

    // The size, and the drawn length and start that follow from it and the
    // tick's current style.
    void setXmajTickSize(double size);
    void setXminTickSize(double size);
    void setYmajTickSize(double size);
    void setYminTickSize(double size);

    // What the graph reaches through its renderer.
    void setGraph(Graph* owner) override { graph = owner; }
    void uncache() override { picture.reset(); }
    bool opaqueAt(const VPoint& q) const override;
    void setColorAt(const VPoint& q, ColorWord color) override;
    void setPatternAt(const VPoint& q, int pattern) override;
    void setSize(int rowCount, int colCount) override;
    int orientation() const override { return orientation_; }
    void setOrientation(int value) override { orientation_ = value; }
    void setYLabelRot(double degrees) override { yLabelRot = degrees; }
    void setLineCoord(double x1, double y1, double x2, double y2) override;
    void getLineCoord(double& x1, double& y1, double& x2, double& y2) const override;
    ByteBuffer writeRecord() const override { return writeDrawChartRecord(); }
    void readRecord(ByteView record) override { readDrawChartRecord(record); }
    ByteBuffer richTextOf(const std::string& text) const override;

    ByteBuffer writeDrawChartRecord() const;
    // A damaged record raises ArchiveError and changes nothing.
    void readDrawChartRecord(ByteView record);
};

// The renderer of a graph when the graph's renderer is a chart's; null
// otherwise.
DrawChart* drawChartOf(Graph& graph);
const DrawChart* drawChartOf(const Graph& graph);

}  // namespace vorn
