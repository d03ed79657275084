// The sheet view as the content of the scroll view, and the scroll view of
// a workbook window as the window set-up builds it.

#include "view/SyncScrollView.h"

#include "view/SheetView.h"

namespace vorn {

void SyncScrollView::attachSheetView(SheetView* view) {
    DocumentHooks hooks;
    hooks.sheet = [view] { return view->sheet(); };
    hooks.corner = [view] { return view->corner(); };
    hooks.currentRange = [view](CellAddress& start, CellAddress& end) { view->getCurrentRange(start, end); };
    hooks.setupSelect = [view](CellAddress anchor, CellAddress moving, CellAddress onTopOf) {
        view->setupSelect(anchor, moving, onTopOf);
    };
    hooks.nextSelection = [view](CellAddress cell) { view->nextSelection(cell); };
    hooks.endSelection = [view](CellAddress anchor, CellAddress moving, Qt::KeyboardModifiers modifiers,
                                bool shift) { view->endSelection(anchor, moving, modifiers, shift); };
    hooks.windowWillResize = std::move(hooks_.windowWillResize);
    setDocumentHooks(std::move(hooks));
    setDocumentView(view);
    view->setScroller(this);
}

SyncScrollView* makeWorkbookScrollView(SheetView* view, QWidget* parent) {
    auto* scroll = new SyncScrollView(parent);
    scroll->attachSheetView(view);
    scroll->setupWorkbookRulers();
    return scroll;
}

}  // namespace vorn
