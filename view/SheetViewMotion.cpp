// Keyboard navigation of the sheet view and the two operations through
// which everything moves the current cell and the selection: setCellAd
// (make a cell current) and setRange (select a range and a current cell).

#include "view/SheetView.h"

#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/Sheet.h"
#include "engine/pFont.h"
#include "view/FontPanelLink.h"
#include "view/MotionSettings.h"
#include "workbook/WorkbookMgr.h"

#include <QKeyEvent>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace vorn {

namespace {

// Keys: Command is Ctrl, Alternate is Alt, Control is Meta (or Ctrl+Alt).
bool controlHeld(Qt::KeyboardModifiers m) {
    // Ctrl and Alt held together count as Control, so the pair serves as the macro modifier on
    // keyboards where Meta is not usable.
    return (m & Qt::MetaModifier) || ((m & Qt::ControlModifier) && (m & Qt::AltModifier));
}
// Ctrl rules Alternate out, because Ctrl+Alt already means Control.
bool alternateHeld(Qt::KeyboardModifiers m) { return (m & Qt::AltModifier) && !(m & Qt::ControlModifier); }

// Used for Return pressed on the sheet. Setting 3 falls to the default and moves down here, while
// returnAtEndOfEditing gives it a meaning that depends on the selection.
int returnInView(int setting) {
    switch (setting) {
    case 1: return kMotionRight;
    case 4: return kMotionStay;
    default: return kMotionDown;
    }
}

int returnAtEndOfEditing(int setting, bool rangeSelected) {
    switch (setting) {
    case 1: return kMotionRight;
    case 3: return rangeSelected ? kMotionRight : kMotionStay;
    case 4: return kMotionStay;
    default: return kMotionDown;
    }
}

// Enter numbers its settings differently from Return: 3 is right here, and 2 is the one that looks
// at the selection. The two settings can't share one table.
int enterWithoutShift(int setting, bool rangeSelected) {
    switch (setting) {
    case 2: return rangeSelected ? kMotionRight : kMotionStay;
    case 3: return kMotionRight;
    case 4: return kMotionStay;
    default: return kMotionDown;
    }
}

int enterWithShift(int setting, bool rangeSelected) {
    switch (setting) {
    case 1: return kMotionUp;
    case 2: return rangeSelected ? kMotionLeft : kMotionStay;
    case 3: return kMotionLeft;
    case 4: return kMotionStay;
    default: return kMotionUp;
    }
}

} // namespace

// Turns a key press into one code. keyDown drops kMotionIgnore, passes codes above 0 to
// moveOnCode, and takes the rest as a macro key or the start of an entry. Named keys are decided
// first; only the others are judged by their text.
int eventToCode(const QKeyEvent* event, bool rangeSelected) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    // Arrows and the keypad carry the keypad mark on some systems; only the
    // other modifiers count.
    const Qt::KeyboardModifiers plain = mods & ~Qt::KeypadModifier;
    // The jumps to an edge need Shift and no other modifier. Shift+Ctrl+Up therefore stays a
    // single step up.
    const bool shiftAlone = plain == Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Enter:
        return shift ? enterWithShift(whatEnterDoes, rangeSelected) : enterWithoutShift(whatEnterDoes, rangeSelected);
    case Qt::Key_Return:
        if (shift) return kMotionShiftReturn;
        if (alternateHeld(mods)) return kMotionAltReturn;
        return returnInView(whatReturnDoes);
    case Qt::Key_Tab: return shift ? kMotionLeft : kMotionRight;
    case Qt::Key_Backtab: return kMotionLeft;
    case Qt::Key_Up: return shiftAlone ? kMotionToFirstRow : kMotionUp;
    case Qt::Key_Down: return shiftAlone ? kMotionToLastRow : kMotionDown;
    case Qt::Key_Left: return shiftAlone ? kMotionToFirstColumn : kMotionLeft;
    case Qt::Key_Right: return shiftAlone ? kMotionToLastColumn : kMotionRight;
    case Qt::Key_PageUp: return kMotionPageUp;
    case Qt::Key_PageDown: return kMotionPageDown;
    case Qt::Key_Home: return kMotionHome;
    case Qt::Key_Delete: return kMotionClear;
    case Qt::Key_Escape: return controlHeld(mods) ? kMotionSetHome : kMotionReloadField;
    default: break;
    }
    const QString text = event->text();
    // Keys that produce no text, such as a modifier pressed by itself, end here.
    if (text.isEmpty()) return kMotionIgnore;
    const QChar c = text.at(0);
    // Control with a letter comes as a control character (X11 sends Ctrl+
    // Alt+J as a line feed): it is the macro key, raised to its letter by
    // keyDown.
    if (controlHeld(mods) && c.unicode() < 32) return kMotionTypeIntoField;
    // A character outside the basic plane arrives as two surrogates, so a leading surrogate is
    // accepted when a second unit follows it and refused when it stands alone.
    if (c.unicode() < 32 || c.unicode() == 127 || c.category() == QChar::Other_Control ||
        c.category() == QChar::Other_NotAssigned || c.isNonCharacter() || (c.isSurrogate() && text.size() < 2))
        return kMotionIgnore;
    return kMotionTypeIntoField;
}

