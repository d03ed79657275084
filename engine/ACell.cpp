/*
 * Initialises and frees cell records, moves them between stores and changes their format and
 * borders. A constant's shown text may be made from its value and format as it is read, so the
 * methods here keep that text or clear the on-demand flag before they change format or store.
 * Border setters go through changeFormat, which edits a copy of the format and has setFormat
 * intern it.
 */
#include "engine/ACell.h"

#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/ViewServices.h"

#include <cstring>

namespace vorn {

// Zeroes all but dfType and shownOnDemand, which leaves recalc at kRecalcStale and both spill
// counts at 255: dfType 2 with shownOnDemand 1 gives 0xFFFF1001.
void ACell::resetFlags() {
    const unsigned dfType = theFlags.dfType();
    const unsigned onDemand = theFlags.shownOnDemand();
    theFlags.bits = 0;
    theFlags.setDfType(dfType);
    theFlags.setShownOnDemand(onDemand);
    resetBleed();
}

// Overwrites the record without freeing anything, so it must not own content yet. The flag word is
// zeroed before resetFlags(), which would otherwise carry over the old dfType and shownOnDemand.
void ACell::init(CellAddress at) {
    address = at;
    theFlags.bits = 0;
    resetFlags();
    format = 0;
    payload_.number = 0.0;
    link_ = kCompactEmpty;
}

void ACell::leaveFormulaList() {
    Cells* store = myCells();
    // Only the cell that lives at the address in its store owns the list
    // entry; a scratch copy with the same address must not take it away.
    if (!store || store->formulaList().count() == 0) return;
    if (store->findCell(address) != this) return;
    store->removeFormulaCell(address);
}

void ACell::free() {
    noteValueChanged();
    theFlags.setShownOnDemand(0);
    resetFlags();
    // Looks the cell up by store and address, so it runs before the address is replaced below.
    leaveFormulaList();
    dropContent(myCells());
    address = makeAddress(static_cast<std::uint32_t>(maxCoord), static_cast<std::uint32_t>(maxCoord));
}

WorkbookMgr* ACell::myBook() const { return myCells() ? myCells()->workbook() : nullptr; }

const Format& ACell::getFormat() const {
    const Cells* store = myCells();
    return store ? store->formatAt(format) : Format::initial();
}

void ACell::setFormat(const Format& f) {
    // Done while the old format still applies; afterwards the text would be made in the new one.
    keepShownText();
    Cells* store = myCells();
    format = store ? store->addFormat(f) : 0;
    resetBleed();
}

void ACell::setOwners(Cells* cells, WorkbookMgr*) {
    keepShownText();
    format = 0;
    placeInStore(cells);
}

void ACell::cleanUpWithOwners(Cells* cells, WorkbookMgr*) {
    theFlags.setShownOnDemand(0);  // built again below
    Format current = getFormat();  // as the old store has it
    placeInStore(cells);
    // Only a workbook has a display-format table to check against.
    if (cells && cells->workbook() && cells->bridge() && !cells->bridge()->patternAtIndex(current.displayFormat))
        current.displayFormat = kDisplayGeneral;
    setFormat(current);
    setDisplayString(getFormat().displayFormat);
}

void ACell::clearFormat() {
    theFlags.setShownOnDemand(0);  // built again below
    resetBleed();
    format = 0;
    setDisplayString(getFormat().displayFormat);
}

void ACell::setOwnDisplayString(const char* text) {
    // Copied first: the text may be a view of this very cell.
    char* copy = nullptr;
    if (text) {
        const std::size_t size = std::strlen(text) + 1;
        copy = static_cast<char*>(zoneMalloc(myZone(), size));
        std::memcpy(copy, text, size);
    }
    // A compact cell holds no display string, so clearing one need not make the full form.
    if (!copy && !isFull()) return;
    CellPart& full = part();
    if (full.display) zoneFree(myZone(), full.display);
    full.display = copy;
}

int ACell::moveStringTo(char* block, int offset) {
    offset = val().moveStringTo(block, offset);
    return in().moveStringTo(block, offset);
}

void ACell::reconnect(char* base) {
    val().reconnect(base);
    in().reconnect(base);
}

void ACell::setBorder(int kind) {
    changeFormat([&](Format& f) { f.otherInfo.setBorder(static_cast<unsigned>(kind)); });
}

// which: 0 top, 1 bottom, 2 left, 3 right.
void ACell::setSideBorder(unsigned which, int on) {
    changeFormat([&](Format& f) {
        const unsigned bit = on ? 1u : 0u;
        switch (which) {
        case 0: f.otherInfo.setTopBorder(bit); break;
        case 1: f.otherInfo.setBottomBorder(bit); break;
        case 2: f.otherInfo.setLeftBorder(bit); break;
        default: f.otherInfo.setRightBorder(bit); break;
        }
        // doBorder draws nothing for kind 0, so switching a side on raises 0 to 1. A kind of 3
        // stays 3, and switching a side off leaves the kind alone.
        if (on && f.otherInfo.border() == 0) f.otherInfo.setBorder(1);
    });
}

void ACell::setTopBorder(int on) { setSideBorder(0, on); }
void ACell::setBottomBorder(int on) { setSideBorder(1, on); }
void ACell::setLeftBorder(int on) { setSideBorder(2, on); }
void ACell::setRightBorder(int on) { setSideBorder(3, on); }

void ACell::doBorder(const VRect& cellRect, const VRect& visibleRect) {
    const unsigned kind = getFormat().otherInfo.border();
    if (kind != 0) _doBorder(this, cellRect, visibleRect, static_cast<int>(kind));
}

}  // namespace vorn
