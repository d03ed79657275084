/*
 * Translates between operator indices and their names by scanning one constant table in both
 * directions, so an entry added there serves both lookups.
 */
#include "platform/dps/SystemNames.h"

#include <array>
#include <utility>

namespace vorn {

namespace {

// The array size has to equal the number of entries: a larger one would leave trailing pairs of 0
// and an empty view, and a search for an empty name would then give 0, not -1.
constexpr std::array<std::pair<int, std::string_view>, 31> table{{
    {nameArc, "arc"},
    {nameClip, "clip"},
    {nameClosepath, "closepath"},
    {nameCurrentmatrix, "currentmatrix"},
    {nameFill, "fill"},
    {nameGet, "get"},
    {nameGrestore, "grestore"},
    {nameGsave, "gsave"},
    {nameInitviewclip, "initviewclip"},
    {nameLineto, "lineto"},
    {nameMatrix, "matrix"},
    {nameMoveto, "moveto"},
    {nameNewpath, "newpath"},
    {nameRectclip, "rectclip"},
    {nameRectfill, "rectfill"},
    {nameRectstroke, "rectstroke"},
    {nameRectviewclip, "rectviewclip"},
    {nameRlineto, "rlineto"},
    {nameRmoveto, "rmoveto"},
    {nameRotate, "rotate"},
    {nameScale, "scale"},
    {nameSelectfont, "selectfont"},
    {nameSetlinecap, "setlinecap"},
    {nameSetlinejoin, "setlinejoin"},
    {nameSetlinewidth, "setlinewidth"},
    {nameSetmatrix, "setmatrix"},
    {nameSetrgbcolor, "setrgbcolor"},
    {nameShow, "show"},
    {nameStroke, "stroke"},
    {nameTranslate, "translate"},
    {nameXyshow, "xyshow"},
}};

} // namespace

std::string_view systemNameText(int index) {
    for (const auto& [i, name] : table) {
        if (i == index) return name;
    }
    return {};
}

// The match is exact, case included: "arc" gives 5, "Arc" gives -1.
int systemNameIndex(std::string_view name) {
    for (const auto& [i, text] : table) {
        if (text == name) return i;
    }
    return -1;
}

}  // namespace vorn