// Maps the way an edit ended to a motion. Return consults the selection here, unlike Return on the
// sheet. An unlisted ending gives kMotionIgnore, for which moveOnCode has no case, so the cursor
// stays put.
int endKeyToCode(int movement, bool rangeSelected) {
    switch (movement) {
    case kReturnTextMovement: return returnAtEndOfEditing(whatReturnDoes, rangeSelected);
    case kTabTextMovement: return kMotionRight;
    case kBacktabTextMovement: return kMotionLeft;
    case kLeftTextMovement: return kMotionLeft;
    case kRightTextMovement: return kMotionRight;
    case kUpTextMovement: return kMotionUp;
    case kDownTextMovement: return kMotionDown;
    case kPageUpTextMovement: return kMotionPageUp;
    case kPageDownTextMovement: return kMotionPageDown;
    default: return kMotionIgnore;
    }
}

void SheetView::keyDown(QKeyEvent* event) {
    const QString chars = event->text();
    const bool deleteChar = event->key() == Qt::Key_Backspace || (!chars.isEmpty() && chars.at(0).unicode() == 127);
    // A selected graph takes the delete keys before any key code is worked out; otherwise
    // Backspace would be looked at as input for the current cell.
    if (selectedGraph != -1 && deleteChar) {
        clear(this);
        return;
    }
    const int code = eventToCode(event, rangeSelected());
    if (code == kMotionIgnore) return;
    if (code > 0) {
        moveOnCode(code);
        return;
    }
    // This must come before fieldStartEntry, or the macro key would begin an entry in the cell.
    if (controlHeld(event->modifiers())) {
        // A Control key runs the macro named by a backslash and its letter.
        if (!theSheet || chars.isEmpty() || !wrkbookMgr) return;
        char letter = static_cast<char>(chars.at(0).toLatin1());
        // Adding 64 restores the letter of a control character: the line feed, 10, becomes 74,
        // which is J, and the macro looked up is \J. Printable characters keep their own case.
        if (static_cast<unsigned char>(letter) < 32) letter = static_cast<char>(letter + 64);
        const std::string name{'\\', letter};
        theSheet->executeMacro(name.c_str());
        return;
    }
    fieldStartEntry(event);
}

void SheetView::codeDown(int movement) { moveOnCode(endKeyToCode(movement, rangeSelected())); }

void SheetView::endSearch(CellAddress& cell, int direction) const {
    if (theSheet) theSheet->cells.endSearch(cell, direction);
}

