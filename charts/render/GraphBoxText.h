#pragma once
// A short text written inside a graph's bounds, 3 points in from each side,
// in the user's font at 9 points: a button's title, a picture's placeholder.

#include <string>

namespace vorn {

class Graph;

void drawBoxedText(const Graph& graph, const std::string& text);

}  // namespace vorn
