#pragma once
// Plugs the charts layer into the layers below it at start-up: every new
// graph gets a chart renderer, pasting graph data into a sheet makes a graph
// of it, and copying a graph puts its data on the pasteboard.

namespace vorn {

void installCharts();
// Takes back what installCharts put in place.
void uninstallCharts();

}  // namespace vorn