// Translates a code into column and row deltas and leaves the move itself to moveCellBy. Reloading
// the field, clearing and unknown codes return early without moving the cursor.
SheetView* SheetView::moveOnCode(int code) {
    if (!theSheet || address.isNone()) return this;
    std::int64_t dc = 0;
    std::int64_t dr = 0;
    const std::int64_t row = rowOfAddress(address);
    const std::int64_t col = colOfAddress(address);
    const auto edge = [&](int direction) {
        // Searches on a copy, since endSearch changes the address it is given. Directions 0 to 3
        // serve the first row, last row, first column and last column in the cases below.
        CellAddress moved = address;
        endSearch(moved, direction);
        return moved;
    };
    // A page is the distance from the corner cell's row to the row at the bottom of the visible
    // area: with rows 10 and 30 it is 20. The rows are widened to 64 bits first so that the
    // difference can't wrap as an unsigned value.
    const auto onePage = [&]() -> std::int64_t {
        const VRect visible = visibleRect();
        const CellAddress bottom = theSheet->pointToAddress(VPoint{visible.x, visible.maxY()});
        return std::int64_t(rowOfAddress(bottom)) - std::int64_t(rowOfAddress(corner()));
    };
    switch (code) {
    case kMotionToFirstColumn:
        // With a range selected the jump ends at the range's own edge, otherwise where the search
        // stops. From column 5 in a range over columns 2 to 8, dc is 2 - 5 = -3.
        dc = std::int64_t(colOfAddress(rangeSelected() ? upperLeft : edge(2))) - col;
        break;
    case kMotionToLastColumn:
        dc = std::int64_t(colOfAddress(rangeSelected() ? lowerRight : edge(3))) - col;
        break;
    case kMotionToFirstRow:
        dr = std::int64_t(rowOfAddress(rangeSelected() ? upperLeft : edge(0))) - row;
        break;
    case kMotionToLastRow:
        dr = std::int64_t(rowOfAddress(rangeSelected() ? lowerRight : edge(1))) - row;
        break;
    case kMotionLeft: dc = -1; break;
    case kMotionRight: dc = 1; break;
    case kMotionUp: dr = -1; break;
    case kMotionDown: dr = 1; break;
    // Zero deltas still pass through moveCellBy, so the current cell is set again and its editor
    // and field are brought up to date.
    case kMotionStay: break;
    case kMotionSetHome: home = address; break;
    // kHomeDelta in both deltas is a signal to moveCellBy, not a distance.
    case kMotionHome: dc = dr = kHomeDelta; break;
    case kMotionPageDown:
        // With 100 rows, the cursor on row 95 and a page of 20, dr is cut to 5. The target, 100,
        // then equals the row count, which is the case moveCellBy answers by growing the sheet
        // when no range is selected.
        dr = onePage();
        // Stops one row past the last, which grows the sheet by one step.
        if (totalRows() < row + dr) dr = totalRows() - row;
        break;
    case kMotionPageUp:
        dr = -onePage();
        // From row 5 with a page of 20, dr becomes -5 and the motion ends on row 0.
        if (row + dr < 0) dr = -row;
        break;
    case kMotionReloadField: loadFieldFromCurrentCell(); return this;
    case kMotionClear: clear(this); return this;
    default: return this;
    }
    return moveCellBy(dc, dr);
}

