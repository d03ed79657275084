/*
 * Changes one format attribute over a range of cells. Most setters check their argument, wrap the
 * edit as a small function on a Format and pass it with step flags to changeRangeAttribute. That
 * marks the sheet changed, notes the command, applies the edit and redraws. A range covering the
 * whole sheet normally has the edit applied to the shared format table's entries, any other range
 * goes through the cells. The defaults and outline commands keep the same order around direct
 * calls on cells.
 */
#include "engine/Sheet.h"

#include "engine/CellsInterface.h"
#include "engine/DisplayFormatLookup.h"
#include "engine/SystemInfo.h"
#include "engine/TbFont.h"
#include "engine/pFont.h"

#include <algorithm>
#include <cstdint>

namespace vorn {

namespace {

// How a member of the family treats the whole sheet, and what else its
// attribute changes about the cells.
enum AttributeSteps : unsigned {
    kInPlace = 0,             // the whole sheet: every entry in place
    kCellByCell = 1u << 0,    // the whole sheet too, cell by cell
    kBeepOnWhole = 1u << 1,   // the whole sheet refused
    kSpill = 1u << 2,         // the text's width may change
    kRedisplay = 1u << 3,     // the text itself may change
};

constexpr int kLastAlignment = kAlignWrap;
constexpr int kLastBaseline = 3;
constexpr int kLastMode = 7;

bool isPattern(int pattern) { return pattern >= 0 && pattern <= kFillPatternCount; }
bool isColorWord(ColorWord color) { return isPattern(static_cast<int>(getPatternOnly(color))); }

// A caller's Format replaces whole formats, so what it refers to is checked first: the font number
// must lie inside the current font table and the display format must have a pattern.
bool isUsableFormat(const Format& f, Cells& cells) {
    return f.fontNum >= 0 && f.fontNum < cells.fonts().numFonts() &&
           displayFormatPatternFor(&cells, f.displayFormat) != nullptr && isColorWord(f.textColor) &&
           isColorWord(f.altColor) && isColorWord(f.borderColor) && isColorWord(f.bkgColor) &&
           static_cast<int>(f.otherInfo.alignment()) <= kLastAlignment;
}

// Looks at the lowest bit alone: 1 and 3 give on, 0 and 2 give off.
unsigned bit(int value) { return static_cast<unsigned>(value) & 1u; }

}  // namespace

// With 100 rows and 20 columns, an end at row 99, column 19 gives 100 >= 100 and 20 >= 20 and
// counts; row 98 gives 99 and does not. An end past the sheet counts too. The sums are widened
// first, so adding one to the largest address cannot wrap.
bool Sheet::isWholeSheet(CellAddress start, CellAddress end) const {
    if (start.isNone() || end.isNone()) return false;
    const GlobalFormat& g = cells.sheetDefaults();
    return rowOfAddress(start) == 0 && colOfAddress(start) == 0 &&
           std::int64_t{rowOfAddress(end)} + 1 >= g.numRows && std::int64_t{colOfAddress(end)} + 1 >= g.numCols;
}

// False means the whole sheet was refused; true says the command ran, not that a format now
// differs. A report of 0 leaves out the note and the redraw but still marks the sheet changed.
bool Sheet::changeRangeAttribute(CellAddress start, CellAddress end, int report, unsigned steps,
                                 const std::function<void(Format&)>& change) {
    const bool whole = !(steps & kCellByCell) && isWholeSheet(start, end);
    // Refused before anything is marked or noted. kCellByCell clears whole, so a command with both
    // flags would not be stopped here.
    if (whole && (steps & kBeepOnWhole)) {
        doBeep();
        return false;
    }
    setChanged(1);
    const CellAddress corners[2] = {start, end};
    if (report) noteCommand(kNoteAttributes, corners, 2);
    if (whole) {
        // Cells sharing an entry take the change together, so the work grows with the number of
        // entries and not of cells.
        cells.formatTable().changeInPlace([&](int, Format& entry) { change(entry); });
        if (steps & kRedisplay) cells.redisplay();
        // New text can have a new width, so kRedisplay resets the bleed just as kSpill does, once
        // the redisplay has run.
        if (steps & (kSpill | kRedisplay)) cells.resetBleed();
    } else {
        // A range with a missing corner lands here too, since isWholeSheet turns it down. Of the
        // steps, only kRedisplay is handed on; kSpill is acted on in the other branch alone.
        cells.changeFormatOfRange(start, end, change, (steps & kRedisplay) != 0);
    }
    if (report && bridge) bridge->redrawRange(start, end);
    return true;
}

bool Sheet::setRangeToColor(CellAddress start, CellAddress end, ColorWord color, int report) {
    if (!isColorWord(color)) return false;
    return changeRangeAttribute(start, end, report, kInPlace, [color](Format& f) { f.textColor = color; });
}

bool Sheet::setRangeToBkgColor(CellAddress start, CellAddress end, ColorWord color, int report) {
    // The pattern held inside the colour word is what is tested, and a bad one is refused before
    // the sheet is marked changed.
    if (!isColorWord(color)) return false;
    return changeRangeAttribute(start, end, report, kInPlace, [color](Format& f) { f.setBkgColor(color); });
}

bool Sheet::setRangeToAltColor(CellAddress start, CellAddress end, ColorWord color, int report) {
    if (!isColorWord(color)) return false;
    return changeRangeAttribute(start, end, report, kInPlace, [color](Format& f) { f.altColor = color; });
}

bool Sheet::setRangeToBorderColor(CellAddress start, CellAddress end, ColorWord color, int report) {
    if (!isColorWord(color)) return false;
    return changeRangeAttribute(start, end, report, kInPlace, [color](Format& f) { f.borderColor = color; });
}

bool Sheet::setRangeToHasBkgColor(CellAddress start, CellAddress end, int on, int report) {
    return changeRangeAttribute(start, end, report, kInPlace, [on](Format& f) { f.otherInfo2.setHasBkg(bit(on)); });
}

// Pattern and colour share one word, so the edit reads each Format's own textColor: cells of
// different colours keep them and gain the same pattern.
bool Sheet::setRangeToPattern(CellAddress start, CellAddress end, int pattern, int report) {
    if (!isPattern(pattern)) return false;
    return changeRangeAttribute(start, end, report, kInPlace,
                                [pattern](Format& f) { f.textColor = combinePattern(f.textColor, pattern); });
}

bool Sheet::setRangeToBkgPattern(CellAddress start, CellAddress end, int pattern, int report) {
    if (!isPattern(pattern)) return false;
    return changeRangeAttribute(start, end, report, kInPlace,
                                [pattern](Format& f) { f.setBkgColor(combinePattern(f.bkgColor, pattern)); });
}

bool Sheet::setRangeToAltPattern(CellAddress start, CellAddress end, int pattern, int report) {
    if (!isPattern(pattern)) return false;
    return changeRangeAttribute(start, end, report, kInPlace,
                                [pattern](Format& f) { f.altColor = combinePattern(f.altColor, pattern); });
}

bool Sheet::setRangeToBorderPattern(CellAddress start, CellAddress end, int pattern, int report) {
    if (!isPattern(pattern)) return false;
    return changeRangeAttribute(start, end, report, kInPlace,
                                [pattern](Format& f) { f.borderColor = combinePattern(f.borderColor, pattern); });
}

bool Sheet::setRangeToDisplayFormat(CellAddress start, CellAddress end, int code, int report) {
    if (!displayFormatPatternFor(&cells, code)) return false;
    return changeRangeAttribute(start, end, report, kRedisplay, [code](Format& f) { f.displayFormat = code; });
}

bool Sheet::setRangeToAlignment(CellAddress start, CellAddress end, int alignment, int report) {
    // Tested while still signed; after the cast below, -1 would be a huge unsigned value.
    if (alignment < 0 || alignment > kLastAlignment) return false;
    return changeRangeAttribute(start, end, report, kSpill, [alignment](Format& f) {
        f.otherInfo.setAlignment(static_cast<unsigned>(alignment));
    });
}

bool Sheet::setRangeToBaseline(CellAddress start, CellAddress end, int baseline, int report) {
    if (baseline < 0 || baseline > kLastBaseline) return false;
    return changeRangeAttribute(start, end, report, kSpill, [baseline](Format& f) {
        f.otherInfo2.setNbaseLine(static_cast<unsigned>(baseline));
        // An accepted baseline, 0 included, turns wrapping off. setRangeToWrap leaves the baseline
        // alone, so the order of the two calls decides whether wrapping ends up on.
        f.otherInfo2.setWrap(0);
    });
}

bool Sheet::setRangeToWrap(CellAddress start, CellAddress end, int on, int report) {
    return changeRangeAttribute(start, end, report, kSpill, [on](Format& f) { f.otherInfo2.setWrap(bit(on)); });
}

bool Sheet::setRangeToUnderline(CellAddress start, CellAddress end, int kind, int report) {
    return changeRangeAttribute(start, end, report, kInPlace, [kind](Format& f) {
        // Masked rather than refused: a kind of 5 is stored as 5 & 3 = 1.
        f.otherInfo2.setUnderline(static_cast<unsigned>(kind) & 3u);
    });
}

bool Sheet::setRangeToBorder(CellAddress start, CellAddress end, int kind, int report) {
    return changeRangeAttribute(start, end, report, kInPlace, [kind](Format& f) {
        f.otherInfo.setBorder(static_cast<unsigned>(kind) & 7u);
    });
}

namespace {

using SideSetter = void (Format::_oi::*)(unsigned);

// The cell setters' rule: a side turned on where no line kind is set gets
// the thin kind. The whole sheet takes the side bit alone.
std::function<void(Format&)> sideChange(Sheet& sheet, CellAddress start, CellAddress end, SideSetter side, int on) {
    // Worked out once, from the corners changeRangeAttribute will test again. A caller must give
    // both the same pair, or the edit would follow one rule and be applied by the other.
    const bool whole = sheet.isWholeSheet(start, end);
    return [=](Format& f) {
        (f.otherInfo.*side)(bit(on));
        // Off the whole-sheet route, turning a side on moves a format of kind 0 to kind 1 and
        // leaves kind 4 at 4. Turning a side off leaves the kind as it was.
        if (!whole && bit(on) && f.otherInfo.border() == 0) f.otherInfo.setBorder(1);
    };
}

}  // namespace

bool Sheet::setRangeToTopBorder(CellAddress start, CellAddress end, int on, int report) {
    return changeRangeAttribute(start, end, report, kInPlace,
                                sideChange(*this, start, end, &Format::_oi::setTopBorder, on));
}

bool Sheet::setRangeToBottomBorder(CellAddress start, CellAddress end, int on, int report) {
    return changeRangeAttribute(start, end, report, kInPlace,
                                sideChange(*this, start, end, &Format::_oi::setBottomBorder, on));
}

bool Sheet::setRangeToLeftBorder(CellAddress start, CellAddress end, int on, int report) {
    return changeRangeAttribute(start, end, report, kInPlace,
                                sideChange(*this, start, end, &Format::_oi::setLeftBorder, on));
}

bool Sheet::setRangeToRightBorder(CellAddress start, CellAddress end, int on, int report) {
    return changeRangeAttribute(start, end, report, kInPlace,
                                sideChange(*this, start, end, &Format::_oi::setRightBorder, on));
}

bool Sheet::setRangeToFont(CellAddress start, CellAddress end, const pFont* font, int report) {
    if (!font || !font->font) return false;
    TbFont& fonts = cells.fonts();
    // The edit keeps the font as a pointer, so the caller's font must stay valid until this call
    // returns.
    return changeRangeAttribute(start, end, report, kSpill, [font, &fonts](Format& f) { f.setFont(font, fonts); });
}

bool Sheet::setRangeToFontStyle(CellAddress start, CellAddress end, int style, int report) {
    // The whole sheet goes to its own call on cells, so the mark, note, change and redraw of
    // changeRangeAttribute are repeated here and must be kept in step with it.
    if (isWholeSheet(start, end)) {
        setChanged(1);
        const CellAddress corners[2] = {start, end};
        if (report) noteCommand(kNoteAttributes, corners, 2);
        cells.setEveryFormatToFontStyle(style);
            if (report && bridge) bridge->redrawRange(start, end);
        return true;
    }
    TbFont& fonts = cells.fonts();
    return changeRangeAttribute(start, end, report, kSpill, [style, &fonts](Format& f) { f.fontStyle(style, fonts); });
}

bool Sheet::setRangeToFormat(CellAddress start, CellAddress end, const Format* format, int report) {
    if (!format || !isUsableFormat(*format, cells)) return false;
    // Copied because format may point into the very table being rewritten; the edit then no longer
    // depends on that storage.
    const Format value = *format;
    return changeRangeAttribute(start, end, report, kRedisplay, [value](Format& f) { f = value; });
}

bool Sheet::setRangeToMode(CellAddress start, CellAddress end, int mode, int report) {
    if (mode < 0 || mode > kLastMode) return false;
    // This mode is what setCellString consults on a protected sheet. Over the whole sheet the
    // command beeps and returns false.
    return changeRangeAttribute(start, end, report, kBeepOnWhole, [mode](Format& f) {
        f.otherInfo.setMode(static_cast<unsigned>(mode));
    });
}

bool Sheet::setRangeToRunScriptAfterEntry(CellAddress start, CellAddress end, int on, int report) {
    // Even a range that covers the whole sheet goes through changeFormatOfRange here, not through
    // the table's entries.
    return changeRangeAttribute(start, end, report, kCellByCell, [on](Format& f) {
        f.otherInfo2.setRunScriptAfterEntry(bit(on));
    });
}

void Sheet::setRangeToDefaults(CellAddress start, CellAddress end, int report) {
    setChanged(1);
    const CellAddress corners[2] = {start, end};
    if (report) noteCommand(kNoteAttributes, corners, 2);
    cells.clearFormatInRange(start, end);
    if (report && bridge) bridge->redrawRange(start, end);
}

void Sheet::setRangeToThisBorder(CellAddress start, CellAddress end, int kind, int report) {
    setChanged(1);
    const CellAddress corners[2] = {start, end};
    if (report) noteCommand(kNoteAttributes, corners, 2);
    if (!start.isNone() && !end.isNone()) {
        const GlobalFormat& g = cells.sheetDefaults();
        const std::int64_t top = rowOfAddress(start);
        const std::int64_t left = colOfAddress(start);
        // The outline of a whole column or row is drawn at the sheet's end.
        const std::int64_t bottom = std::min<std::int64_t>(rowOfAddress(end), std::int64_t{g.numRows} - 1);
        // With 20 columns, an end column of 500 is cut to 19.
        const std::int64_t right = std::min<std::int64_t>(colOfAddress(end), std::int64_t{g.numCols} - 1);
        const int on = kind != 0 ? 1 : 0;
        const auto at = [](std::int64_t r, std::int64_t c) {
            return makeAddress(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c));
        };
        const auto outline = [&](CellAddress a, void (Cells::*side)(CellAddress, int)) {
            if (!on) {
                cells.setCellToNoBorder(a);
                return;
            }
            // The kind goes in before the side, so the side setter finds a line kind in place and
            // need not fall back on the thin one.
            cells.setCellToBorderQ(a, kind & 7);
            (cells.*side)(a, on);
        };
        // A sheet of no rows gives a bottom of -1, and a range starting past the last row has top
        // greater than bottom; neither draws anything.
        if (top <= bottom && left <= right) {
            // For rows 2 to 4 and columns 1 to 3, this loop takes three cells in row 2 and three
            // in row 4, and the next takes rows 2 to 4 in columns 1 and 3. The cell at row 3,
            // column 2 is untouched, and corner cells are visited by both loops.
            for (std::int64_t c = left; c <= right; ++c) {
                outline(at(top, c), &Cells::setCellToTopBorder);
                outline(at(bottom, c), &Cells::setCellToBottomBorder);
            }
            for (std::int64_t r = top; r <= bottom; ++r) {
                outline(at(r, left), &Cells::setCellToLeftBorder);
                outline(at(r, right), &Cells::setCellToRightBorder);
            }
        }
    }
    if (report && bridge) bridge->redrawRange(start, end);
}

}  // namespace vorn
