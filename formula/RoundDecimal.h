#pragma once

namespace vorn {

// Rounding a number to a count of decimal places for ROUND and its text
// forms. The rounding works on the shortest decimal text of the number, the
// digits the user typed or sees, so ROUND(1.005, 2) is 1.01 and not the 1.00
// that the binary neighbour just below 1.005 would round to. Halves go away
// from zero. A negative count rounds to tens, hundreds and so on.

// value rounded to `places` decimals. A whole count of places uses decimal
// rounding; a count with a fraction scales by 10^places and rounds with
// vornrint. NaN and infinities come back as they are, and a count past what
// a double can hold leaves the value unchanged (or 0 far to the left).
double roundDecimal(double value, double places);

}  // namespace vorn
