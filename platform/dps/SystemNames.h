#pragma once
// The operators of the system name table that the drawing layer sends by
// index, and their names. Other operators travel as names given by text.

#include <string_view>

namespace vorn {

enum SystemName : int {
    nameArc = 5,
    nameClip = 20,
    nameClosepath = 22,
    nameCurrentmatrix = 39,
    nameFill = 66,
    nameGet = 75,
    nameGrestore = 77,
    nameGsave = 78,
    nameInitviewclip = 91,
    nameLineto = 99,
    nameMatrix = 104,
    nameMoveto = 107,
    nameNewpath = 111,
    nameRectclip = 127,
    nameRectfill = 128,
    nameRectstroke = 129,
    nameRectviewclip = 130,
    nameRlineto = 133,
    nameRmoveto = 134,
    nameRotate = 136,
    nameScale = 139,
    nameSelectfont = 142,
    nameSetlinecap = 153,
    nameSetlinejoin = 154,
    nameSetlinewidth = 155,
    nameSetmatrix = 156,
    nameSetrgbcolor = 157,
    nameShow = 160,
    nameStroke = 167,
    nameTranslate = 173,
    nameXyshow = 195,
};

// The operator's name, or an empty view for an index we do not know.
std::string_view systemNameText(int index);
// The index of a name in the table, or -1.
int systemNameIndex(std::string_view name);

}  // namespace vorn
