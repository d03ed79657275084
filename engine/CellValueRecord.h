#pragma once
// One cell's value as the plain value transfer hands it out and takes it
// back (Cells::getValues, putValues, associateRange): what kind it is, where
// it stood and the value itself. Row and column are full 32-bit words, so
// cells far down or right of the sheet come back where they were.

#include <cstdint>
#include <string>

namespace vorn {

enum CellValueKind : int {
    kCellValueString = 0,
    kCellValueNumber = 1,
    kCellValueOther = 2,  // an error code, or nothing
};

struct CellValueRecord {
    int kind = kCellValueOther;
    std::int32_t row = -1;
    std::int32_t column = -1;
    std::string string;  // kind 0: the receiver's own copy
    double number = 0.0;  // kind 1
    int error = 0;        // kind 2
};

}  // namespace vorn
