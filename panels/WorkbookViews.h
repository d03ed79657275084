#pragma once
// How a panel finds the sheet views of the open workbook windows. The
// windows live above the panels, so the application installs the lookup at
// launch; with none installed there are no views.

#include <functional>
#include <vector>

namespace vorn {

class SheetView;
class WorkbookMgr;

using SheetViewList = std::function<std::vector<SheetView*>()>;

void setSheetViewList(SheetViewList list);
// The sheet view of the workbook window, or null.
SheetView* sheetViewOf(const WorkbookMgr* book);
// Whether the pointer is a sheet view of an open window (a notification's
// sender is checked before it is used as one).
SheetView* knownSheetView(const void* object);

}  // namespace vorn
