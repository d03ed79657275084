// The format commands of a workbook window: sizes, wrap, underline, font
// styles, alignment, display formats, hiding and showing, outline borders,
// fonts, colours and patterns, and resetting formats to the defaults; each
// with its undo, and the replays that undo and redo them.
#include "workbook/WorkbookMgr.h"

#include "engine/CellsInterface.h"
#include "engine/DisplayFormatLookup.h"
#include "engine/Sheet.h"
#include "engine/SystemInfo.h"
#include "engine/pFont.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "workbook/AttributeUndoRecords.h"
#include "workbook/WorkbookListener.h"

#include <memory>
#include <utility>

namespace vorn {

namespace {

// Highest style code that styleFontRange accepts; kFontStyleBold is the lowest.
constexpr int kLastStyle = kFontStyleSmaller;

// Every window on the workbook that shows the sheet paints it again.
void redrawEverywhere(Sheet& sheet) {
    // A sheet without a bridge is simply not painted, so the replays can change it all the same.
    if (sheet.bridge) sheet.bridge->redrawAll();
}

}  // namespace

// ---- Replays ---------------------------------------------------------------

void WorkbookMgr::restoreFormats(const FormatSnapshot& snapshot, std::uint16_t key, const std::string& undoName,
                                 const std::string& redoName) {
    // The sheet is looked up by key at replay time, because it need not be the one the window
    // shows. If the key finds nothing, the replay ends without filing a step back.
    Sheet* sheet = getSheetForKey(key);
    if (!sheet) return;
    // Putting the old formats in hands back another snapshot, and that one goes into the next
    // record. Undo and redo are therefore this same method, passing a snapshot back and forth each
    // time it runs.
    auto present = std::make_shared<FormatSnapshot>(putFormatSnapshot(*sheet, snapshot));
    undoManager_.startUndo(undoName, redoName);
    // The closure shares the snapshot by pointer, so copying the closure does not copy the
    // formats. It also carries both names, because the replay has to file its own step under them.
    undoManager_.registerRecord([this, present, key, undoName, redoName] {
        restoreFormats(*present, key, undoName, redoName);
    });
    undoManager_.commitUndo();
    redrawEverywhere(*sheet);
}

// Replays a block of sizes and files the block that reverses it. The block holds a flag, nonzero
// for rows and zero for columns, followed by pairs of size and number. With row 3 now at 35, the
// block 1, 20, 3 sets row 3 to 20 and leaves 1, 35, 3 as the way back.
void WorkbookMgr::setSizes(std::uint16_t key, const ByteBuffer& sizes, const std::string& undoName,
                           const std::string& redoName) {
    // The sheet the sizes were taken from, whichever the window shows now.
    Sheet* sheet = getSheetForKey(key);
    if (!sheet) return;
    TypedArchiver present;
    try {
        TypedUnarchiver in(sizes);
        const int rows = in.decodeInt();
        // The way back starts with the same flag, since this method will read it too.
        present.encodeInt(rows);
        const Size& table = rows ? sheet->cells.rowSizes() : sheet->cells.columnSizes();
        while (!in.atEnd()) {
            const int size = in.decodeInt();
            const int number = in.decodeInt();
            // A pair with a negative number or size is skipped whole: nothing is set, and nothing
            // is written to the way back.
            if (number < 0 || size < 0) continue;
            std::int64_t at = 0;
            int now = 0;
            // The present size must be read before the new one is set below, or the way back would
            // hold the new size.
            table.startAndSize(number, at, now);
            // Only the row or the column of this address counts; the other coordinate is zero. The
            // address then serves as both ends of the range, so one row or column is set at a
            // time.
            const CellAddress where = rows ? makeAddress(static_cast<std::uint32_t>(number), 0)
                                           : makeAddress(0, static_cast<std::uint32_t>(number));
            if (rows) sheet->setRowSizeOfRange(size, where, where, 0);
            else sheet->setColSizeOfRange(size, where, where, 0);
            // Size first and then number, the order in which the loop decodes them.
            present.encodeInt(now);
            present.encodeInt(number);
        }
    } catch (const ArchiveError&) {
        // What was read has been set; the way back holds just that.
    }
    // Taken after the try block, so a step back is filed even when decoding stopped early.
    auto back = std::make_shared<ByteBuffer>(present.takeData());
    undoManager_.startUndo(undoName, redoName);
    undoManager_.registerRecord([this, key, back, undoName, redoName] { setSizes(key, *back, undoName, redoName); });
    undoManager_.commitUndo();
    // The bridge hears of the new sizes before the repaint is asked for.
    if (sheet->bridge) sheet->bridge->sheetChangedSize();
    redrawEverywhere(*sheet);
}

void WorkbookMgr::replayAttributes(AttributeRecord kind, std::uint16_t key, const ByteBuffer& record,
                                   const std::string& undoName, const std::string& redoName) {
    // Replays one record of fonts, colours or borders. The replay function returns the record for
    // the opposite step, and fileAttributeUndo files it with a closure that calls this method
    // again, so undo and redo can alternate.
    Sheet* sheet = getSheetForKey(key);
    if (!sheet) return;
    ByteBuffer present;
    switch (kind) {
    case AttributeRecord::fonts: present = replayFonts(*sheet, record); break;
    case AttributeRecord::colors: present = replayColors(*sheet, record); break;
    case AttributeRecord::borders: present = replayBorders(*sheet, record); break;
    }
    // The kind is filed with the record because the bytes are only meant for the replay function
    // of that kind.
    fileAttributeUndo(kind, key, std::move(present), undoName, redoName);
    redrawEverywhere(*sheet);
}

void WorkbookMgr::fileAttributeUndo(AttributeRecord kind, std::uint16_t key, ByteBuffer record,
                                    const std::string& undoName, const std::string& redoName) {
    // The record is moved into shared storage that the closure keeps alive until the undo manager
    // lets go of it.
    auto kept = std::make_shared<ByteBuffer>(std::move(record));
    undoManager_.startUndo(undoName, redoName);
    // The closure holds the sheet's key and not a pointer, so a replay looks the sheet up again.
    undoManager_.registerRecord([this, kind, key, kept, undoName, redoName] {
        replayAttributes(kind, key, *kept, undoName, redoName);
    });
    undoManager_.commitUndo();
}

// ---- Commands with a format snapshot -----------------------------------------

bool WorkbookMgr::formatCommand(const char* undoName, const char* redoName,
                                const std::function<void(Sheet&, CellAddress, CellAddress)>& work) {
    // Common path of the format commands: find the range, keep its formats, file the undo, then
    // let the given work change the cells. The false result means there was no sheet and the work
    // did not run.
    Sheet* sheet = theSheet();
    if (!sheet) return false;
    CellAddress start, end;
    getCurrentRange(start, end);
    const CellAddress current = sheet->currentCell;
    // Each missing corner is replaced by the current cell on its own, so with nothing selected the
    // command works on that one cell.
    if (start.isNone()) start = current;
    if (end.isNone()) end = current;
    // The snapshot has to be taken before the work runs, because it must hold the formats as they
    // were.
    auto snapshot = std::make_shared<FormatSnapshot>(takeFormatSnapshot(*sheet, start, end));
    const std::uint16_t key = sheet->sheetKey;
    // Owned copies of the names, since the closure outlives this call and the arguments are bare
    // pointers.
    const std::string u = undoName, r = redoName;
    undoManager_.startUndo(u, r);
    undoManager_.registerRecord([this, snapshot, key, u, r] { restoreFormats(*snapshot, key, u, r); });
    undoManager_.commitUndo();
    // The work's outcome is not looked at: the undo step is already filed and the result is true
    // even if no format changed.
    work(*sheet, start, end);
    return true;
}

// Switches wrapping for the whole range to the opposite of what the current cell has. If the
// current cell wraps, every cell of the range is set to 0, including those that did not wrap
// before.
void WorkbookMgr::wrapRange() {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    // From the current cell, before anything changes.
    const int on = sheet->cells.getWrap(sheet->currentCell) ? 0 : 1;
    formatCommand("Undo Set Wrap", "Redo Set Wrap",
                  [on](Sheet& s, CellAddress a, CellAddress b) { s.setRangeToWrap(a, b, on, 1); });
}

void WorkbookMgr::setUnderline() {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    // The current cell decides for the whole range, as with wrapping: any underline on it gives 0,
    // none gives 1. The value is worked out here and captured, so all cells get the same one.
    const int kind = sheet->getFormatForAddress(sheet->currentCell).otherInfo2.underline() ? 0 : 1;
    formatCommand("Undo Set Underline", "Redo Set Underline",
                  [kind](Sheet& s, CellAddress a, CellAddress b) { s.setRangeToUnderline(a, b, kind, 1); });
}

void WorkbookMgr::styleFontRange(int style) {
    // Codes outside the range beep before formatCommand is reached, so a refused style leaves no
    // undo step.
    if (style < kFontStyleBold || style > kLastStyle) return doBeep();
    formatCommand("Undo Set Font Style", "Redo Set Font Style",
                  [style](Sheet& s, CellAddress a, CellAddress b) { s.setRangeToFontStyle(a, b, style, 1); });
}

void WorkbookMgr::alignRange(int alignment) {
    // The wrap code is not set as an alignment but sent to the wrap switch, so choosing it twice
    // turns wrapping on and off again. This test must come first, because the range check below
    // would let the code through.
    if (alignment == static_cast<int>(kAlignWrap)) return wrapRange();
    if (alignment < 0 || alignment > static_cast<int>(kAlignWrap)) return doBeep();
    formatCommand("Undo Set Alignment", "Redo Set Alignment", [alignment](Sheet& s, CellAddress a, CellAddress b) {
        s.setRangeToAlignment(a, b, alignment, 1);
    });
}

void WorkbookMgr::rangeDisplayFormat(int code) {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    // A code for which this sheet's cells have no pattern is refused before any undo is filed.
    if (!displayFormatPatternFor(&sheet->cells, code)) return doBeep();
    formatCommand("Undo Set Display Format", "Redo Set Display Format",
                  [code](Sheet& s, CellAddress a, CellAddress b) { s.setRangeToDisplayFormat(a, b, code, 1); });
}

// Follows the same steps as formatCommand but takes its snapshot with takeCellFormatSnapshot, so
// it cannot go through that method. The snapshot is still put back by restoreFormats.
void WorkbookMgr::setToDefaults() {
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress start, end;
    getCurrentRange(start, end);
    if (start.isNone()) start = sheet->currentCell;
    if (end.isNone()) end = sheet->currentCell;
    auto snapshot = std::make_shared<FormatSnapshot>(takeCellFormatSnapshot(*sheet, start, end));
    const std::uint16_t key = sheet->sheetKey;
    const std::string u = "Undo Set Font Style", r = "Redo Set Font Style";
    undoManager_.startUndo(u, r);
    undoManager_.registerRecord([this, snapshot, key, u, r] { restoreFormats(*snapshot, key, u, r); });
    // The undo is complete before the formats are reset below, with the snapshot already holding
    // the old ones.
    undoManager_.commitUndo();
    sheet->setRangeToDefaults(start, end, 1);
}

// ---- Sizes ---------------------------------------------------------------------

void WorkbookMgr::sizeCommand(int rows, const char* undoName, const char* redoName,
                              const std::function<void(Sheet&, CellAddress, CellAddress)>& work) {
    // Common path of the size commands. The old sizes are packed by sizesOf before the work runs,
    // and the undo hands that block to setSizes, so the two must agree on its layout. The rows
    // argument picks rows when nonzero and columns when zero.
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress start, end;
    getCurrentRange(start, end);
    // Must come before the work, which overwrites the sizes kept here.
    auto snapshot = std::make_shared<ByteBuffer>(sizesOf(*sheet, start, end, rows));
    const std::string u = undoName, r = redoName;
    const std::uint16_t key = sheet->sheetKey;
    undoManager_.startUndo(u, r);
    undoManager_.registerRecord([this, key, snapshot, u, r] { setSizes(key, *snapshot, u, r); });
    undoManager_.commitUndo();
    work(*sheet, start, end);
}

// Nonzero rows fits the row heights, zero the column widths; the flag given to sizeCommand has to
// match the call inside the work, or the undo would keep the wrong sizes.
void WorkbookMgr::bestSize(int rows) {
    if (rows)
        sizeCommand(1, "Undo Smart Row Size", "Redo Smart Row Size",
                    [](Sheet& s, CellAddress a, CellAddress b) { s.setMaxRowSizeOfRange(a, b, 1); });
    else
        sizeCommand(0, "Undo Smart Col Size", "Redo Smart Col Size",
                    [](Sheet& s, CellAddress a, CellAddress b) { s.setMaxColSizeOfRange(a, b, 1); });
}

void WorkbookMgr::resetColumnSize() {
    sizeCommand(0, "Undo Reset Col Size", "Redo Reset Col Size",
                [](Sheet& s, CellAddress a, CellAddress b) { s.resetColSizeOfRange(a, b, 1); });
}

void WorkbookMgr::resetRowSize() {
    sizeCommand(1, "Undo Reset Row Size", "Redo Reset Row Size",
                [](Sheet& s, CellAddress a, CellAddress b) { s.resetRowSizeOfRange(a, b, 1); });
}

// ---- Hiding and showing -------------------------------------------------------

void WorkbookMgr::hideOrShow(int rows, bool hide) {
    // Hides or shows the rows or columns of the current range, and files the opposite command as
    // the undo.
    Sheet* sheet = theSheet();
    if (!sheet) return;
    CellAddress start, end;
    getCurrentRange(start, end);
    undoManager_.startUndo("Undo Insert", "Redo Insert");
    // The opposite command reads the current range for itself instead of taking one, so the group
    // carries the range in a record of its own. Without a listener nothing is selected.
    undoManager_.registerRecord([this, start, end] {
        if (listener_) listener_->selectRange(start, end);
    });
    // Calls the opposite public command, which comes back to hideOrShow and files its own undo;
    // that is how a redo arises.
    undoManager_.registerRecord([this, rows, hide] {
        if (hide) showStuff(rows);
        else hideStuff(rows);
    });
    undoManager_.commitUndo();
    if (hide) sheet->hideRange(start, end, rows, 1);
    else sheet->showRange(start, end, rows, 1);
}

void WorkbookMgr::hideStuff(int rows) { hideOrShow(rows, true); }
void WorkbookMgr::showStuff(int rows) { hideOrShow(rows, false); }

// ---- Borders, fonts, colours and patterns --------------------------------------

void WorkbookMgr::outlineBorder(int kind) {
    // Undo and redo names, indexed by the border kind: 0 none, 1 thin, 2 thick.
    static const char* const kNames[3][2] = {{"Undo No Border", "Redo No Border"},
                                             {"Undo Thin Border", "Redo Thin Border"},
                                             {"Undo Thick Border", "Redo Thick Border"}};
    Sheet* sheet = theSheet();
    // This check also guards the table above, which has just three rows.
    if (!sheet || kind < 0 || kind > 2) return;
    CellAddress start, end;
    getCurrentRange(start, end);
    // If either corner is missing both become the current cell, so a half-set range is not used.
    if (start.isNone() || end.isNone()) start = end = sheet->currentCell;
    // The border record is built while the arguments are evaluated, and so before the new border
    // is set below.
    fileAttributeUndo(AttributeRecord::borders, sheet->sheetKey, borderUndoRecord(*sheet, start, end),
                      kNames[kind][0], kNames[kind][1]);
    sheet->setRangeToThisBorder(start, end, kind, 1);
}

void WorkbookMgr::changeFont(const pFont& font) {
    Sheet* sheet = theSheet();
    // A pFont that holds no font is ignored without a beep or an undo step.
    if (!sheet || !font.font) return;
    CellAddress start, end;
    getCurrentRange(start, end);
    if (start.isNone() || end.isNone()) start = end = sheet->currentCell;
    // The old fonts are recorded before setRangeToFont replaces them.
    fileAttributeUndo(AttributeRecord::fonts, sheet->sheetKey, fontUndoRecord(*sheet, start, end), "Undo Set Font",
                      "Redo Set Font");
    sheet->setRangeToFont(start, end, &font, 1);
}

// Sets a font on the range the caller names, not on the selection. A missing corner means there is
// no target, so the current cell does not stand in for it as it does in changeFont.
void WorkbookMgr::dropFont(CellAddress start, CellAddress end, const pFont& font) {
    Sheet* sheet = theSheet();
    if (!sheet || !font.font || start.isNone() || end.isNone()) return;
    // Read before the change and filed after it; reading it later would record the new font.
    ByteBuffer record = fontUndoRecord(*sheet, start, end);
    sheet->setRangeToFont(start, end, &font, 1);
    fileAttributeUndo(AttributeRecord::fonts, sheet->sheetKey, std::move(record), "Undo Drop Font", "Redo Drop Font");
}

void WorkbookMgr::dropColor(CellAddress start, CellAddress end, ColorWord color, bool background) {
    Sheet* sheet = theSheet();
    if (!sheet || start.isNone() || end.isNone()) return;
    // Kept aside until the outcome is known, so a refused colour beeps and leaves no undo step.
    ByteBuffer record = colorUndoRecord(*sheet, start, end);
    // The background flag chooses which of the cell's two colours is set; one colour record serves
    // for both.
    const bool applied = background ? sheet->setRangeToBkgColor(start, end, color, 1)
                                    : sheet->setRangeToColor(start, end, color, 1);
    if (!applied) return doBeep();
    fileAttributeUndo(AttributeRecord::colors, sheet->sheetKey, std::move(record), "Undo Drop Color",
                      "Redo Drop Color");
}

void WorkbookMgr::dropPattern(CellAddress start, CellAddress end, int pattern, bool background) {
    Sheet* sheet = theSheet();
    if (!sheet || start.isNone() || end.isNone()) return;
    // Patterns are kept in the same kind of record as colours, and the undo replays them through
    // replayColors.
    ByteBuffer record = colorUndoRecord(*sheet, start, end);
    const bool applied = background ? sheet->setRangeToBkgPattern(start, end, pattern, 1)
                                    : sheet->setRangeToPattern(start, end, pattern, 1);
    // A refused pattern drops the record unused, as in dropColor.
    if (!applied) return doBeep();
    fileAttributeUndo(AttributeRecord::colors, sheet->sheetKey, std::move(record), "Undo Drop Pattern",
                      "Redo Drop Pattern");
}

// ---- Find -----------------------------------------------------------------------

CellAddress WorkbookMgr::find(const std::string& text, int scope, const CellSearch& how) {
    // Returns the address of a match and leaves the selection alone; moving to the cell is up to
    // the caller. An empty text gives none without a beep.
    Sheet* sheet = theSheet();
    if (!sheet || text.empty()) return CellAddress::none();
    const CellAddress startCell = sheet->currentCell;
    // The search covers the whole sheet unless a range narrows it below.
    CellAddress first = makeAddress(0, 0);
    CellAddress last = makeAddress(maxCoord, maxCoord);
    if (scope != 0) {
        CellAddress s, e;
        getCurrentRange(s, e);
        // A nonzero scope limits the search only if more than one cell is selected. With a single
        // cell selected the whole sheet is still searched.
        if (!s.isNone() && !e.isNone() && s != e) {
            first = s;
            last = e;
        }
    }
    const CellAddress found = sheet->cells.find(text.c_str(), first, last, startCell, how);
    // A hit on the starting cell counts as no further match, so it beeps and returns none just as
    // a failed search does.
    if (found.isNone() || found == startCell) {
        doBeep();
        return CellAddress::none();
    }
    return found;
}

}  // namespace vorn
