#pragma once
// A Value that also knows the store (sheet) its references are relative to:
// the slot type of the evaluation stack and of macro variables.

#include "formula/Value.h"

namespace vorn {

class Cells;

struct StackValue : Value {
    Cells* myCells = nullptr;

    using Value::copyFrom;
    using Value::getAddress;
    using Value::getNumber;
    using Value::getRange;

    // The empty value on no store, for memory that holds no live value.
    void init();

    // The address and the store of the sheet it refers to: myCells when the
    // key is 0 or myCells' own, otherwise the workbook's store for the key
    // (null when there is none).
    CellAddress getAddress(Cells*& cells) const;
    CellAddress getAddress(int& cache, Cells*& cells) const;
    // The corners and the store: myCells when the key is 0, otherwise the
    // workbook's store for the key.
    void getRange(CellAddress& first, CellAddress& second, Cells*& cells) const;

    // An address on cells (a null cells keeps myCells), to be looked up.
    void setAddress(CellAddress a, Cells* cells);
    // An address with the given cache word on cells, which becomes myCells.
    void setAddress(CellAddress a, int cache, Cells* cells);
    void setRange(CellAddress first, CellAddress second, Cells* cells);

    void getNumber(double& n, int& err) const;
    void getNumber(int& n, int& err) const;

    // The value itself, references resolved, into out (which takes myCells):
    // numbers and dates copied, a string lent, the empty value as the empty
    // string "".
    void getTheValue(StackValue& out, int& err);
    // The operand fetch of function handlers: as getTheValue, but a string is
    // moved into out and the empty value stays empty; this value is then left
    // empty (nothing freed) on no store.
    void getValueInit(StackValue& out, int& err);

    // 1 for an address (both corners the same) or a range, with its store;
    // 0 otherwise.
    int isAnAddress(CellAddress& first, CellAddress& second, Cells*& cells) const;

    void copyValue(const Value* other, Cells* cells);
    void copyFrom(const StackValue* other);

    // The Value record; read also sets myCells, even when it fails.
    ByteBuffer write() const { return writeValueRecord(); }
    void read(const ByteBuffer& record, Cells* cells);

private:
    void resolveInto(StackValue& result, int& err, bool moveString, bool emptyAsText) const;
};

}  // namespace vorn
