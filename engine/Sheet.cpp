/*
 * Keeps a sheet's own state and its sheet-wide settings, most of which live in the store's
 * defaults record. A setter first calls setChanged, which notes the edit in the store and passes
 * the flag to the bridge, and then writes the field; changes of extent also have the row and
 * column positions worked out again. Joining a workbook sets the bridge before the cells get their
 * owners. Without a bridge the same changes are made and nobody is told.
 */
#include "engine/Sheet.h"

#include "engine/CellsInterface.h"
#include "engine/Dependencies.h"
#include "platform/foundation/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vorn {

namespace {

// Takes 64 bits so that a count plus a delta can be formed without overflow before it is brought
// into range.
int clampCount(std::int64_t n) { return static_cast<int>(std::clamp<std::int64_t>(n, kMinSheetCount, maxCoord)); }

// A record from a panel or another sheet may hold any count: at least one
// row and column, at most what an address can reach.
int clampRecordCount(int n) { return std::clamp(n, 1, maxCoord); }

int clampDefaultSize(int size) { return std::clamp(size, 1, kMaxDefaultSize); }

}  // namespace

// Fields are assigned directly, not through the setters, so a new sheet ends with changed at 0 and
// no bridge is called. The old name is dropped, but the store is set up anew without a call to its
// free.
void Sheet::init() {
    bridge = nullptr;
    cells.init();
    cells.setSheet(this);
    cells.setBridge(nullptr);
    currentCell = makeAddress(0, 0);
    changed = 0;
    recalculating = 0;
    pageLayoutOffer = 0;
    reservedWord = 0;
    rangeStart = CellAddress::none();
    rangeEnd = CellAddress::none();
    owningBook = nullptr;
    std::memset(password, 0, sizeof password);
    name.reset();
    sheetView = nullptr;
    sheetKey = 0;
}

// The bridge, the workbook and the view are not owned and are left as they are.
void Sheet::free() {
    cells.free();
    name.reset();
}

// The bridge comes first: handing the cells over rebuilds their display
// strings, which reads the workbook's display formats through it.
void Sheet::joinBook(WorkbookMgr* book, CellsInterface* bookBridge) {
    owningBook = book;
    bridge = bookBridge;
    cells.setBridge(bookBridge);
    recalculating = 0;
}

void Sheet::setOwningBook(WorkbookMgr* book, CellsInterface* bookBridge) {
    joinBook(book, bookBridge);
    cells.setOwners(this, book);
}

void Sheet::finishLoadWithOwner(WorkbookMgr* book, CellsInterface* bookBridge) {
    joinBook(book, bookBridge);
    cells.finishLoadWithOwners(this, book);
    // Comes last, so the sheet ends up unchanged whatever the steps before it did. The bridge is
    // already the new one, so the workbook hears of it too.
    setChanged(0);
}

void Sheet::setSheetKey(std::uint16_t key) {
    if (sheetKey != 0 || key == 0) return;
    sheetKey = key;
}

void Sheet::initFormats(const std::vector<NamedFormat>& list) {
    for (const NamedFormat& named : list) cells.addUniqueFormat(*named.format());
}

// The whole flag is stored, but only its low byte counts for the store and the bridge: 0x100 is
// kept in changed, yet notes no edit and is reported as 0.
void Sheet::setChanged(int flag) {
    changed = flag;
    // Whatever changed the sheet, recalculation must not take its values
    // as current.
    if ((flag & 0xff) != 0) cells.noteEdit();
    if (bridge) bridge->setChanged((flag & 0xff) != 0 ? 1 : 0);
}

void Sheet::setName(const char* newName) {
    setChanged(1);
    // Sheet links find their sheets by name.
    Dependencies::shared().invalidateAll();
    if (!newName) return;
    // Kept as the UTF-8 it is saved as, so a formula that names the sheet
    // still finds it after the workbook is read back.
    name = utf8Repaired(newName);
}

void Sheet::setPassword(const char* text) {
    setChanged(1);
    // Clearing the whole buffer removes the tail of a longer earlier password and supplies the
    // terminator, since at most 63 of the 64 bytes are copied. Null text therefore leaves an empty
    // password.
    std::memset(password, 0, sizeof password);
    if (!text) return;
    // text[len] is the first byte left out. With 62 plain letters and then a two-byte character,
    // len starts at 63 on the second byte and backs off to 62, dropping the character whole.
    // Shorter text ends on its zero, so nothing is cut.
    std::size_t len = strnlen(text, kPasswordSize - 1);
    // Never keep part of a character: back off to the start of the one cut.
    while (len > 0 && (static_cast<unsigned char>(text[len]) & 0xC0) == 0x80) --len;
    std::memcpy(password, text, len);
}

void Sheet::setProtected(int on) {
    setChanged(1);
    cells.sheetDefaults()._protected = on;
}

void Sheet::changeGlobalProtected(int on, int redraw) {
    setChanged(1);
    cells.sheetDefaults()._protected = on;
    if (redraw && bridge) bridge->redrawAll();
}

void Sheet::setSkipProtected(int on) {
    setChanged(1);
    cells.sheetDefaults()._skipProtected = static_cast<char>(on);
}

void Sheet::setGrid(int on) {
    setChanged(1);
    cells.sheetDefaults().hasGrid = on;
}

void Sheet::setAutorecalc(int on) {
    setChanged(1);
    cells.sheetDefaults().autoRecalc = on;
}

void Sheet::setClearBkg(int on) {
    setChanged(1);
    cells.sheetDefaults().hasClearBkg = static_cast<char>(on);
}

