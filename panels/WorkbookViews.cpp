/*
 * Finds sheet views by asking an installed function for the current list and searching it. The
 * list is fetched anew on each lookup and not kept, so results follow windows as they open and
 * close.
 */
#include "panels/WorkbookViews.h"

#include "view/SheetView.h"

#include <utility>

namespace vorn {

namespace {

SheetViewList& installedList() {
    static SheetViewList list;
    return list;
}

std::vector<SheetView*> views() { return installedList() ? installedList()() : std::vector<SheetView*>{}; }

}  // namespace

void setSheetViewList(SheetViewList list) { installedList() = std::move(list); }

SheetView* sheetViewOf(const WorkbookMgr* book) {
    // Without this test, a null book would match a view that has no manager.
    if (!book) return nullptr;
    for (SheetView* view : views())
        if (view && view->theMgr() == book) return view;
    return nullptr;
}

SheetView* knownSheetView(const void* object) {
    if (!object) return nullptr;
    for (SheetView* view : views())
        if (view == object) return view;
    return nullptr;
}

}  // namespace vorn