// Works out the target in three ways: home, a free step on the sheet, or a step inside the
// selected range. Positions are signed 64-bit values here because a step may briefly leave the
// sheet or the range on either side before it is corrected.
SheetView* SheetView::moveCellBy(std::int64_t dc, std::int64_t dr) {
    if (!theSheet || address.isNone()) return this;
    const std::int64_t M = kHomeDelta;
    std::int64_t row = rowOfAddress(address);
    std::int64_t col = colOfAddress(address);
    // Without a selection the bounds are the whole sheet, from 0 to the last row and column.
    std::int64_t ulRow = upperLeft.isNone() ? 0 : rowOfAddress(upperLeft);
    std::int64_t ulCol = upperLeft.isNone() ? 0 : colOfAddress(upperLeft);
    std::int64_t lrRow = lowerRight.isNone() ? totalRows() - 1 : rowOfAddress(lowerRight);
    std::int64_t lrCol = lowerRight.isNone() ? totalColumns() - 1 : colOfAddress(lowerRight);

    if (dc == M && dr == M) {
        row = rowOfAddress(home);
        col = colOfAddress(home);
        // Each axis is checked separately, so a home in a hidden row but a visible column keeps
        // its column and uses row 0.
        if (rowHidden(row) || row >= totalRows()) row = 0;
        if (columnHidden(col) || col >= totalColumns()) col = 0;
        // The old range is redrawn while its corners are still known; the next line forgets them.
        if (!upperLeft.isNone()) quickDisplayRange(upperLeft, lowerRight);
        upperLeft = lowerRight = CellAddress::none();
    } else if (upperLeft.isNone() || lowerRight.isNone()) {
        // A lone kHomeDelta does nothing without a range. Inside a range it means the range's
        // first row or column.
        if (dc != M && dr != M) {
            // One axis: step, clamp at 0, grow the sheet by a step when the
            // motion ends exactly one past the last row or column, and pass
            // over hidden ones.
            const auto moveAxis = [this](std::int64_t pos, std::int64_t delta, std::int64_t last, bool rows) {
                // The starting position is kept for the case where no visible place lies in the
                // direction of the motion.
                const std::int64_t before = pos;
                pos += delta;
                if (pos < 0) pos = 0;
                if (pos > last) {
                    const std::int64_t count = rows ? totalRows() : totalColumns();
                    // From the last of 100 rows, position 99, one step gives 100, equal to the
                    // count, and the sheet is asked for 101 rows.
                    if (pos == count) {
                        if (rows)
                            theSheet->setMaxNumberOfRows(int(count + 1));
                        else
                            theSheet->setMaxNumberOfColumns(int(count + 1));
                        const std::int64_t grownCount = rows ? totalRows() : totalColumns();
                        // The count is read again because the sheet may not have grown; the cursor
                        // then rests on the last row or column.
                        if (pos >= grownCount) pos = grownCount - 1;
                    } else {
                        // Further past the end: a cell beyond the sheet is
                        // no place for the cursor; it stops on the last one.
                        pos = count - 1;
                    }
                }
                const auto hidden = [this, rows](std::int64_t p) { return rows ? rowHidden(p) : columnHidden(p); };
                if (hidden(pos)) {
                    const std::int64_t count = rows ? totalRows() : totalColumns();
                    // Hidden rows and columns are passed in the direction of the motion. A delta
                    // of 0 on a hidden one takes the backward branch.
                    if (delta > 0) {
                        while (pos < count && hidden(pos)) ++pos;
                        if (pos >= count) pos = before;
                    } else {
                        while (pos > 0 && hidden(pos)) --pos;
                        // Everything above is hidden: stay where the motion began.
                        if (hidden(pos)) pos = before;
                    }
                }
                return pos;
            };
            row = moveAxis(row, dr, lrRow, true);
            col = moveAxis(col, dc, lrCol, false);
        }
    } else {
        // A selected range: the one-step motions walk it and wrap inside it.
        row = dr == M ? ulRow : row + dr;
        col = dc == M ? ulCol : col + dc;
        // The column is settled before the row because running off the side changes the row.
        // Hidden columns are passed in the direction of travel, which may itself carry col outside
        // the range; the wrapping below deals with that.
        if (columnHidden(col)) {
            if (dc == M) {
                while (col < totalColumns() && columnHidden(col)) ++col;
            } else if (dc < 0) {
                --col;
                while (col >= ulCol && columnHidden(col)) --col;
            } else {
                ++col;
                while (col <= lrCol && columnHidden(col)) ++col;
            }
        }
        if (dr != M && rowHidden(row)) {
            if (dr < 0) {
                --row;
                while (row >= ulRow && rowHidden(row)) --row;
            } else {
                ++row;
                while (row <= lrRow && rowHidden(row)) ++row;
            }
        }
        // Off the left side: continue at the right end of the row above. In a range over rows and
        // columns 1 to 3, Left from row 2, column 1 gives row 1, column 3. On the first row there
        // is nothing above, so the cursor stays at the first visible column.
        if (col < ulCol) {
            if (row > ulRow) {
                --row;
                col = lrCol;
                while (col >= ulCol && columnHidden(col)) --col;
            } else {
                col = ulCol;
                while (col <= lrCol && columnHidden(col)) ++col;
            }
        }
        // Off the right side: continue at the start of the next row. In the same range, Right from
        // row 3, column 3 gives row 4, column 1, and the check against lrRow further down brings
        // the row back to 1.
        if (col > lrCol) {
            ++row;
            col = ulCol;
            while (col <= lrCol && columnHidden(col)) ++col;
        }
        // Off the top: continue at the bottom of the column to the left. In that range, Up from
        // row 1, column 2 gives row 3, column 1; in the first column the cursor stays at the first
        // visible row.
        if (row < ulRow) {
            if (col > ulCol) {
                --col;
                row = lrRow;
                while (row >= ulRow && rowHidden(row)) --row;
            } else {
                row = ulRow;
                while (row <= lrRow && rowHidden(row)) ++row;
            }
        }
        if (row > lrRow) {
            if (col < ulCol) ++col;
            row = ulRow;
            while (row <= lrRow && rowHidden(row)) ++row;
        }
        // The searches above can themselves run out of the range when they meet only hidden rows,
        // so both ends are tried once more.
        if (row < ulRow) {
            row = ulRow;
            while (row <= lrRow && rowHidden(row)) ++row;
        }
        if (row > lrRow) {
            row = lrRow;
            while (row >= ulRow && rowHidden(row)) --row;
        }
    }
    // Clamping must precede the conversion to unsigned: if every row of a range starting at row 0
    // is hidden, row arrives as -1 and would turn into a huge row number.
    row = std::clamp<std::int64_t>(row, 0, maxCoord);
    col = std::clamp<std::int64_t>(col, 0, maxCoord);
    CellAddress next = makeAddress(std::uint32_t(row), std::uint32_t(col));
    // Only a selection skips protected cells. If the target still lies outside the range, setRange
    // with a single cell drops the selection, so the current cell isn't left outside a range that
    // is still selected.
    if (!upperLeft.isNone()) {
        next = nextUnprotectedCell(next);
        if (!cellInRange(next, upperLeft, lowerRight)) setRange(next, next, CellAddress::none(), 0);
    }
    return setCellAd(next);
}

