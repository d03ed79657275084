/*
 * Ties a value to the store its references are relative to, and turns references into plain
 * values. Setters record the store together with its sheet key; getters turn the key back into a
 * store, starting from myCells. Both fetches go through resolveInto, which builds a separate
 * result, so that the target may be the value itself. They differ in who owns a string afterwards:
 * getTheValue lends it, getValueInit hands it over.
 */
#include "formula/StackValue.h"

#include "formula/CellAccess.h"

namespace vorn {

void StackValue::init() {
    Value::init();
    myCells = nullptr;
}

CellAddress StackValue::getAddress(Cells*& cells) const {
    int cache = 0;
    return getAddress(cache, cells);
}

// A key of 0 means the reference is on myCells itself: a sheet link binds an
// address to another store and clears its key, and asking the workbook for
// key 0 would lose that store.
CellAddress StackValue::getAddress(int& cache, Cells*& cells) const {
    std::uint16_t key = 0;
    const CellAddress a = Value::getAddress(cache, key);
    cells = key == 0 || key == sheetKeyOfCells(myCells) ? myCells : cellsForSheetKey(myCells, key);
    return a;
}

void StackValue::getRange(CellAddress& first, CellAddress& second, Cells*& cells) const {
    std::uint16_t key = 0;
    Value::getRange(first, second, key);
    cells = key == 0 ? myCells : cellsForSheetKey(myCells, key);
}

// Unlike the overload with a cache word, a null store here leaves the present one in force, and
// the key is taken from whichever store results.
void StackValue::setAddress(CellAddress a, Cells* cells) {
    if (cells) myCells = cells;
    _setAddress(a, sheetKeyOfCells(myCells), kCacheLookUp);
}

void StackValue::setAddress(CellAddress a, int cache, Cells* cells) {
    myCells = cells;
    _setAddress(a, sheetKeyOfCells(cells), cache);
}

void StackValue::setRange(CellAddress first, CellAddress second, Cells* cells) {
    myCells = cells;
    _setRange(first, second, sheetKeyOfCells(cells));
}

void StackValue::getNumber(double& n, int& err) const { Value::getNumber(n, err, myCells); }

void StackValue::getNumber(int& n, int& err) const { Value::getNumber(n, err, myCells); }

// Expects a fresh result, which simply stays empty for an empty value unless emptyAsText is set.
// With moveString both values carry the ownership mark on return, so the caller must drop one of
// them without freeing it.
void StackValue::resolveInto(StackValue& result, int& err, bool moveString, bool emptyAsText) const {
    err = 0;
    result.myCells = myCells;
    switch (type) {
    case kValueNumber:
    case kValueDate:
        result.type = type;
        result.number = number;
        break;
    case kValueString:
        result.type = kValueString;
        result.string = string;
        result.malloced = moveString ? malloced : 0;
        break;
    default:
        if (isEmpty()) {
            if (emptyAsText) result.setStringWithSame("");
        } else {
            _getValue(result, err, myCells);
        }
        break;
    }
}

void StackValue::getTheValue(StackValue& out, int& err) {
    StackValue result;
    resolveInto(result, err, false, true);
    // The result points at this value's own string here, so the free below would destroy the text
    // it is about to hold.
    if (&out == this && type == kValueString) return;  // already holds its own text
    out.free();
    out = result;
}

void StackValue::getValueInit(StackValue& out, int& err) {
    StackValue result;
    resolveInto(result, err, true, false);
    if (&out == this) {
        // A string fetched onto itself stays put, still owned; other types are replaced by what
        // they resolved to.
        if (type != kValueString) {
            free();
            *this = result;
        }
        return;
    }
    out.free();
    out = result;
    // The string, if any, now belongs to out.
    init();
}

int StackValue::isAnAddress(CellAddress& first, CellAddress& second, Cells*& cells) const {
    if (type == kValueAddress) {
        first = second = getAddress(cells);
        return 1;
    }
    if (type == kValueRange) {
        getRange(first, second, cells);
        return 1;
    }
    return 0;
}

void StackValue::copyValue(const Value* other, Cells* cells) {
    Value::copyFrom(other);
    myCells = cells;
}

// Copying onto itself must stop here, before the base copy touches the value. A null source leaves
// no store.
void StackValue::copyFrom(const StackValue* other) {
    if (other == this) return;
    Cells* const cells = other ? other->myCells : nullptr;
    Value::copyFrom(other);
    myCells = cells;
}

void StackValue::read(const ByteBuffer& record, Cells* cells) {
    myCells = cells;
    readValueRecord(record);
}

}  // namespace vorn
