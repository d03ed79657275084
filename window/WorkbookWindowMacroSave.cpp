/*
 * Answers a workbook's save request with the window's own save().
 */
#include "window/WorkbookWindow.h"

namespace vorn {

bool WorkbookWindow::saveWorkbook(WorkbookMgr&) { return save(); }

}  // namespace vorn
