#pragma once
// References that the lookup and cell-information functions build from a
// reference operand. A result keeps the operand's sheet key and store, so it
// reads the same sheet the operand named, also when that sheet was bound by
// a sheet link or no longer exists.

#include "formula/Stack.h"

#include <algorithm>
#include <cstdint>

namespace vorn {

// The corners of an address or range operand as plain coordinates, upper
// left and lower right (an address gives the same cell twice).
struct ReferenceBounds {
    std::uint32_t firstRow = 0;
    std::uint32_t firstCol = 0;
    std::uint32_t lastRow = 0;
    std::uint32_t lastCol = 0;

    static ReferenceBounds of(const StackValue& ref) {
        const CellAddress a = ref.c1;
        const CellAddress b = ref.type == kValueRange ? ref.c2 : ref.c1;
        return {std::min(rowOfAddress(a), rowOfAddress(b)), std::min(colOfAddress(a), colOfAddress(b)),
                std::max(rowOfAddress(a), rowOfAddress(b)), std::max(colOfAddress(a), colOfAddress(b))};
    }
    CellAddress first() const { return makeAddress(firstRow, firstCol); }
};

inline bool isReferenceOperand(const StackValue& v) { return v.type == kValueAddress || v.type == kValueRange; }

// Pushes the address, to be looked up, on the sheet of ref.
inline void pushAddressOnSheetOf(Stack& stack, const StackValue& ref, CellAddress address) {
    StackValue result;
    result.type = kValueAddress;
    result.c1 = address;
    result.c2 = makeAddress(0, static_cast<std::uint32_t>(kCacheLookUp));
    result.sh = ref.sh;
    result.myCells = ref.myCells;
    stack.pushMoved(result);
}

// Pushes the range first..second on the sheet of ref.
inline void pushRangeOnSheetOf(Stack& stack, const StackValue& ref, CellAddress first, CellAddress second) {
    StackValue result;
    result.type = kValueRange;
    result.c1 = first;
    result.c2 = second;
    result.sh = ref.sh;
    result.myCells = ref.myCells;
    stack.pushMoved(result);
}

}  // namespace vorn
