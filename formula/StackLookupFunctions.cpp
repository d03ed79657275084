// The lookup and reference functions: VLOOKUP, HLOOKUP, INDEX, CHOOSE, ROWS,
// COLS, ADDRESS and RANGE. Positions and offsets are 0-based. VLOOKUP,
// HLOOKUP and INDEX give an address that whoever receives it reads; a lookup
// visits only the cells that exist, never every coordinate of its range, and
// a table looked up again is searched in its sorted index.

#include "engine/ACell.h"
#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "engine/RangeCaches.h"
#include "engine/Rounding.h"
#include "formula/ReferenceResult.h"
#include "formula/Stack.h"
#include "formula/TruncatedInt.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace vorn {

namespace {

constexpr int kOpIndex = 63;  // INDEX(: row offset, then column offset
constexpr int kOpRows = 95;

// Scans the first column (across: the first row) of the range for the key
// and pushes the address at the offset from the line it settles on.
//
// A number key ends the scan on an equal number; a smaller number, or a
// value that is not a number, becomes the candidate and the scan goes on.
// A text key ends on an equal text (case-sensitive); a value that is not a
// text becomes the candidate. Other keys find nothing.
void lookUp(Stack& stack, bool across) {
    OperandValue offsetOperand, rangeOperand, keyOperand, key;
    stack.pop(offsetOperand);
    stack.pop(rangeOperand);
    stack.pop(keyOperand);
    NumberOperand offset;
    offset.fetch(offsetOperand);
    int keyErr = 0;
    keyOperand.getValueInit(key, keyErr);
    if (offset.err) return stack.pushError(offset.err);
    if (keyErr) return stack.pushError(keyErr);
    // A single address is not a table.
    if (rangeOperand.type != kValueRange) return stack.pushError(kErrGeneral);

    const ReferenceBounds range = ReferenceBounds::of(rangeOperand);
    CellAddress first, second;
    Cells* cells = nullptr;
    rangeOperand.getRange(first, second, cells);

    const bool numberKey = key.type == kValueNumber;
    const bool textKey = key.type == kValueString;
    // The key's text is kept apart: it may be lent by a cell, and reading
    // the table may evaluate formulas.
    const std::string keyText = textKey && key.string ? key.string : "";

    std::optional<std::uint32_t> candidate;
    // A table looked up again is sorted once and searched; the index gives
    // the line the scan below settles on.
    const LookupIndex* index =
        !cells || !(numberKey || textKey)
            ? nullptr
            : across ? cells->rangeCaches().indexFor(*cells, true, range.firstRow, range.firstCol, range.lastCol)
                     : cells->rangeCaches().indexFor(*cells, false, range.firstCol, range.firstRow, range.lastRow);
    if (index) {
        candidate = numberKey ? index->findNumber(key.number) : index->findText(keyText.c_str());
    } else if (cells && (numberKey || textKey)) {
        const CellAddress end = across ? makeAddress(range.firstRow, range.lastCol)
                                       : makeAddress(range.lastRow, range.firstCol);
        CellWalk walk;
        cells->walkRange(range.first(), end, 0, walk);
        for (ACell* cell = walk.current(); cell; cell = walk.next()) {
            const std::uint32_t line = across ? colOfAddress(cell->address) : rowOfAddress(cell->address);
            Value v;
            int err = 0;
            cell->getValue(v, err, cells);
            if (numberKey) {
                if (v.type != kValueNumber || v.number < key.number) {
                    candidate = line;
                } else if (v.number == key.number) {
                    candidate = line;
                    break;
                }
            } else if (v.type != kValueString) {
                candidate = line;
            } else if (std::strcmp(v.string ? v.string : "", keyText.c_str()) == 0) {
                candidate = line;
                break;
            }
        }
    }
    if (!candidate) return stack.pushError(kErrGeneral);

    const int n = truncatedInt(offset.number);
    if (n < 0) return stack.pushError(kErrGeneral);
    if (across) {
        const std::uint64_t row = std::uint64_t{range.firstRow} + static_cast<std::uint64_t>(n);
        if (row > range.lastRow) return stack.pushError(kErrGeneral);
        pushAddressOnSheetOf(stack, rangeOperand, makeAddress(static_cast<std::uint32_t>(row), *candidate));
    } else {
        const std::uint64_t col = std::uint64_t{range.firstCol} + static_cast<std::uint64_t>(n);
        if (col > range.lastCol) return stack.pushError(kErrGeneral);
        pushAddressOnSheetOf(stack, rangeOperand, makeAddress(*candidate, static_cast<std::uint32_t>(col)));
    }
}

// A coordinate argument of ADDRESS and RANGE: a number from 0 to maxCoord.
bool isCoordinate(double n) { return n >= 0.0 && n <= static_cast<double>(maxCoord); }

std::uint32_t coordinateOf(double n) { return static_cast<std::uint32_t>(vornrint(n)); }

// A first coordinate moved by a rounded offset, or nothing when the offset
// is negative or the result lies beyond last.
std::optional<std::uint32_t> offsetWithin(std::uint32_t start, double offset, std::uint32_t last) {
    const double r = vornrint(offset);
    if (!(r >= 0.0)) return std::nullopt;
    const double at = static_cast<double>(start) + r;
    if (at > static_cast<double>(last)) return std::nullopt;
    return static_cast<std::uint32_t>(at);
}

}  // namespace