void Sheet::setGridColor(ColorWord color) {
    setChanged(1);
    cells.sheetDefaults().theGridColor = color;
    // Choosing a colour also turns the grid on, even if it was off before.
    cells.sheetDefaults().hasGrid = 1;
}

// Only what a sheet-defaults record stores is taken over: the bridge
// pointer of another sheet's record would make this sheet talk to that
// sheet's workbook.
void Sheet::setGlobalFormat(const GlobalFormat* from, int notify) {
    setChanged(1);
    if (!from) return;
    GlobalFormat& g = cells.sheetDefaults();
    g.theSheetColor = from->theSheetColor;
    g.theGridColor = from->theGridColor;
    g._protColor = from->_protColor;
    g.wid = clampDefaultSize(from->wid);
    g.hi = clampDefaultSize(from->hi);
    // The floor here is 1, not the 32 of setMaxNumberOfRows, so a record with 10 rows keeps 10 and
    // one with 0 gets 1.
    g.numRows = clampRecordCount(from->numRows);
    g.numCols = clampRecordCount(from->numCols);
    g.hasGrid = from->hasGrid;
    g.autoRecalc = from->autoRecalc;
    g._protected = from->_protected;
    g.specialProtColor = from->specialProtColor;
    g.stepMacro = from->stepMacro;
    g._debugOn = from->_debugOn;
    g._skipProtected = from->_skipProtected;
    g.hasClearBkg = from->hasClearBkg;
    // The default sizes and counts have just changed, so both tables are brought up to date before
    // the workbook is told and may ask for positions.
    cells.rowSizes().recalcStarts();
    cells.columnSizes().recalcStarts();
    if (notify) {
        noteCommand(kNoteSheetSettings, nullptr, 0);
        if (bridge) bridge->sheetChangedSize();
    }
}

const Format& Sheet::getFormatForAddress(CellAddress address) {
    if (ACell* cell = cells.findCell(address)) return cell->getFormat();
    return cells.defaultFormat();
}

void Sheet::setMaxNumberOfRows(int n) {
    setChanged(1);
    // A request for 10 rows gives 32; one above maxCoord gives maxCoord.
    cells.sheetDefaults().numRows = clampCount(n);
    cells.rowSizes().recalcStarts();
    cells.columnSizes().recalcStarts();
    if (bridge) bridge->sheetChangedSize();
}

void Sheet::setMaxNumberOfColumns(int n) {
    setChanged(1);
    cells.sheetDefaults().numCols = clampCount(n);
    cells.rowSizes().recalcStarts();
    cells.columnSizes().recalcStarts();
    if (bridge) bridge->sheetChangedSize();
}

void Sheet::addToTotalRows(int delta) {
    setChanged(1);
    GlobalFormat& g = cells.sheetDefaults();
    // The count is widened before the addition so that a large delta cannot overflow. From 40
    // rows, a delta of -20 makes 20, which is raised to 32.
    g.numRows = clampCount(static_cast<std::int64_t>(g.numRows) + delta);
    cells._setTotal();
}

void Sheet::addToTotalColumns(int delta) {
    setChanged(1);
    GlobalFormat& g = cells.sheetDefaults();
    g.numCols = clampCount(static_cast<std::int64_t>(g.numCols) + delta);
    cells._setTotal();
}

// Differs from addToTotalRows in its floor of 1: from 40 rows, a delta of -20 really leaves 20.
void Sheet::shiftTotalRows(int delta) {
    setChanged(1);
    GlobalFormat& g = cells.sheetDefaults();
    g.numRows = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{g.numRows} + delta, 1, maxCoord));
    cells._setTotal();
}

void Sheet::shiftTotalColumns(int delta) {
    setChanged(1);
    GlobalFormat& g = cells.sheetDefaults();
    g.numCols = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{g.numCols} + delta, 1, maxCoord));
    cells._setTotal();
}

// Columns count from 0, so the last is numCols - 1, and its start plus its own size is the sheet's
// right edge: a start of 640 and a size of 80 give 720.
std::int64_t Sheet::totalWidth() {
    std::int64_t start = 0;
    int size = 0;
    cells.columnSizes().startAndSize(cells.sheetDefaults().numCols - 1, start, size);
    return start + size;
}

std::int64_t Sheet::totalHeight() {
    std::int64_t start = 0;
    int size = 0;
    cells.rowSizes().startAndSize(cells.sheetDefaults().numRows - 1, start, size);
    return start + size;
}

void Sheet::setCellAddress(CellAddress address) {
    if (!address.isNone()) currentCell = address;
}

// Each corner is taken on its own, and a none corner keeps the earlier one, so a range cannot be
// cleared through here.
void Sheet::setRange(CellAddress start, CellAddress end) {
    if (!start.isNone()) rangeStart = start;
    if (!end.isNone()) rangeEnd = end;
}

void Sheet::getCurrentRange(CellAddress* start, CellAddress* end) const {
    // A range with only one corner set counts as no range, and both results are then the current
    // cell. Either pointer may be null when the caller wants just one corner.
    const bool haveRange = !rangeStart.isNone() && !rangeEnd.isNone();
    if (start) *start = haveRange ? rangeStart : currentCell;
    if (end) *end = haveRange ? rangeEnd : currentCell;
}

void Sheet::noteCommand(int code, const CellAddress* addresses, int count) {
    if (bridge) bridge->noteCommand(code, addresses, count);
}

}  // namespace vorn
