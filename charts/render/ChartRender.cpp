#include "charts/render/ChartRender.h"

#include "charts/DrawChart.h"

namespace vorn {

bool drawChartContent(DrawChart& chart, const VRect& bounds, bool printing) {
    (void)chart;
    (void)bounds;
    (void)printing;
    return false;
}

bool hitChartContent(DrawChart& chart, const VRect& bounds, VPoint point, int& row, int& column) {
    (void)chart;
    (void)bounds;
    (void)point;
    row = -1;
    column = -1;
    return false;
}

}  // namespace vorn
