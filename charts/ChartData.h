#pragma once
// A chart's input as the renderers read it: its data matrix without the
// label row and column, one flag per cell for a drawable number, and the
// category and series labels, read from the graph's cells.

#include <string>
#include <vector>

namespace vorn {

class Graph;

struct ChartData {
    int rows = 0;  // data rows, without the label row
    int cols = 0;  // data columns, without the label column
    std::vector<double> data;  // row by row; 0 where there is no number
    std::vector<char> flags;   // non-zero where the cell holds a finite number
    std::vector<std::string> columnLabels;  // one per data column
    std::vector<std::string> rowLabels;     // one per data row

    double value(int row, int column) const { return data[static_cast<std::size_t>(row * cols + column)]; }
    bool hasValue(int row, int column) const { return flags[static_cast<std::size_t>(row * cols + column)] != 0; }
};

// Reads the graph's data range (and its extra ranges, each from its own
// sheet into the rows or columns it was given) and its labels, each range
// as far as its sheet goes. False when there is nothing to draw: no range,
// or only labels.
bool setupRender(Graph& graph, ChartData& out);

}  // namespace vorn