// Finds the cell in the selection where the cursor may rest on a protected sheet. The cell comes
// back unchanged when the sheet isn't protected, when skipping is off, without a selection, or
// when no editable cell is found.
CellAddress SheetView::nextUnprotectedCell(CellAddress cell) {
    if (!theSheet || !theSheet->isProtected() || !theSheet->skipProtected()) return cell;
    if (upperLeft.isNone() || lowerRight.isNone()) return cell;
    // Empty positions count as protected, so only existing cells can answer:
    // walk them in row order from the cell through the end of the selection,
    // then from its start back to the cell. A whole-sheet selection costs
    // the cells it holds, not its positions.
    Cells& cells = theSheet->cells;
    const std::uint32_t ulRow = rowOfAddress(upperLeft);
    const std::uint32_t ulCol = colOfAddress(upperLeft);
    const std::uint32_t lrRow = rowOfAddress(lowerRight);
    const std::uint32_t lrCol = colOfAddress(lowerRight);
    const std::uint32_t startRow = rowOfAddress(cell);
    const std::uint32_t startCol = colOfAddress(cell);
    // Mode 5 is the one mode accepted as editable. The existence test comes first because an empty
    // position counts as protected.
    if (cells.findCell(cell) && cells.modeForCell(cell) == 5) return cell;
    const auto editable = [&](const ACell& c, bool rowVisible) {
        const std::uint32_t col = colOfAddress(c.address);
        return col >= ulCol && col <= lrCol && rowVisible && !columnHidden(col) &&
               cells.modeForCell(c.address) == 5;
    };
    // One pass over the rows first..last; on the start row only the cells
    // after (or, on the way back, before) the start column count.
    const auto scan = [&](std::uint32_t first, std::uint32_t last, bool afterStart) -> std::optional<CellAddress> {
        // The index runs over stored rows, not row numbers, so gaps cost nothing. Stopping at the
        // first row beyond last relies on the rows being kept in ascending order.
        for (std::size_t i = cells.firstRowIndexFrom(first); i < std::size_t(cells.rowCount()); ++i) {
            const _rowHeader& header = cells.rowAt(int(i));
            if (std::uint32_t(header.row) > last) break;
            const bool onStartRow = std::uint32_t(header.row) == startRow;
            const bool rowVisible = onStartRow || !rowHidden(header.row);
            for (const ACell& c : header.cells) {
                const std::uint32_t col = colOfAddress(c.address);
                // The start column belongs to neither pass, since that cell was tested before the
                // scans.
                if (onStartRow && (afterStart ? col <= startCol : col >= startCol)) continue;
                if (editable(c, rowVisible)) return makeAddress(std::uint32_t(header.row), col);
            }
        }
        return std::nullopt;
    };
    // For a range over rows and columns 1 to 3 and a start at row 2, column 2, the first pass
    // covers column 3 of row 2 and then row 3; the second covers row 1 and then column 1 of row 2.
    if (auto found = scan(startRow, lrRow, true)) return *found;
    if (auto found = scan(ulRow, startRow, false)) return *found;
    return cell;
}

