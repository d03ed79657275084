#pragma once
// The hit rules and shapes of the alignment and border pickers, in the
// pickers' flipped coordinates (origin top-left, y down), apart from any
// widget so that they can be checked alone.
//
// The alignment picker is a 3 by 3 grid; position k (3 x vertical +
// horizontal, vertical 0 bottom) lies in grid row k / 3 counted from the
// bottom. The border picker toggles each edge whose side lies within 4
// points of a click; its edges are bits, bottom 1, top 2, left 4, right 8.

#include "engine/Geometry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorn {

struct AlignmentGrid {
    double wid = 0.0;
    double hi = 0.0;
    std::array<VRect, 9> quadrants{};
};

AlignmentGrid alignmentGrid(double width, double height);
// The first rectangle holding the point, else the current tag.
int alignmentTagAt(const AlignmentGrid& grid, double x, double y, int currentTag);
// Where the cross-hair image of that size goes for the tag; none for a tag
// outside 0-8 (the fill alignment gives 10), which shows no cross-hair.
std::optional<VPoint> crossHairOrigin(const AlignmentGrid& grid, int tag, double imageWidth, double imageHeight);

inline constexpr std::uint8_t kBottomEdge = 1;
inline constexpr std::uint8_t kTopEdge = 2;
inline constexpr std::uint8_t kLeftEdge = 4;
inline constexpr std::uint8_t kRightEdge = 8;

std::uint8_t toggleBorderEdges(std::uint8_t pattern, double x, double y, double width, double height);
// The 2-point strips of the edges that are on, bottom, top, left, right.
std::vector<VRect> borderEdgeStrips(std::uint8_t pattern, double width, double height);

}  // namespace vorn