void Stack::doVlookupFunc() { lookUp(*this, false); }

void Stack::doHlookupFunc() { lookUp(*this, true); }

void Stack::doIndexFunc(int opcode) {
    OperandValue third, second, ref;
    pop(third);
    pop(second);
    pop(ref);
    NumberOperand thirdNumber, secondNumber;
    thirdNumber.fetch(third);
    secondNumber.fetch(second);
    if (thirdNumber.err) return pushError(thirdNumber.err);
    if (secondNumber.err) return pushError(secondNumber.err);
    if (ref.type == kValueError) return pushMoved(ref);
    if (!isReferenceOperand(ref)) return pushError(kErrGeneral);

    const double rowOffset = opcode == kOpIndex ? secondNumber.number : thirdNumber.number;
    const double colOffset = opcode == kOpIndex ? thirdNumber.number : secondNumber.number;
    const ReferenceBounds bounds = ReferenceBounds::of(ref);
    // An address reaches to the sheet's edge; a range to its own last row
    // and column.
    const bool range = ref.type == kValueRange;
    const auto row = offsetWithin(bounds.firstRow, rowOffset, range ? bounds.lastRow : maxCoord);
    const auto col = offsetWithin(bounds.firstCol, colOffset, range ? bounds.lastCol : maxCoord);
    if (!row || !col) return pushError(kErrRange);
    pushAddressOnSheetOf(*this, ref, makeAddress(*row, *col));
}

void Stack::doChooseFunc(int count) {
    OperandValue indexOperand;
    takeOperand(count, indexOperand);
    NumberOperand index;
    index.fetch(indexOperand);
    const int choices = count - 1;
    const int i = truncatedInt(index.number);
    const bool outside = !index.err && (std::isnan(index.number) || i < 0 || i >= choices);

    OperandValue kept, dropped;
    for (int position = choices - 1; position >= 0; --position) pop(position == i ? kept : dropped);
    pop(dropped);  // the index's slot, emptied above

    if (index.err) return pushError(index.err);
    if (outside) return pushError(kErrGeneral);
    pushMoved(kept);
}

void Stack::doRowsColsFunc(int opcode) {
    OperandValue ref;
    pop(ref);
    if (!isReferenceOperand(ref)) return pushError(kErrGeneral);
    const ReferenceBounds bounds = ReferenceBounds::of(ref);
    if (opcode == kOpRows)
        pushNumber(static_cast<double>(bounds.lastRow - bounds.firstRow) + 1.0);
    else
        pushNumber(static_cast<double>(bounds.lastCol - bounds.firstCol) + 1.0);
}

void Stack::doConvAdFunc(Cells* cells) {
    NumberOperand args[2];  // row, column
    popNumbers(args, 2);
    if (args[1].err) return pushError(args[1].err);
    if (args[0].err) return pushError(args[0].err);
    if (!isCoordinate(args[0].number) || !isCoordinate(args[1].number)) return pushError(kErrGeneral);
    pushAddress(makeAddress(coordinateOf(args[0].number), coordinateOf(args[1].number)), cells);
}

void Stack::doConvRangeFunc(Cells* cells) {
    NumberOperand args[4];  // first row, first column, last row, last column
    popNumbers(args, 4);
    for (int i = 3; i >= 0; --i)
        if (args[i].err) return pushError(args[i].err);
    for (int i = 3; i >= 0; --i)
        if (!isCoordinate(args[i].number)) return pushError(kErrGeneral);
    CellAddress first = makeAddress(coordinateOf(args[0].number), coordinateOf(args[1].number));
    CellAddress second = makeAddress(coordinateOf(args[2].number), coordinateOf(args[3].number));
    sortRange(first, second);
    pushRange(first, second, cells ? cells : myCells);
}

}  // namespace vorn
