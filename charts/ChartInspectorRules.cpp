/*
 * Holds the fixed tables and small calculations behind the inspector's controls; the functions
 * hand back a result and leave storing it in the chart to the caller. The number formats take two
 * steps, from list entry to a name in kTableNames and from that name to a position in the
 * workbook's table, and chartFormatEntryOf walks the same way back. kTableNames and the titles in
 * chartFormatTitles therefore have to keep the same order.
 */
#include "charts/ChartInspectorRules.h"

#include "engine/Cells.h"
#include "engine/DisplayFormatTable.h"
#include "engine/Graph.h"
#include "engine/Rounding.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vorn {

namespace {

// The display-format table's own name for each list entry. The table keeps
// patterns under slot names, so the list's titles are matched through them.
constexpr std::array<const char*, kChartFormatCount> kTableNames = {
    "General", "Number02", "Scientific01", "Currency02", "Number04", "Number01",
    "Percent01", "TEXT", "Hidden", "Date02", "Date03", "Date04",
    "Date08", "Date05", "Date07", "Date09", "Time03", "Time04",
};

// The first entry with the name wins, and entries without a name are passed over.
int tableIndexOfName(const DisplayFormatTable& table, const char* name) {
    for (int i = 0; i < table.count(); ++i)
        if (const char* at = table.nameAtIndex(i); at && std::strcmp(at, name) == 0) return i;
    return -1;
}

}  // namespace

// Group and settings box are independent: types 12 and 13 share the ThreeD box but belong to Bar
// and Line.
std::optional<ChartTypeLayout> chartTypeLayout(int type) {
    using G = ChartTypeGroup;
    using S = ChartSettingsBox;
    switch (type) {
    case 2: return ChartTypeLayout{G::Line, S::Scatter};
    case 3: case 4: case 6: case 7: return ChartTypeLayout{G::Bar, S::ColumnSize};
    case 5: case 8: return ChartTypeLayout{G::Area, S::Blank};
    case 9: return ChartTypeLayout{G::Line, S::HighLowClose};
    case 10: return ChartTypeLayout{G::Line, S::Blank};
    case 11: return ChartTypeLayout{G::Line, S::XY};
    case 12: case 14: return ChartTypeLayout{G::Bar, S::ThreeD};
    case 13: return ChartTypeLayout{G::Line, S::ThreeD};
    case 15: return ChartTypeLayout{G::Area, S::ThreeD};
    default: return std::nullopt;
    }
}

int fontSlotOfElement(int element) {
    // Each slot from 0 to 6 occurs once, so no two elements edit the same font; element 0 edits
    // slot 5, element 4 slot 0.
    constexpr std::array<int, 7> kSlots = {5, 6, 2, 3, 0, 1, 4};
    return element >= 0 && element < 7 ? kSlots[static_cast<std::size_t>(element)] : -1;
}

// The bounds are whole numbers, so rounding after the clamp cannot leave the range: 95.3 becomes
// 90.
double clampYLabelRotation(double degrees) { return vornrint(std::clamp(degrees, -30.0, 90.0)); }

double clampXLabelRotation(double degrees) { return vornrint(std::clamp(degrees, 0.0, 90.0)); }

// The threshold keeps a thin line from being rounded away: 0.4 stays 0.4, while 0.7 becomes 1.
double roundedLineWidth(double width) { return width > 0.6 ? vornrint(width) : width; }

// Cuts off instead of rounding: 2.9 gives 2, and 0.99 gives 0.15.
double barOutlineWidth(double width) { return width >= 1.0 ? std::trunc(width) : 0.15; }

ScaleLimits orderedScaleLimits(double first, double second) {
    // The maximum comes first in ScaleLimits: 5 and 5 give max 6 and min 5.
    if (first == second) return {first + 1.0, second};
    if (first < second) return {second, first};
    return {first, second};
}

std::optional<double> readNumberField(const std::string& text) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    if (*begin == '\0') return std::nullopt;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would refuse a
    // good number.
    errno = 0;
    const double value = std::strtod(begin, &end);
    // strtod also reads words such as "inf" and "nan", which the finite check turns away.
    if (end == begin || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    while (*end == ' ' || *end == '\t') ++end;
    // Anything but blanks after the number refuses the field: "12 " is read, "12pt" is not.
    if (*end != '\0') return std::nullopt;
    return value;
}

bool graphNameAccepted(Cells& cells, const Graph& graph, const std::string& name) {
    if (name.empty()) return false;
    const Graph* bearer = cells.getGraphWithName(name);
    // A graph may keep its own name; the bearer is recognised by its number.
    return !bearer || bearer->graphNumber == graph.graphNumber;
}

const std::array<const char*, 4>& tickStyleTitles() {
    static const std::array<const char*, 4> titles = {"Through", "Inside", "Outside", "None"};
    return titles;
}

const std::array<const char*, 5>& legendTitles() {
    static const std::array<const char*, 5> titles = {"None", "Left", "Right", "Top", "Bottom"};
    return titles;
}

const std::array<const char*, kChartFormatCount>& chartFormatTitles() {
    static const std::array<const char*, kChartFormatCount> titles = {
        "General",  "Fixed Decimal", "Scientific", "Currency",    "Comma",       "Chart",
        "Percent",  "Text",          "Hidden",     "D-M-Year",    "Day-Month",   "Month-Year",
        "Date-HMS", "Date-HM",       "Date-Intl 1", "Date-Intl 2", "Time-Intl 1", "Time-Intl 2",
    };
    return titles;
}

int chartFormatIndex(const DisplayFormatTable& table, int entry) {
    if (entry < 0 || entry >= kChartFormatCount) return 0;
    const int index = tableIndexOfName(table, kTableNames[static_cast<std::size_t>(entry)]);
    return index >= 0 ? index : 0;
}

int chartFormatEntryOf(const DisplayFormatTable& table, int index) {
    for (int entry = 0; entry < kChartFormatCount; ++entry)
        if (tableIndexOfName(table, kTableNames[static_cast<std::size_t>(entry)]) == index) return entry;
    // Position 0 is also what chartFormatIndex falls back to, so it shows as the first entry even
    // when no name matches it.
    return index == 0 ? 0 : -1;
}

}  // namespace vorn