// Makes a cell current. The order matters: the open entry is finished at the old address, the
// address changes, the editor is attached at the new one, and only then are the cells redrawn and
// the sheet told.
SheetView* SheetView::setCellAd(CellAddress cell) {
    if (!theSheet || cell.isNone()) return this;
    const CellAddress old = address;
    int errorStart = 0;
    int errorEnd = 0;
    int changed = 0;
    // A zero result means the entry was refused. The address then stays, and what follows works
    // with the old cell.
    if (unattachEditor(&errorStart, &errorEnd, &changed)) address = cell;
    if (upperLeft.isNone() && address == cell) {
        // The highlight of a range dropped without a sweep must go too.
        if (!hlUl.isNone() && hlUl != hlLr) quickDisplayRange(hlUl, hlLr);
        hlUl = cell;
        hlLr = cell;
    }
    attachEditor();

    VRect kept;
    bool haveRect = false;
    // When the entry changed something, the old cell is redrawn even if the cursor didn't move.
    if (changed) {
        displayAddress(old);
        quickDisplayAddress(address, &kept);
        haveRect = true;
    } else if (address != old) {
        // Cells at most 4 apart in one row or column are redrawn as a single span. Row 2 to row 6
        // in the same column qualifies; a diagonal step doesn't and redraws the two cells
        // separately.
        const bool near = !old.isNone() &&
                          ((rowOfAddress(old) == rowOfAddress(address) &&
                            std::abs(std::int64_t(colOfAddress(old)) - std::int64_t(colOfAddress(address))) <= 4) ||
                           (colOfAddress(old) == colOfAddress(address) &&
                            std::abs(std::int64_t(rowOfAddress(old)) - std::int64_t(rowOfAddress(address))) <= 4));
        if (near) {
            quickDisplayRangeGetRect(old, address, &kept);
        } else {
            quickDisplayAddress(old, nullptr);
            quickDisplayAddress(address, &kept);
        }
        haveRect = true;
    }
    // Nothing scrolls when neither the address nor the contents changed.
    if (haveRect) scrollRectToVisible(kept);
    // The sheet's current cell is the one the view shows: when the entry was
    // refused the cursor stayed, and so must the sheet's.
    tellSheetSelection();
    setCellNumInfo();
    // The font panel shows the font of the cell asked for, as one font.
    if (const FontPanelSelector& select = fontPanelSelector())
        if (const pFont* font = theSheet->cells.fontForCell(cell)) select(font->getName(), font->getSize());
    // While a formula is being typed the field holds that formula, and loading the current cell
    // would overwrite it.
    if (!formulaEditMode) {
        loadFieldFromCurrentCell();
        setupCellFormatPanel();
    }
    makeFirstResponder(this);
    return this;
}

