/*
 * Changes one property at a time in the format of a single cell. Each setter hands
 * changeCellFormat a small function, which is run on a copy of the cell's format before the result
 * is stored in the cell. Since the cell comes from newCell, even switching something off can
 * create one. The setters return nothing, so a caller does not learn whether a cell was there to
 * change.
 */
#include "engine/Cells.h"

namespace vorn {

// Each setter changes a copy of the cell's format and interns it, so the
// cells that shared the old entry keep their format.
template <class Change>
void Cells::changeCellFormat(CellAddress address, Change change) {
    // When newCell gives no cell, the change function is not run and no format is added.
    ACell* cell = newCell(address);
    if (!cell) return;
    Format copy = cell->getFormat();
    change(copy);
    cell->format = addFormat(copy);
    // The reset follows every kind of change, even one that touches only a colour.
    cell->resetBleed();
}

void Cells::setCellToHasBkgColor(CellAddress address, int on) {
    // Only the lowest bit counts: 1 and 3 turn the background on, 0 and 2 turn it off.
    changeCellFormat(address, [&](Format& f) { f.otherInfo2.setHasBkg(static_cast<unsigned>(on) & 1u); });
}

void Cells::setCellToDisplayFormat(CellAddress address, int code) {
    changeCellFormat(address, [&](Format& f) { f.displayFormat = code; });
    // The display string is set after the new format is stored. The cell is looked up again
    // because changeCellFormat does not hand it back.
    if (ACell* cell = findCell(address)) cell->setDisplayString(code);
}

void Cells::setCellToBorder(CellAddress address, int kind) {
    // The kind is one value for the whole cell, and the sides that are on or off stay as they are.
    changeCellFormat(address, [&](Format& f) { f.otherInfo.setBorder(static_cast<unsigned>(kind)); });
}

void Cells::setCellToBorderQ(CellAddress address, int kind) { setCellToBorder(address, kind); }

namespace {

// Turning a side on where no border kind is set gives the thin kind.
void borderKindForSide(Format& f, int on) {
    // A kind already chosen stays: with kind 2, turning a side on keeps 2. Turning a side off
    // leaves the kind too, even when it was the last side.
    if (on && f.otherInfo.border() == 0) f.otherInfo.setBorder(1);
}

}  // namespace

void Cells::setCellToTopBorder(CellAddress address, int on) {
    changeCellFormat(address, [&](Format& f) {
        // The side is set before the kind is looked at, and any non-zero argument is stored as 1.
        f.otherInfo.setTopBorder(on ? 1 : 0);
        borderKindForSide(f, on);
    });
}

void Cells::setCellToBottomBorder(CellAddress address, int on) {
    changeCellFormat(address, [&](Format& f) {
        f.otherInfo.setBottomBorder(on ? 1 : 0);
        borderKindForSide(f, on);
    });
}

void Cells::setCellToLeftBorder(CellAddress address, int on) {
    changeCellFormat(address, [&](Format& f) {
        f.otherInfo.setLeftBorder(on ? 1 : 0);
        borderKindForSide(f, on);
    });
}

void Cells::setCellToRightBorder(CellAddress address, int on) {
    changeCellFormat(address, [&](Format& f) {
        f.otherInfo.setRightBorder(on ? 1 : 0);
        borderKindForSide(f, on);
    });
}

// The border colour is not touched, so a side turned on later gets the thin kind in the colour set
// before.
void Cells::setCellToNoBorder(CellAddress address) {
    // The kind goes with the sides: kept, it would show in the inspector
    // for a cell without a border and come back on the next side set.
    changeCellFormat(address, [](Format& f) {
        f.otherInfo.setBorder(0);
        f.otherInfo.setTopBorder(0);
        f.otherInfo.setBottomBorder(0);
        f.otherInfo.setLeftBorder(0);
        f.otherInfo.setRightBorder(0);
    });
}

void Cells::setCellToAlignment(CellAddress address, int alignment) {
    changeCellFormat(address, [&](Format& f) { f.otherInfo.setAlignment(static_cast<unsigned>(alignment)); });
}

void Cells::setCellToWrap(CellAddress address, int on) {
    changeCellFormat(address, [&](Format& f) { f.otherInfo2.setWrap(static_cast<unsigned>(on)); });
}

void Cells::setCellToBaseline(CellAddress address, int baseline) {
    changeCellFormat(address, [&](Format& f) {
        // Wrapping is switched off with every baseline, 0 included, so the order of this call and
        // setCellToWrap matters.
        f.otherInfo2.setWrap(0);
        f.otherInfo2.setNbaseLine(static_cast<unsigned>(baseline));
    });
}

void Cells::setCellToMode(CellAddress address, int mode) {
    changeCellFormat(address, [&](Format& f) { f.otherInfo.setMode(static_cast<unsigned>(mode)); });
}

void Cells::setCellToFontStyle(CellAddress address, int style) {
    changeCellFormat(address, [&](Format& f) { f.fontStyle(style, fonts_); });
}

void Cells::setCellToFont(CellAddress address, const pFont* font) {
    changeCellFormat(address, [&](Format& f) { f.setFont(font, fonts_); });
}

void Cells::setCellToColor(CellAddress address, ColorWord color) {
    changeCellFormat(address, [&](Format& f) { f.textColor = color; });
}

void Cells::setCellToPattern(CellAddress address, int pattern) {
    // The pattern is combined with the colour already there. Set the colour first: setCellToColor
    // replaces the whole word, so a pattern set before it is lost.
    changeCellFormat(address, [&](Format& f) { f.textColor = combinePattern(f.textColor, pattern); });
}

void Cells::setCellToBkgColor(CellAddress address, ColorWord color) {
    // The background goes through setBkgColor, here and for its pattern, while the other colours
    // are assigned directly. Writing to bkgColor instead would bypass that setter.
    changeCellFormat(address, [&](Format& f) { f.setBkgColor(color); });
}

void Cells::setCellToBkgPattern(CellAddress address, int pattern) {
    changeCellFormat(address, [&](Format& f) { f.setBkgColor(combinePattern(f.bkgColor, pattern)); });
}

void Cells::setCellToAltColor(CellAddress address, ColorWord color) {
    changeCellFormat(address, [&](Format& f) { f.altColor = color; });
}

void Cells::setCellToAltPattern(CellAddress address, int pattern) {
    changeCellFormat(address, [&](Format& f) { f.altColor = combinePattern(f.altColor, pattern); });
}

void Cells::setCellToBorderColor(CellAddress address, ColorWord color) {
    changeCellFormat(address, [&](Format& f) { f.borderColor = color; });
}

void Cells::setCellToBorderPattern(CellAddress address, int pattern) {
    changeCellFormat(address, [&](Format& f) { f.borderColor = combinePattern(f.borderColor, pattern); });
}

void Cells::setCellToUnderline(CellAddress address, int kind) {
    changeCellFormat(address, [&](Format& f) { f.otherInfo2.setUnderline(static_cast<unsigned>(kind)); });
}

void Cells::setCellToRunScriptAfterEntry(CellAddress address, int on) {
    changeCellFormat(address, [&](Format& f) { f.otherInfo2.setRunScriptAfterEntry(static_cast<unsigned>(on)); });
}

}  // namespace vorn
