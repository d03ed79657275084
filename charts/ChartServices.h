#pragma once
// Plugs the charts layer into the layers below it at start-up: every new
// graph gets a chart renderer, and pasting graph data into a sheet makes a
// graph of it.

namespace vorn {

void installChartServices();

}  // namespace vorn
