#pragma once
// The 87 fill patterns: uncoloured tiling patterns numbered 1 to 87 (the top
// byte of a colour word), each a cell box, the tiling steps, the path
// operations that draw one cell ("squiggle") and the coordinate changes
// between the runs of that drawing. This one table feeds the tiles painted
// on screen and in PDF, the PostScript definitions sent to printers and the
// pattern wells.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class PatternOp {
    MoveTo,
    LineTo,
    RMoveTo,
    RLineTo,
    CurveTo,
    RCurveTo,
    Arc,
    ArcN,
    ClosePath,
    NewPath,
    Stroke,
    Fill,
    RectFill,
    RectStroke,
    SetLineWidth,
    SetLineCap,
    SetLineJoin,
    Translate,
    Scale,
    Rotate,
};

struct PatternStep {
    PatternOp op;
    std::array<float, 6> args{};
};

struct FillPattern {
    int number = 0;
    std::array<float, 4> box{}; // llx lly urx ury
    float xStep = 0;
    float yStep = 0;
    std::vector<PatternStep> squiggle;
    // The squiggle runs once per entry, each after that entry's coordinate
    // changes (the first entry is usually empty).
    std::vector<std::vector<PatternStep>> runs;
};

constexpr int fillPatternCount = 87;

// Pattern 1 to 87; throws std::out_of_range for any other number.
const FillPattern& fillPattern(int number);

std::string_view patternOpName(PatternOp op);
int patternOpArgumentCount(PatternOp op);

}  // namespace vorn
