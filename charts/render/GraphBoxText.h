#pragma once
// A short text written inside a graph's bounds, 3 points in from each side,
// in the user's font at 9 points: a button's title, a picture's placeholder.

#include <string>

namespace vorn {

class Graph;

void drawBoxedText(const Graph& graph, const std::string& text);
// The same, each line centred, in the band that starts top points below the
// top of the bounds and is height points high.
void drawTextInBox(const Graph& graph, const std::string& text, double top, double height);

}  // namespace vorn
