#pragma once
// Charts drawn over a recording context with the fixed font provider (every
// character 7.5 points wide at 12 points, cap height 9, descent 3), and the
// recorded sequences written out as tokens.

#include "charts/ChartData.h"
#include "charts/DrawChart.h"
#include "charts/render/ChartPainter.h"
#include "engine/FixedFontProvider.h"
#include "engine/Graph.h"
#include "platform/dps/RecordingContext.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"

#include "tests/common/SequenceText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorn {

class ChartDrawing : public ::testing::Test {
public:
    ChartDrawing() {
        FontProvider::setCurrent(&fonts);
        DrawingContext::setCurrent(&recording);
        createDrawingObjects();
        chart.init(10, 10, nullptr, nullptr);
    }
    ~ChartDrawing() override {
        destroyDrawingObjects();
        DrawingContext::setCurrent(nullptr);
        FontProvider::setCurrent(nullptr);
    }

    // A matrix with every cell a number.
    static ChartData matrix(int rows, int cols, std::vector<double> values) {
        ChartData d;
        d.rows = rows;
        d.cols = cols;
        d.data = std::move(values);
        d.flags.assign(d.data.size(), 1);
        for (int r = 0; r < rows; ++r) d.rowLabels.push_back("r" + std::to_string(r));
        for (int c = 0; c < cols; ++c) d.columnLabels.push_back("c" + std::to_string(c));
        return d;
    }

protected:
    // The plot and both scales as a layout pass would leave them.
    void setPlot(double left, double bottom, double right, double top) {
        chart.plotLeft = left;
        chart.plotBottom = bottom;
        chart.plotRight = right;
        chart.plotTop = top;
    }
    void setScales(double xMin, double xMax, double xStep, double xBase, double yMin, double yMax, double yStep,
                   double yBase) {
        chart.xMin = xMin;
        chart.xMax = xMax;
        chart.xStep = xStep;
        chart.xBase = xBase;
        chart.yMin = yMin;
        chart.yMax = yMax;
        chart.yStep = yStep;
        chart.yBase = yBase;
    }

    // The renderer of the chart's type, in draw (0) or hit (1) mode.
    static void render(ChartPainter& painter, int type, int hitMode, const VPoint* p, int& row, int& column) {
        switch (type) {
        case 2: painter.drawScatter(hitMode, p, row, column); break;
        case 3: painter.drawColumn(hitMode, p, row, column); break;
        case 4: painter.drawBar(hitMode, p, row, column); break;
        case 5: painter.drawPie(hitMode, p, row, column); break;
        case 6: painter.drawStackedColumn(hitMode, p, row, column); break;
        case 7: painter.drawStackedBar(hitMode, p, row, column); break;
        case 8: painter.drawArea(hitMode, p, row, column); break;
        case 9: painter.drawHLC(hitMode, p, row, column); break;
        case 10: painter.drawHL(hitMode, p, row, column); break;
        case 11: painter.drawXY(hitMode, p, row, column); break;
        default: break;
        }
    }

    // What the renderer of the chart's type draws, as tokens.
    std::string drawn(const ChartData& data) {
        recording.clear();
        ChartPainter painter(chart, data, false);
        int row = -1, column = -1;
        render(painter, chart.chartType, 0, nullptr, row, column);
        dpsc->flush();
        return recordedText(recording);
    }

    FixedFontProvider fonts;
    RecordingContext recording{true};
    DrawChart chart;
};

// How many times needle occurs in text.
inline int occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++n;
    return n;
}

}  // namespace vorn
