#pragma once
// Reading the cells of a range operand, as the functions that take ranges
// do: only the cells that exist are visited, row by row and each row from
// left to right, and each one's value is read as a formula reads it (a
// stale formula is evaluated first).

#include "engine/CellAddress.h"

#include <functional>
#include <vector>

class Cells;
struct StackValue;
struct Value;

// Calls visit(value, err) for each existing cell of first..second on cells
// (absolute marks ignored; a null store has no cells) until it returns
// false. The value lends a cell's text for the call only.
void forEachCellValue(Cells* cells, CellAddress first, CellAddress second,
                      const std::function<bool(const Value& value, int err)>& visit);

// The numbers of a range operand, for the lists of holidays of the workday
// functions: a number as it is, a text as 0; dates, errors and empty values
// are skipped. A read error stops the walk and is given in err. An operand
// that is not a range or an address gives no numbers.
void getRange(StackValue& v, std::vector<double>& values, int& err);
