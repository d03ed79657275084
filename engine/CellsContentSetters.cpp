/*
 * Writes content or format into single cells by address. Setters that store content first call
 * noteEdit, then get the cell through newCell and hand the value to the matching ACell method;
 * when newCell yields no cell they do nothing more, though the edit has already been noted.
 */
#include "engine/Cells.h"

namespace vorn {

void Cells::setCellToNumber(CellAddress address, double number) {
    noteEdit();
    if (ACell* cell = newCell(address)) cell->setNumber(number);
}

void Cells::setCellToValue(CellAddress address, const Value* value) {
    noteEdit();
    if (ACell* cell = newCell(address)) cell->setValue(value);
}

int Cells::setCellString(CellAddress address, const char* text, int unused, int* errStart, int* errEnd,
                         int prefixes) {
    noteEdit();
    // The entry leaves the formula list and may join it again: the load of
    // that part of the list runs while the cell is found or made.
    formulas_.prefetch(address);
    ACell* cell = newCell(address);
    if (!cell) return 0;
    return cell->setString(text, unused, errStart, errEnd, this, prefixes);
}

// Does not call noteEdit, unlike the content setters. An index that formats_ does not recognise
// falls back to format 0, and the display string is then taken from the format actually chosen.
void Cells::setCellToFormat(CellAddress address, int formatIndex) {
    ACell* cell = newCell(address);
    if (!cell) return;
    cell->format = formats_.isIndex(formatIndex) ? formatIndex : 0;
    cell->resetBleed();
    cell->setDisplayString(cell->getFormat().displayFormat);
}

void Cells::setCellToFormat(CellAddress address, const Format& format) {
    setCellToFormat(address, addFormat(format));
}

void Cells::setCellToStringValue(CellAddress address, const char* text) {
    noteEdit();
    ACell* cell = newCell(address);
    if (!cell) return;
    cell->resetBleed();
    // Stores the text straight into the cell's result value instead of going through setString, so
    // the change has to be announced by noteValueChanged afterwards.
    cell->resultValue().setStringWithCopy(text);
    cell->noteValueChanged();
}

// Looks the cell up with findCell, so an absent cell is not created just to be reset. Only the
// format and bleed are reset; the value stays.
void Cells::setCellToDefaults(CellAddress address) {
    noteEdit();
    if (ACell* cell = findCell(address)) {
        cell->format = 0;
        cell->resetBleed();
    }
}

void Cells::setCellToNumber(CellAddress address, double number, char lotus) {
    noteEdit();
    if (ACell* cell = newCell(address)) cell->setNumber(number, lotus);
}

void Cells::setCellToError(CellAddress address, int code, char) {
    noteEdit();
    if (ACell* cell = newCell(address)) cell->setError(code);
}

void Cells::setCellToString(CellAddress address, const char* text, char lotus) {
    noteEdit();
    if (ACell* cell = newCell(address)) cell->setString(text, lotus);
}

void Cells::setCellToFormula(CellAddress address, const char* text, char lotus, double number) {
    noteEdit();
    ACell* cell = newCell(address);
    if (!cell) return;
    cell->setFormula(text, lotus, this, number);
    // A text that did not compile leaves nothing to recalculate.
    if (cell->hasFormula()) addFormulaCell(cell);
}

void Cells::setTallyCellString(CellAddress address, const char* text) {
    noteEdit();
    if (ACell* cell = newCell(address)) cell->setTallyString(text);
}

}  // namespace vorn
