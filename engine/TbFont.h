#pragma once
// A sheet's font table: font numbers to font handles. Cells name their font
// by number, 0 being the sheet's default font (the user font of 12 points
// until a record replaces it). Lookups hand out the number of an equal font
// and append fonts not seen before; numbers are never reused or removed
// while the table lives. Pasted and loaded tables are mapped onto a sheet's
// own with calcMatches and getMatch.
//
// Spread over:
//   TbFont.cpp        the table, its lookups and the matching of another table
//                     onto it
//   TbFontRecord.cpp  the table's record in the file

#include "engine/pFont.h"
#include "platform/foundation/ByteBuffer.h"
#include "platform/foundation/Zone.h"

#include <memory>
#include <vector>

namespace vorn {

class TbFont {
public:
    static constexpr int kFontGrowth = 64;

    // One font, number 0, the user font of 12 points.
    void init();
    // Drops every font (the table has none until init).
    void free();

    // The number of a font equal to font (same name and size), appended
    // when there is none. A handle without a font gives 0.
    int findFontNum(const pFont* font);
    // Font num; a number outside the table gives font 0 (null only before
    // init).
    pFont* fontAt(int num) const;

    // "i" capacity, "i" count, then per font in number order the name as an
    // encoded string ("I" encoding, data) and "f" the point size.
    ByteBuffer writeFontRecord() const;
    // Replaces the fonts by those of a record: the font of each name and
    // size, or the user font of that size when the provider has none. A
    // damaged record (wrong types or number of fields, a count below 1, a
    // negative capacity, a name with a zero byte, a size that is not a
    // usable point size) changes nothing and gives false.
    bool readFontRecord(const ByteBuffer& record);

    // For each font of this table, its number in other (appended there when
    // missing).
    void calcMatches(TbFont& other);
    // The match of num after calcMatches (a number outside this table
    // taking font 0's), else num itself.
    int getMatch(int num) const;

    int numFonts() const { return _numFonts; }
    int maxFonts() const { return _maxFonts; }
    bool hasMatches() const { return hasMatches_; }

private:
    void append(const FontHandle* handle);

    int _numFonts = 0;
    int _maxFonts = 0;
    std::vector<std::unique_ptr<pFont>> _theFonts;
    pFont* _lastFont = nullptr;
    int _lastNum = 0;
    std::vector<int> matches;
    bool hasMatches_ = false;
    Zone* myZone = defaultZone();
};

}  // namespace vorn
