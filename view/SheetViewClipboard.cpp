// The clipboard commands the entry field and the keys pass to the view.
// Copying, cutting and pasting cells are not built yet: the entry field then
// falls back to its own text clipboard.

#include "view/SheetView.h"

namespace vorn {

void SheetView::copy(QObject*) {}

void SheetView::cut(QObject*) {}

void SheetView::clear(QObject*) {}

int SheetView::tryAndPaste(QObject*) { return 0; }

}  // namespace vorn