// Selects the range between two corners given in either order. andCell, if given, becomes the
// current cell; a nonzero jump scrolls the upper left corner into place. The call ends in
// setCellAd, so an entry that is refused still keeps the old current cell.
SheetView* SheetView::setRange(CellAddress ul, CellAddress lr, CellAddress andCell, int jump) {
    if (!theSheet || ul.isNone() || lr.isNone()) return this;
    sortRange(ul, lr);
    // The sheet grows to hold the range: a last row of 120 needs 121 rows. The corners must be
    // sorted first, as only lr is compared.
    if (std::int64_t(rowOfAddress(lr)) >= totalRows()) theSheet->setMaxNumberOfRows(int(rowOfAddress(lr)) + 1);
    if (std::int64_t(colOfAddress(lr)) >= totalColumns())
        theSheet->setMaxNumberOfColumns(int(colOfAddress(lr)) + 1);
    CellAddress cell = andCell;
    // Row and column are kept independently where they fit. With the cursor at row 3, column 9 and
    // a range over rows and columns 2 to 5, the current cell becomes row 3, column 2.
    if (cell.isNone()) {
        const std::uint32_t r = !address.isNone() && rowOfAddress(address) >= rowOfAddress(ul) &&
                                        rowOfAddress(address) <= rowOfAddress(lr)
                                    ? rowOfAddress(address)
                                    : rowOfAddress(ul);
        const std::uint32_t c = !address.isNone() && colOfAddress(address) >= colOfAddress(ul) &&
                                        colOfAddress(address) <= colOfAddress(lr)
                                    ? colOfAddress(address)
                                    : colOfAddress(ul);
        cell = makeAddress(r, c);
    }
    // A one-cell range is stored as no selection at all, which is what lets the motions leave the
    // cell freely.
    const bool single = rowOfAddress(ul) == rowOfAddress(lr) && colOfAddress(ul) == colOfAddress(lr);
    CellAddress newUl = single ? CellAddress::none() : ul;
    CellAddress newLr = single ? CellAddress::none() : lr;
    if (!single) {
        // The sheet may not have grown as far as asked, so the corners are cut to its last row and
        // column. The absolute marks are put back because the plain row and column numbers don't
        // carry them.
        const auto limit = [this](CellAddress a) {
            const std::uint32_t r = std::min<std::uint32_t>(rowOfAddress(a), std::uint32_t(totalRows() - 1));
            const std::uint32_t c = std::min<std::uint32_t>(colOfAddress(a), std::uint32_t(totalColumns() - 1));
            return makeAddress(r | rowIsAbsolute(a), c | colIsAbsolute(a));
        };
        newUl = limit(newUl);
        newLr = limit(newLr);
    }
    // Nothing to redraw, but the sheet's own idea of the range may differ and is still brought
    // into line.
    if (newUl == upperLeft && newLr == lowerRight && cell == address) {
        tellSheetSelection();
        return this;
    }
    upperLeft = newUl;
    lowerRight = newLr;
    // The highlight follows the selection; without one setCellAd moves it to
    // the current cell.
    if (!single) doHighlight(upperLeft, lowerRight);
    // This is provisional: tellSheetSelection, called from setCellAd, sets the sheet to the view's
    // address again, which undoes it if the entry is refused.
    if (!andCell.isNone()) theSheet->setCellAddress(andCell);
    if (jump && !single) {
        VRect first;
        theSheet->getRectForCell(&first, upperLeft);
        scrollPoint(VPoint{first.x, first.y});
    }
    return setCellAd(cell);
}

void SheetView::tellSheetSelection() {
    // Whatever asks the sheet for its current range (the inspectors'
    // proposals, macros, a return to this sheet) gets what the view shows
    // selected; no range selected leaves the current cell as the range.
    if (!theSheet) return;
    theSheet->rangeStart = upperLeft;
    theSheet->rangeEnd = lowerRight;
    theSheet->setCellAddress(address);
}

SheetView* SheetView::setRangeMode(QObject* sender) {
    if (!theSheet || address.isNone()) return this;
    // The mode travels in the sender's "tag" property; no sender, or one without that property,
    // gives 0.
    const int mode = sender ? sender->property("tag").toInt() : 0;
    // Without a range the current cell serves as both corners.
    CellAddress first = address;
    CellAddress last = address;
    if (rangeSelected()) {
        first = upperLeft;
        last = lowerRight;
    }
    // The sheet refuses the whole sheet at once, with the beep.
    if (theSheet->setRangeToMode(first, last, mode, 0)) displayRange(first, last);
    return this;
}

// Returns 1 and leaves the focus alone while inputMode_ is nonzero or the editor is on the sheet;
// otherwise takes the focus and returns 0.
int SheetView::weAreNext() {
    if (inputMode_ != 0 || editorOnSheet) return 1;
    makeFirstResponder(this);
    return 0;
}

std::optional<std::string> SheetView::title() const { return std::nullopt; }

int SheetView::tag() const { return tag_; }

}  // namespace vorn
