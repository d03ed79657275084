#pragma once
// The cell a reference text such as "B2" or "$C$7" names, for tests that
// write their cells by name; none when the text names no cell.

#include "engine/CellAddress.h"
#include "engine/ReferenceText.h"

namespace vorn {

inline CellAddress ref(const char* text) {
    CellAddress address = CellAddress::none();
    isCellNum(text, address, 0);
    return address;
}

}  // namespace vorn
