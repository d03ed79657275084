/*
 * Keeps the fill patterns as short PostScript texts and turns them into lists of operations with
 * their numbers. Each row of sources describes one cell: its box, its steps, a drawing, and how
 * that drawing is repeated inside the cell. The first call to fillPattern runs buildTable, which
 * sends both text columns of each row through parseSteps; later calls read the finished table. The
 * ops table ties an operation's name to its operand count, and both the parser and the two lookup
 * functions at the end rely on it. A text that breaks the parser's rules stops the build with an
 * exception.
 */
#include "platform/dps/FillPatterns.h"

#include <charconv>
#include <sstream>
#include <stdexcept>

namespace vorn {

namespace {

// Each cell in PostScript order. In the painting column "S" is one run of the
// squiggle; what stands before a run changes the coordinates for it.
struct PatternSource {
    // Four numbers, the lower left corner and then the upper right one: "-10 -10 10 10" spans 20
    // units each way, the same as the steps in its row.
    const char* box;
    // The distance from one cell to the next, which need not equal the width of the box. Pattern
    // 15 has a box 9 wide and a step of 8, so neighbouring cells overlap by 1.
    float xStep;
    float yStep;
    // Only operations and their operands may stand here; an "S" in this column is refused as an
    // unknown operation.
    const char* squiggle;
    // Changes add up from run to run. In pattern 78 each "90 rotate" turns the already turned
    // coordinates, so the four runs stand at 0, 90, 180 and 270 degrees. A change may also set the
    // line width, as in pattern 43.
    const char* paint;
};

// The line runs through 2 2, 2 14, 18 14, 18 6, 8 6, 8 10 and 14 10, so it stays within 2 to 18
// across and 2 to 14 up. It sets no line width, which lets a row put "2 setlinewidth " in front.
#define KEY_A "2 2 moveto 0 12 rlineto 16 0 rlineto 0 -8 rlineto -10 0 rlineto 0 4 rlineto 6 0 rlineto stroke"
// Spans 1 to 19 across and 1 to 15 up before the line width is added.
#define KEY_B                                                                                                  \
    "1 1 moveto 18 0 rlineto 0 14 rlineto -14 0 rlineto 0 -10 rlineto 10 0 rlineto 0 6 rlineto -6 0 rlineto " \
    "stroke"
// The five squares span 0 to 7.5 each way. Pattern 18 steps by 7.5, so its cells meet; pattern 19
// steps by 10 and leaves a gap of 2.5; pattern 20 puts a second run at 7.5 to reach 15.
#define CHECKER_2_5                                                                                          \
    "0 0 2.5 2.5 rectfill 5 0 2.5 2.5 rectfill 2.5 2.5 2.5 2.5 rectfill 0 5 2.5 2.5 rectfill 5 5 2.5 2.5 " \
    "rectfill"
// The argument must be a string literal, since it is joined to the pieces around it and serves as
// both width and height: "2" makes the first square "1 1 2 2 rectfill". At that size the outermost
// squares end at 8, the edge of the cell.
#define SIX_SQUARES(s)                                                                                           \
    "1 1 " s " " s " rectfill 0 4 " s " " s " rectfill 2 6 " s " " s " rectfill 4 2 " s " " s " rectfill 5 5 " s \
    " " s " rectfill 6 0 " s " " s " rectfill"
// Only the path, centred on 6 6 with its tips 5.5 above and below. A row adds " stroke" or "
// fill", and the leading space matters: without it the last word would run into "closepath" and
// become an unknown operation.
#define STAR_12                                                                                                  \
    "6 11.5 moveto 4.63 8.38 lineto 1.24 8.75 lineto 3.25 6 lineto 1.24 3.25 lineto 4.62 3.62 lineto 6 0.5 "  \
    "lineto 7.38 3.62 lineto 10.76 3.25 lineto 8.75 6 lineto 10.76 8.75 lineto 7.37 8.38 lineto closepath"
// The same star around 4 4 with tips at 3.5, small enough to stand twice in a 16 by 16 cell, the
// second time moved by 8 8.
#define STAR_8                                                                                                    \
    "4 7.5 moveto 3.13 5.52 lineto 0.97 5.75 lineto 2.25 4 lineto 0.97 2.25 lineto 3.12 2.48 lineto 4 0.5 lineto " \
    "4.88 2.48 lineto 7.03 2.25 lineto 5.75 4 lineto 7.03 5.75 lineto 4.88 5.52 lineto closepath"
// Two curves between 2 0 and 2 8, again without a painting operation. The outline reaches from
// 0.125 to 3.875 across, so the mirrored second run of patterns 45 and 46 takes 4.125 to 7.875 and
// doesn't touch it.
#define LEAF "2 0 moveto -0.5 2.5 -0.5 5.5 2 8 curveto 4.5 5.5 4.5 2.5 2 0 curveto closepath"
// Each of the rows 0 to 7 holds two unit squares whose columns add up to 7, which keeps the figure
// symmetric.
#define DIAMOND_DOTS                                                                                              \
    "3 0 1 1 rectfill 4 0 1 1 rectfill 2 1 1 1 rectfill 5 1 1 1 rectfill 1 2 1 1 rectfill 6 2 1 1 rectfill "   \
    "0 3 1 1 rectfill 7 3 1 1 rectfill 0 4 1 1 rectfill 7 4 1 1 rectfill 1 5 1 1 rectfill 6 5 1 1 rectfill "     \
    "2 6 1 1 rectfill 5 6 1 1 rectfill 3 7 1 1 rectfill 4 7 1 1 rectfill"
// Since scales multiply, the signs for x and y go from 1 1 to -1 1, then -1 -1, then 1 -1, and the
// drawing lands once in each quadrant.
#define MIRROR_4 "S -1 1 scale S 1 -1 scale S -1 1 scale S"
// The second run lies 20 to the right and 20 down, so a KEY_B drawing at 1 to 19 across and 1 to
// 15 up appears again at 21 to 39 and -19 to -5.
#define KEY_TWICE "S 20 -20 translate S"
// Holds both runs of KEY_TWICE with some room for the line width. Change it together with the
// translation there.
#define KEY_BOX "-1 -21 41 19"

// A row's position gives its pattern number, so a row put in or moved renumbers those after it.
// The row count must match fillPatternCount: too many rows don't compile, and too few leave null
// texts at the end for buildTable to read.
const PatternSource sources[fillPatternCount] = {
    // 1-6: two crossing curves from corner to corner
    {"0 0 10 10", 10, 10, "0 0 moveto 2 30 8 -20 10 10 rcurveto -10 0 rmoveto 2 -30 8 20 10 -10 rcurveto stroke", "S"},
    {"0 0 10 10", 10, 10, "0 0 moveto 0 6 10 4 10 10 rcurveto -10 0 rmoveto 0 -6 10 -4 10 -10 rcurveto stroke", "S"},
    {"0 0 10 10", 10, 10, "0 0 moveto 3 8 7 2 10 10 curveto 0 10 moveto 3 2 7 8 10 0 curveto stroke", "S"},
    {"0 0 10 10", 10, 10, "0 0 moveto 6 2 4 8 10 10 rcurveto -10 0 rmoveto 6 -2 4 -8 10 -10 rcurveto stroke", "S"},
    {"0 0 10 10", 10, 10, "0 0 moveto 10 0 0 10 10 10 curveto 0 10 moveto 10 10 0 0 10 0 curveto stroke", "S"},
    {"0 0 12 10", 12, 10, "0 0 moveto 4 9 8 1 12 10 curveto 0 10 moveto 4 1 8 9 12 0 curveto stroke", "S"},
    // 7: thin bottom and right, thick top and left
    {"0 0 10 10", 10, 10,
     "1 setlinewidth 0 0 moveto 10 0 lineto 10 10 lineto stroke 3 setlinewidth 10 10 moveto 0 10 lineto 0 0 lineto "
     "stroke",
     "S"},
    // 8: brick
    {"0 0 14 14", 14, 14, "0 0 14 7 rectstroke 7 7 moveto 7 14 lineto 0 14 moveto 14 14 lineto stroke", "S"},
    // 9-13: zigzags
    {"0 0 10 10", 10, 10, "0 0 moveto 5 10 lineto 10 0 lineto stroke", "S"},
    {"0 0 10 10", 10, 10, "0 10 moveto 5 0 lineto 10 10 lineto stroke", "S"},
    {"0 0 8 12", 8, 12, "0 0 moveto 4 12 lineto 8 0 lineto stroke", "S"},
    {"0 0 8 12", 8, 12, "0 12 moveto 4 0 lineto 8 12 lineto stroke", "S"},
    {"0 0 12 8", 12, 8, "0 0 moveto 12 4 lineto 0 8 lineto stroke", "S"},
    // 14: five small rectangles, twice
    {"0 0 8 8", 8, 8,
     "0 0 1 1 rectfill 2 0 1 1 rectfill 1 1 1 1 rectfill 0 2 1 1 rectfill 2 2 1 1 rectfill", "S 4 4 translate S"},
    // 15: two overlapping squares
    {"0 0 9 9", 8, 8, "0 0 5 5 rectfill 4 4 5 5 rectfill", "S"},
    // 16, 17: a large and a small square, twice
    {"0 0 22.5 22.5", 15, 15, "0 0 7.5 7.5 rectfill 10 2.5 2.5 2.5 rectfill", "S 7.5 7.5 translate S"},
    {"0 0 22.5 22.5", 15, 15,
     "0 0 moveto 7.5 0 lineto 7.5 5 lineto 5 5 lineto 5 7.5 lineto 0 7.5 lineto closepath fill 10 2.5 2.5 2.5 "
     "rectfill",
     "S 7.5 7.5 translate S"},
    // 18, 19: checkerboards
    {"0 0 7.5 7.5", 7.5, 7.5, CHECKER_2_5, "S"},
    {"0 0 10 10", 10, 10, CHECKER_2_5, "S"},
    // 20: checkerboard twice
    {"0 0 15 15", 15, 15, CHECKER_2_5, "S 7.5 7.5 translate S"},
    // 21
    {"0 0 20 10", 20, 10, CHECKER_2_5, "S 10 5 translate S"},
    // 22, 23: six squares
    {"0 0 8 8", 8, 8, SIX_SQUARES("2"), "S"},
    {"0 0 8 8", 8, 8, SIX_SQUARES("1"), "S"},
    // 24-28: dots
    {"0 0 10 10", 10, 10, "0 0 1 1 rectfill", "S"},
    {"0 0 8 4", 8, 4, "0 0 1 1 rectfill 4 2 1 1 rectfill", "S"},
    {"0 0 4 4", 4, 4, "0 0 1 1 rectfill 2 2 1 1 rectfill", "S"},
    {"0 0 4 2", 4, 2, "0 0 1 1 rectfill 2 1 1 1 rectfill", "S"},
    {"0 0 2 2", 2, 2, "0 0 1 1 rectfill", "S"},
    // 29: dots in a diamond
    {"0 0 8 8", 8, 8, DIAMOND_DOTS, "S"},
    // 30-33: cell outlines
    {"0 0 14 14", 14, 14, "0 0 14 14 rectstroke", "S"},
    {"0 0 14 14", 14, 14, "4 setlinewidth 0 0 moveto 0 0 14 14 rectstroke stroke", "S"},
    {"0 0 7 7", 7, 7, "0 0 7 7 rectstroke", "S"},
    {"0 0 3.5 3.5", 3.5, 3.5, "0 0 3.5 3.5 rectstroke", "S"},
    // 34-36: both diagonals
    {"0 0 14 14", 14, 14, "0 0 moveto 14 14 lineto 0 14 moveto 14 0 lineto stroke", "S"},
    {"0 0 14 14", 14, 14, "4 setlinewidth 0 0 moveto 14 14 lineto 0 14 moveto 14 0 lineto stroke", "S"},
    {"0 0 7 7", 7, 7, "0 0 moveto 7 7 lineto 0 7 moveto 7 0 lineto stroke", "S"},
    // 37: short thick strokes rising
    {"0 0 7 7", 7, 7, "4 setlinewidth 2 setlinecap 1 1 moveto 2 2 lineto 4.5 4.5 moveto 5.5 5.5 lineto stroke", "S"},
    // 38, 39: one diagonal
    {"-1 -1 6 6", 5, 5, "0 5 moveto 5 0 lineto stroke", "S"},
    {"-1 -1 11 11", 10, 10, "0 0 moveto 10 10 lineto stroke", "S"},
    // 40: short thick strokes falling
    {"0 0 7 7", 7, 7, "4 setlinewidth 2 setlinecap 1 6 moveto 2 5 lineto 4.5 2.5 moveto 5.5 1.5 lineto stroke", "S"},
    // 41, 42: one diagonal
    {"-1 -1 11 11", 10, 10, "0 10 moveto 10 0 lineto stroke", "S"},
    {"-1 -1 6 6", 5, 5, "0 0 moveto 5 5 lineto stroke", "S"},
    // 43, 44: a diagonal, then a heavier one beside it
    {"-1 -1 16 11", 10, 10, "0 0 moveto 10 10 lineto stroke", "S 5 0 translate 2 setlinewidth S"},
    {"-1 -1 16 11", 10, 10, "0 10 moveto 10 0 lineto stroke", "S 5 0 translate 2 setlinewidth S"},
    // 45, 46: leaves
    {"0 0 8 8", 8, 8, LEAF " stroke", "S 8 0 translate -1 1 scale S"},
    {"0 0 8 8", 8, 8, LEAF " fill", "S 8 0 translate -1 1 scale S"},
    // 47, 48: plus signs
    {"-6 -5 12 10", 12, 12, "2 setlinewidth 0 0 moveto 0 8 rlineto -4 8 moveto 8 0 rlineto stroke",
     "S 6 7 translate 1 -1 scale S"},
    {"-6 -5 12 10", 12, 12, "2 setlinewidth 0 0 moveto 0 8 rlineto -4 8 moveto 8 0 rlineto stroke",
     "S 6 4 translate 1 -1 scale S"},
    // 49, 50: bow ties
    {"0 0 10 10", 10, 10,
     "0 0 moveto 2.5 1.25 lineto 0 2.5 lineto closepath 5 0 moveto 2.5 1.25 lineto 5 2.5 lineto closepath fill",
     "S 5 5 translate S"},
    {"0 0 10 10", 10, 10,
     "0 0 moveto 1.25 2.5 lineto 2.5 0 lineto closepath 0 5 moveto 1.25 2.5 lineto 2.5 5 lineto closepath fill",
     "S 5 5 translate S"},
    // 51: short strokes with square caps
    {"0 0 10 10", 10, 10, "2 setlinecap 1 1 moveto 3 3 lineto 6 6 moveto 8 8 lineto stroke", "S"},
    // 52-55: hairlines
    {"0 0 3.5 3.5", 3.5, 3.5, "0 setlinewidth 1.75 0 moveto 1.75 3.5 lineto stroke", "S"},
    {"0 0 7 7", 7, 7, "0 setlinewidth 3.5 0 moveto 3.5 7 lineto stroke", "S"},
    {"0 0 3.5 3.5", 3.5, 3.5, "0 setlinewidth 0 1.75 moveto 3.5 1.75 lineto stroke", "S"},
    {"0 0 7 7", 7, 7, "0 setlinewidth 0 3.5 moveto 7 3.5 lineto stroke", "S"},
    // 56, 57: heavy lines
    {"0 0 7 7", 7, 7, "4 setlinewidth 3.5 0 moveto 3.5 7 lineto stroke", "S"},
    {"0 0 7 7", 7, 7, "4 setlinewidth 0 3.5 moveto 7 3.5 lineto stroke", "S"},
    // 58, 59: double lines
    {"0 0 7 7", 7, 7, "2 setlinewidth 0 1.75 moveto 7 1.75 lineto 0 5.25 moveto 7 5.25 lineto stroke", "S"},
    {"0 0 7 7", 7, 7, "2 setlinewidth 1.75 0 moveto 1.75 7 lineto 5.25 0 moveto 5.25 7 lineto stroke", "S"},
    // 60: a diamond with two tails
    {"0 0 6 6", 6, 6,
     "3 1 moveto 5 3 lineto 3 5 lineto 1 3 lineto closepath 3 0 moveto 3 1 lineto 3 5 moveto 3 6 lineto stroke", "S"},
    // 61: scallops
    {"-6 0 18 12", 12, 12, "6 0 6 0 180 arc stroke 12 6 6 0 180 arc stroke", "S"},
    // 62-72: meanders
    {"0 0 22 18", 22, 18, KEY_A, "S"},
    {KEY_BOX, 22, 24, KEY_B, KEY_TWICE},
    {KEY_BOX, 22, 30, "2 setlinewidth " KEY_A, KEY_TWICE},
    {KEY_BOX, 22, 36, KEY_B, KEY_TWICE},
    {KEY_BOX, 22, 40, "2 setlinewidth " KEY_B, KEY_TWICE},
    {"0 0 24 24", 24, 24, "2 setlinewidth " KEY_B, "S"},
    {KEY_BOX, 24, 28, KEY_A, KEY_TWICE},
    {KEY_BOX, 24, 32, "2 setlinewidth " KEY_B, KEY_TWICE},
    {KEY_BOX, 24, 36, KEY_A, KEY_TWICE},
    {KEY_BOX, 24, 38, KEY_B, KEY_TWICE},
    {"-1 -21 39 19", 24, 40, "2 setlinewidth " KEY_A, "S 18 -20 translate S"},
    // 73, 74: meanders turned 45 degrees
    {"-21 -41 42 19", 20, 20,
     "-2 -2 moveto 0 6 rlineto 8 0 rlineto 0 -12 rlineto -12 0 rlineto 0 4 rlineto 2 2 moveto 0 -6 rlineto -8 0 "
     "rlineto 0 12 rlineto 16 0 rlineto 0 -16 rlineto -4 0 rlineto stroke",
     "45 rotate S 20 -20 translate S"},
    {"-30 -48 42 28", 56.55f, 40,
     "-4 -4 moveto 0 10 rlineto 14 0 rlineto 0 -20 rlineto -20 0 rlineto 0 6 rlineto 4 4 moveto 0 -10 rlineto -12 0 "
     "rlineto 0 18 rlineto 24 0 rlineto 0 -24 rlineto -6 0 rlineto stroke",
     "45 rotate S -4 -24 translate S"},
    // 75-77: stepped lines mirrored four ways
    {"-10 -10 10 10", 20, 20,
     "2 setlinewidth 0 2 moveto 3 0 rlineto 0 3 rlineto 3 0 rlineto 0 3 rlineto 3 0 rlineto stroke", MIRROR_4},
    {"-9 -9 9 9", 18, 18,
     "2 setlinewidth 0 1.5 moveto 2.5 0 rlineto 0 2.5 rlineto 2.5 0 rlineto 0 2.5 rlineto 2.5 0 rlineto stroke",
     MIRROR_4},
    {"-9.5 -9.5 9.5 9.5", 19, 19,
     "2 setlinewidth 1 1 moveto 0 2 rlineto 3 0 rlineto 0 2 rlineto 3 0 rlineto 0 2 rlineto 2 0 rlineto stroke",
     MIRROR_4},
    // 78, 79: chevrons pointing to the centre
    {"0 0 11.5 11.5", 11.5, 11.5, "-5 -2 moveto -3 0 lineto -5 2 lineto stroke",
     "5.75 5.75 translate S 90 rotate S 90 rotate S 90 rotate S"},
    {"0 0 15.8 15.8", 15.8f, 15.8f, "-7 -3 moveto -4 0 lineto -7 3 lineto stroke",
     "7.9 7.9 translate S 90 rotate S 90 rotate S 90 rotate S"},
    // 80-82: twelve-corner stars
    {"0 0 12 12", 12, 12, STAR_12 " stroke", "S"},
    {"0 0 12 12", 12, 12, STAR_12 " fill", "S"},
    {"0 0 16 16", 16, 16, STAR_8 " fill", "S 8 8 translate S"},
    // 83: two triangles, twice
    {"0 0 16 16", 16, 16,
     "0 0 moveto 7 0 lineto 0 7 lineto closepath 8 8 moveto 1 8 lineto 8 1 lineto closepath fill",
     "S 8 8 translate S"},
    // 84: a diagonal bar, then turned
    {"0 0 16 16", 16, 16,
     "0 0 moveto 2 0 lineto 16 14 lineto 16 16 lineto 14 16 lineto 0 2 lineto closepath fill",
     "S 16 0 translate 90 rotate S"},
    // 85: a wave
    {"0 0 10 10", 10, 10, "0 5 moveto 2.5 9 2.5 9 5 5 curveto 7.5 1 7.5 1 10 5 curveto stroke", "S"},
    // 86: two V shapes and two triangles
    {"0 0 17 16.5", 17, 16.5f,
     "2 setlinewidth 1 8 moveto 4.25 2 lineto 7.5 8 lineto 9.5 8 moveto 12.75 2 lineto 16 8 lineto stroke 1 10 "
     "moveto 7.5 10 lineto 4.25 15.5 lineto closepath 9.5 10 moveto 16 10 lineto 12.75 15.5 lineto closepath stroke",
     "S"},
    // 87: squares and outlines turned 45 degrees
    {"0 0 9 9", 9, 9,
     "0.5 setlinewidth -3 -0.75 1.5 1.5 rectfill 1.5 -0.75 1.5 1.5 rectfill -0.75 -3 1.5 1.5 rectstroke -0.75 1.5 "
     "1.5 1.5 rectstroke",
     "4.5 4.5 translate 45 rotate S"},
};

struct OpInfo {
    PatternOp op;
    std::string_view name;
    int arguments;
};

// A new operation needs a row here before a text may use it or infoFor can find it. The count is
// the exact number of operands the parser demands, and no operation here takes more than six.
constexpr OpInfo ops[] = {
    {PatternOp::MoveTo, "moveto", 2},         {PatternOp::LineTo, "lineto", 2},
    {PatternOp::RMoveTo, "rmoveto", 2},       {PatternOp::RLineTo, "rlineto", 2},
    {PatternOp::CurveTo, "curveto", 6},       {PatternOp::RCurveTo, "rcurveto", 6},
    {PatternOp::Arc, "arc", 5},               {PatternOp::ArcN, "arcn", 5},
    {PatternOp::ClosePath, "closepath", 0},   {PatternOp::NewPath, "newpath", 0},
    {PatternOp::Stroke, "stroke", 0},         {PatternOp::Fill, "fill", 0},
    {PatternOp::RectFill, "rectfill", 4},     {PatternOp::RectStroke, "rectstroke", 4},
    {PatternOp::SetLineWidth, "setlinewidth", 1}, {PatternOp::SetLineCap, "setlinecap", 1},
    {PatternOp::SetLineJoin, "setlinejoin", 1},   {PatternOp::Translate, "translate", 2},
    {PatternOp::Scale, "scale", 2},           {PatternOp::Rotate, "rotate", 1},
};

// Both public lookups come through here, so an operation without a row makes either of them throw.
const OpInfo& infoFor(PatternOp op) {
    for (const OpInfo& info : ops) {
        if (info.op == op) return info;
    }
    throw std::logic_error("unknown pattern operation");
}

// Reads one column of the table. Numbers gather until an operation takes
// them; "S" (only where runs are allowed) closes the coordinate changes of
// one run.
std::vector<std::vector<PatternStep>> parseSteps(const char* text, bool runsAllowed, int number) {
    // Starting with one entry gives the steps before the first "S" a place, and means that a text
    // without runs still yields one list.
    std::vector<std::vector<PatternStep>> runs(1);
    std::vector<float> numbers;
    std::istringstream in(text);
    std::string token;
    // This throws each time it is called, so the code after a failed check never runs; the use of
    // found below depends on that.
    auto fail = [number](const std::string& why) {
        throw std::logic_error("fill pattern " + std::to_string(number) + ": " + why);
    };
    while (in >> token) {
        float value = 0;
        const char* end = token.data() + token.size();
        auto [ptr, ec] = std::from_chars(token.data(), end, value);
        // The whole token must be a number. A token that is only partly one, such as "5x", goes on
        // to the operation lookup and fails there.
        if (ec == std::errc() && ptr == end) {
            numbers.push_back(value);
            continue;
        }
        if (token == "S" && runsAllowed) {
            // An "S" takes no operands, so waiting numbers mean that an operation is missing
            // before it.
            if (!numbers.empty()) fail("numbers before a run");
            // Each "S" opens the next entry. "S 5 0 translate 2 setlinewidth S" gives three: an
            // empty one, one with the two changes, and an empty one for what follows the last run.
            runs.emplace_back();
            continue;
        }
        const OpInfo* found = nullptr;
        for (const OpInfo& info : ops) {
            if (info.name == token) found = &info;
        }
        if (!found) fail("unknown operation " + token);
        // The count must match exactly, since this is no operand stack: an operation takes all the
        // numbers gathered since the one before it. "0 0 5 5 rectfill" passes with four, and a
        // fifth number would fail.
        if (static_cast<int>(numbers.size()) != found->arguments) fail("wrong operands for " + token);
        PatternStep step{found->op, {}};
        // The check above bounds the index by the operation's own operand count, so args must have
        // room for the largest count in ops.
        for (std::size_t i = 0; i < numbers.size(); ++i) step.args[i] = numbers[i];
        numbers.clear();
        runs.back().push_back(step);
    }
    // Numbers at the end of a text have no operation to take them.
    if (!numbers.empty()) fail("numbers left over");
    return runs;
}

std::vector<FillPattern> buildTable() {
    std::vector<FillPattern> table;
    table.reserve(fillPatternCount);
    for (int i = 0; i < fillPatternCount; ++i) {
        const PatternSource& source = sources[i];
        FillPattern pattern;
        // Rows count from 0 and pattern numbers from 1; fillPattern turns this around.
        pattern.number = i + 1;
        std::istringstream box(source.box);
        for (float& v : pattern.box) {
            if (!(box >> v)) throw std::logic_error("fill pattern box");
        }
        pattern.xStep = source.xStep;
        pattern.yStep = source.yStep;
        // With runs not allowed, the parser returns exactly one list, and front takes it.
        pattern.squiggle = parseSteps(source.squiggle, false, pattern.number).front();
        auto paint = parseSteps(source.paint, true, pattern.number);
        // The entry after each "S" holds the changes before the next run;
        // the last entry, after the last run, must be empty.
        if (paint.size() < 2 || !paint.back().empty()) throw std::logic_error("fill pattern painting");
        // Dropping the empty last entry leaves one entry for each "S". A plain "S" gives one run
        // without changes, and MIRROR_4 gives four.
        paint.pop_back();
        pattern.runs = std::move(paint);
        table.push_back(std::move(pattern));
    }
    return table;
}

} // namespace

const FillPattern& fillPattern(int number) {
    // Built once, on the first call, even if that call asks for a number out of range. The table
    // never changes afterwards, so returned references stay good until the program ends. If
    // building throws, the exception reaches the caller and the next call tries again.
    static const std::vector<FillPattern> table = buildTable();
    if (number < 1 || number > fillPatternCount) throw std::out_of_range("fill pattern number");
    return table[static_cast<std::size_t>(number - 1)];
}

// The view points at a string literal in ops, so it stays readable for the life of the program.
std::string_view patternOpName(PatternOp op) { return infoFor(op).name; }

int patternOpArgumentCount(PatternOp op) { return infoFor(op).arguments; }

}  // namespace vorn
