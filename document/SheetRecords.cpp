#include "document/SheetRecords.h"

#include "engine/Sheet.h"

void SheetRecords::save(Sheet&, VornArchiver&) {}

std::unique_ptr<Sheet> SheetRecords::initAndLoad(VornArchiver&, WorkbookMgr*) { throw SheetDataNotFound(); }

void SheetRecords::write(const Cells&, VornArchiver&) {}

void SheetRecords::read(Cells&, VornArchiver&, WorkbookMgr*) {}
