#pragma once
// How the Chart Inspector's controls map onto a chart's fields, kept apart
// from the widgets so the rules can be checked on their own: which type
// group and settings box a chart type shows, which font slot a font element
// edits, the clamps and roundings applied to typed and slid values, the
// ordering of manual scale limits, the names of the pop-ups, and the check
// of a typed name.

#include <array>
#include <optional>
#include <string>

namespace vorn {

class Cells;
class DisplayFormatTable;
class Graph;

enum class ChartTypeGroup { Bar, Line, Area };
enum class ChartSettingsBox { ColumnSize, Scatter, XY, HighLowClose, ThreeD, Blank };

struct ChartTypeLayout {
    ChartTypeGroup group;
    ChartSettingsBox settings;
};

// None for a type outside the charts 2 to 15: the chooser stays as it is.
std::optional<ChartTypeLayout> chartTypeLayout(int type);

// The font slot of the graph that a font element (0 to 6) edits; -1 for
// any other element.
int fontSlotOfElement(int element);

// Label rotations: the y rotation lies in -30 to 90 degrees, the x rotation
// in 0 to 90, both rounded to whole degrees.
double clampYLabelRotation(double degrees);
double clampXLabelRotation(double degrees);
// A line width above 0.6 is rounded to whole points; thinner ones stay.
double roundedLineWidth(double width);
// The bar outline: from 1 point up the whole points of the slider, below
// that the hairline 0.15.
double barOutlineWidth(double width);

struct ScaleLimits {
    double max;
    double min;
};
// Two typed limits in either order; equal limits are spread by one.
ScaleLimits orderedScaleLimits(double first, double second);

// A number typed into a field; none for text, an empty field, NaN or a
// value beyond the doubles (such as "1e400").
std::optional<double> readNumberField(const std::string& text);

// Whether the graph may take the name: not empty, and no other graph of the
// store bears it.
bool graphNameAccepted(Cells& cells, const Graph& graph, const std::string& name);

// The tick styles ("Through", "Inside", "Outside", "None", tagged 0 to 3)
// and legend places ("None", "Left", "Right", "Top", "Bottom", tag = index).
const std::array<const char*, 4>& tickStyleTitles();
const std::array<const char*, 5>& legendTitles();

// The 18 number formats of the chart axes, in list order.
inline constexpr int kChartFormatCount = 18;
const std::array<const char*, kChartFormatCount>& chartFormatTitles();
// The position in the workbook's display-format table of the format behind
// the list entry, looked up by its name there; the first format ("General")
// when the table has no format of that name or the entry is outside the list.
int chartFormatIndex(const DisplayFormatTable& table, int entry);
// The list entry showing the table position; -1 when no entry does.
int chartFormatEntryOf(const DisplayFormatTable& table, int index);

}  // namespace vorn
