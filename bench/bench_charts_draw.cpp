// Laying out and rendering one chart of 10,000 points onto an 800 x 600
// image through dpsc: a column chart (10,000 categories of one series) and
// an X-Y chart (10,000 points joined by a line, each with its symbol).
// Then the 3-D charts: a 3D column chart of 50 points by 20 series (1,000
// bars, about 4,000 faces to record, sort and paint), a hit test on it, and
// a ribbon of 20 series by 500 points.

#include "charts/ChartData.h"
#include "charts/DrawChart.h"
#include "charts/render/ChartPainter.h"
#include "platform/dps/PainterContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/QtFontProvider.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace vorn {

namespace {

constexpr int kPoints = 10000;

struct Canvas {
    Canvas() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        FontProvider::setCurrent(&fonts);
        createDrawingObjects();
    }
    int argc = 1;
    char name[24] = "bench_charts_draw";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
    QtFontProvider fonts;
    QImage image{800, 600, QImage::Format_ARGB32_Premultiplied};
};

Canvas& canvas() {
    static Canvas c;
    return c;
}

// rows x cols numbers, value(r, c) = f(r, c).
template <class F>
ChartData numbers(int rows, int cols, F f) {
    ChartData d;
    d.rows = rows;
    d.cols = cols;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) d.data.push_back(f(r, c));
    d.flags.assign(d.data.size(), 1);
    d.rowLabels.assign(static_cast<std::size_t>(rows), "");
    d.columnLabels.assign(static_cast<std::size_t>(cols), "");
    return d;
}

void render(Canvas& s, DrawChart& chart, const ChartData& data) {
    s.image.fill(0xffffffff);
    QPainter painter(&s.image);
    painter.translate(0, s.image.height());
    painter.scale(1, -1);
    PainterContext context(&painter, true);
    DrawingContext::setCurrent(&context);
    ChartPainter(chart, data, false).draw(s.image.width(), s.image.height());
    dpsc->flush();
    DrawingContext::setCurrent(nullptr);
}

// The scale must reach the data and the plot must be inked: in the series
// colour (a pixel counts when that channel leads), or, for columns thinner
// than a pixel whose outlines cover them (channel -1), in any colour.
bool checked(benchmark::State& state, const Canvas& s, const DrawChart& chart, double wantMax, int channel) {
    int seen = 0;
    for (int y = 0; y < s.image.height(); y += 2) {
        for (int x = 0; x < s.image.width(); x += 2) {
            const QRgb p = s.image.pixel(x, y);
            const int v[3] = {qRed(p), qGreen(p), qBlue(p)};
            if (channel < 0) {
                if ((p & 0xffffff) != 0xffffff) ++seen;
                continue;
            }
            if (v[channel] > v[(channel + 1) % 3] + 40 && v[channel] > v[(channel + 2) % 3] + 40) ++seen;
        }
    }
    if (chart.yMax != wantMax || seen < 50) {
        state.SkipWithError("the chart did not come out as drawn");
        return false;
    }
    return true;
}

void BM_ColumnChartOf10000Points(benchmark::State& state) {
    Canvas& s = canvas();
    DrawChart chart;
    chart.init(10, 10, nullptr, nullptr);
    chart.chartType = 3;
    const ChartData data = numbers(kPoints, 1, [](int r, int) { return double(1 + r % 100); });
    for (auto _ : state) {
        render(s, chart, data);
        benchmark::DoNotOptimize(s.image.constBits());
    }
    checked(state, s, chart, 100, -1);
}
BENCHMARK(BM_ColumnChartOf10000Points)->Unit(benchmark::kMillisecond);

void BM_XYChartOf10000Points(benchmark::State& state) {
    Canvas& s = canvas();
    DrawChart chart;
    chart.init(10, 10, nullptr, nullptr);
    chart.chartType = 11;
    chart.scatterGraphType = 1;
    // Row 0 holds the x values, row 1 the y values (one shared x range).
    const ChartData data = numbers(2, kPoints, [](int r, int c) { return r == 0 ? double(c) : double(c % 500); });
    for (auto _ : state) {
        render(s, chart, data);
        benchmark::DoNotOptimize(s.image.constBits());
    }
    checked(state, s, chart, 500, 1);
}
BENCHMARK(BM_XYChartOf10000Points)->Unit(benchmark::kMillisecond);

// Points are the data columns (orientation 1), series the rows; the series
// of row r is coloured from its own entry, so the sentinel looks for the
// leading channel of the front series.
DrawChart chart3D(int type) {
    DrawChart chart;
    chart.init(10, 10, nullptr, nullptr);
    chart.chartType = type;
    chart.orientation_ = 1;
    chart.colors.assign(20, 0x00ff00);  // green
    return chart;
}

void BM_3DColumnChart50By20(benchmark::State& state) {
    Canvas& s = canvas();
    DrawChart chart = chart3D(12);
    const ChartData data = numbers(20, 50, [](int r, int c) { return double(1 + (r * 7 + c * 3) % 100); });
    for (auto _ : state) {
        render(s, chart, data);
        benchmark::DoNotOptimize(s.image.constBits());
    }
    checked(state, s, chart, 100, 1);
}
BENCHMARK(BM_3DColumnChart50By20)->Unit(benchmark::kMillisecond);

// A hit in the middle of the plot must land on a bar: every bar is at least
// 1 high and the front ones hide the floor there.
void BM_3DColumnChartHit(benchmark::State& state) {
    Canvas& s = canvas();
    DrawChart chart = chart3D(12);
    const ChartData data = numbers(20, 50, [](int, int) { return 100.0; });
    QPainter painter(&s.image);
    PainterContext context(&painter, true);
    DrawingContext::setCurrent(&context);
    const double width = s.image.width(), height = s.image.height();
    int row = -1, column = -1;
    ChartPainter(chart, data, false).hit(width, height, VPoint{0, 0}, row, column);  // lays the plot out
    const VPoint middle{(chart.plotLeft + chart.plotRight) / 2, (chart.plotBottom + chart.plotTop) / 2};
    bool hit = false;
    for (auto _ : state) {
        hit = ChartPainter(chart, data, false).hit(width, height, middle, row, column);
        benchmark::DoNotOptimize(row);
    }
    DrawingContext::setCurrent(nullptr);
    if (!hit || row < 0 || row >= 20 || column < 0 || column >= 50) state.SkipWithError("the hit found no bar");
}
BENCHMARK(BM_3DColumnChartHit)->Unit(benchmark::kMillisecond);

void BM_RibbonChart20By500(benchmark::State& state) {
    Canvas& s = canvas();
    DrawChart chart = chart3D(13);
    const ChartData data = numbers(20, 500, [](int r, int c) { return double(1 + (r * 13 + c) % 200); });
    for (auto _ : state) {
        render(s, chart, data);
        benchmark::DoNotOptimize(s.image.constBits());
    }
    checked(state, s, chart, 200, 1);
}
BENCHMARK(BM_RibbonChart20By500)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace vorn
