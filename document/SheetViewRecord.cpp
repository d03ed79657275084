#include "document/SheetViewRecord.h"

ByteBuffer writeSheetViewRecord(const SheetViewRecord&) { return {}; }

VRect readSheetViewRecord(const ByteBuffer&, SheetViewRecord&, bool* complete) {
    if (complete) *complete = false;
    return {};
}
