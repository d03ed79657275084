#pragma once
// One draw or hit pass over a chart: the layout pass, the axes, ticks and
// labels, the legend and titles, and the renderer of each chart type, each
// working in draw mode (through dpsc) or hit mode (geometry only, nothing
// sent to a context). The pass is spread over:
//   ChartPainter.cpp      dispatch, the hit geometry, text showing, markers
//   ChartLayout.cpp       the plot rectangle
//   ChartAxes.cpp         value mapping, numeric and worded axes, labels, border
//   ChartLegend.cpp       legend and titles
//   ChartColumns.cpp      column, stacked column, bar and stacked bar charts
//   ChartAreaPie.cpp      area and pie charts
//   ChartLines.cpp        high-low, scatter and X-Y charts
//   ChartPainter3D.cpp    the 3-D frame, 3D column, pyramid, ribbon and 3D area

#include "charts/ChartData.h"
#include "engine/Geometry.h"

#include <string>
#include <vector>

namespace vorn {

class DrawChart;
class Perspective;
class pFont;

class ChartPainter {
public:
    ChartPainter(DrawChart& chart, const ChartData& data, bool printing);

    // Draws the whole chart in a frame of that size.
    void draw(double width, double height);
    // The element under p; both -1 and false when none.
    bool hit(double width, double height, VPoint p, int& hitRow, int& hitColumn);

    // The layout pass: scales, then the plot rectangle.
    void calcBorderSizes(int type, double width, double height);

    // Rotations as drawn: the stored ones clamped to the inspector's ranges.
    double xRotation() const;
    double yRotation() const;

    // Value to page coordinate, linear or logarithmic by the chart's scale.
    double X(double v) const;
    double Y(double v) const;
    double linearX(double v) const;
    double linearY(double v) const;
    double LconvertX(double v) const;
    double LconvertY(double v) const;

    void doBorder(int useYBase, int useXBase);
    void drawiXAxis(int useYBase);
    void drawiYAxis(int useXBase);
    void LdrawiXAxis(int useYBase);
    void LdrawiYAxis(int useXBase);
    void drawWordedXAxis(int n, int useYBase);
    void drawWordedYAxis(int n, int useXBase);
    void doXLabel(const pFont* font, int measure, double* extent, int useYBase);
    void doYLabel(const pFont* font, int measure, double* extent, int useXBase);
    void LdoXLabel(const pFont* font, int measure, double* extent, int useYBase);
    void LdoYLabel(const pFont* font, int measure, double* extent, int useXBase);
    std::string getAxisString(double value) const;

    // The legend rectangle; mode 0 draws, 1 hit-tests p, other modes measure.
    VRect doLegend(double width, double height, VRect rect, int mode, const VPoint* p, int& hitRow, int& hitColumn);
    void drawTitles(double titleLine, const VRect& legend);
    std::string getString(const std::string& text, int isCellRef) const;

    // The renderers; in hit mode they set the outs only on a hit.
    void drawColumn(int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    void drawStackedColumn(int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    void drawBar(int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    void drawStackedBar(int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    void drawArea(int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    void drawPie(int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    void drawHLC(int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    void drawHL(int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    void drawScatter(int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    void drawXY(int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    // Types 12 and 14 (pyramid faces), 13 and 15.
    void draw3DBar(int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    void drawRibbon(int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    void draw3DArea(int hitMode, const VPoint* p, int& hitRow, int& hitColumn);

    // Fits the unit box, seen from the chart's rotations, into the plot and,
    // in draw mode, paints its floor, walls, grid and labels; base is the
    // floor's page height. False, with nothing drawn, when the rotations give
    // no finite projection.
    bool draw3DBase(Perspective& mp, int hitMode, double& base, int centrePoints, int centreSeries);

    // One point marker: 0 box, 1 triangle, 2 circle, 3 diamond, 4 cross.
    static void PSdosymbol(int kind, float x, float y, float size, float red, float green, float blue, int pattern);
    // a >= b >= c afterwards.
    static void HLCsort(double& a, double& b, double& c);

private:
    const pFont* graphFont(int slot) const;
    // Makes the font current on dpm (and on dpsc when drawing); its line height.
    double useFont(const pFont* font, bool onContext);
    double lineHeight() const;
    double capHeight() const;
    double descent() const;
    double textWidth(const std::string& text) const;
    // A plain text at (x, y): flipped under a scale of (1, -1) when printing.
    void showText(const std::string& text, double x, double y);
    void rotatedText(double x, double y, double angle, double offset, const std::string& text);
    // The two axes share their tick walk and their label at a value, turned by
    // vertical (the value axis of an upright chart).
    void linearTicks(bool vertical, int useBase);
    void axisLabel(bool vertical, double v, double lineHeight, double angle, int measure, double* extent,
                   int useBase);
    void startLabels(int measure, double* extent);
    void setColor(unsigned colorWord);
    unsigned seriesColor(int index) const;
    void drawSeriesRect(double x, double y, double w, double h, unsigned colorWord);
    // Columns and bars share one routine each, turned by horizontal.
    void columns(bool horizontal, int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    void stackedColumns(bool horizontal, int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    // One bar drawn, or in hit mode whether p is in it.
    bool barRect(int hitMode, const VPoint* p, double x, double y, double w, double h, int series);
    // The overlay line and the border after the bars; true when p hits the line.
    bool finishBars(bool horizontal, int categories, int hitMode, const VPoint* p);
    bool overlayLine(bool horizontal, int categories, int hitMode, const VPoint* p);
    // The label of category k under its slot (columns) or left of it (bars).
    void categoryLabelsAt(int k, double slot, bool horizontal);
    void scatterOrXY(bool xy, int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    void highLow(bool closed, int hitMode, const VPoint* p, int& hitRow, int& hitColumn);
    const std::string& categoryLabel(bool fromRows, int k) const;
    // A text ending or starting at the current point of a transformed space,
    // its height scaled by squash; flipped for a context off the screen.
    void show3DText(const std::string& text, double squash);

    DrawChart& c_;
    const ChartData& d_;
    bool printing_;
    bool drawing_ = true;
};

// Hit geometry, shared by the renderers and their tests.
bool pointInRect(VPoint p, double x, double y, double w, double h);
// Non-zero winding over a closed polygon of (x, y) pairs.
bool pointInPolygon(VPoint p, const std::vector<float>& xy);
// Whether an 8 x 8 square around p touches a polyline stroked at width.
bool pointOnPolyline(VPoint p, const std::vector<float>& xy, double width);

}  // namespace vorn
