/*
 * Supplies listener defaults: a rename is ignored, and a macro's save goes to the workbook itself.
 */
#include "workbook/WorkbookListener.h"

#include "workbook/WorkbookMgr.h"

namespace vorn {

WorkbookListener::~WorkbookListener() = default;
void WorkbookListener::sheetRenamed(int, const std::string&) {}
bool WorkbookListener::saveWorkbook(WorkbookMgr& book) { return book.saveFromMacro(); }

}  // namespace vorn
