// TEMPORARY: stands in for the formula interpreter until it lands, and is
// deleted with its arrival. A formula evaluates to the empty value.
#include "engine/ACell.h"

void ACell::executeRpn(Cells*, int) {
    value.free();
    setRecalc(kRecalcDone);
}
