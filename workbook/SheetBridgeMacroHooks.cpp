// The print and view questions a macro asks through a sheet's bridge: each
// goes to the windows of the workbook in turn until one takes it, so a
// workbook shown in two windows prints once.
#include "workbook/SheetBridge.h"
#include "workbook/SheetKey.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookListener.h"
#include "workbook/WorkbookMgr.h"

namespace vorn {

namespace {

bool firstWindow(const WorkbookDocument& document, const std::function<bool(WorkbookMgr&, WorkbookListener&)>& ask) {
    bool done = false;
    document.forEachWindow([&](WorkbookMgr& w) {
        if (!done && w.listener()) done = ask(w, *w.listener());
    });
    return done;
}

}  // namespace

bool SheetBridge::printReport(const std::string& name) {
    const std::uint16_t key = key_.key();
    return firstWindow(document_, [&](WorkbookMgr& w, WorkbookListener& l) { return l.printReport(w, key, name); });
}

bool SheetBridge::printRange(CellAddress first, CellAddress last) {
    const std::uint16_t key = key_.key();
    return firstWindow(document_,
                       [&](WorkbookMgr& w, WorkbookListener& l) { return l.printRange(w, key, first, last); });
}

bool SheetBridge::visibleRect(VRect& rect) {
    const std::uint16_t key = key_.key();
    return firstWindow(document_, [&](WorkbookMgr&, WorkbookListener& l) { return l.visibleRect(key, rect); });
}

}  // namespace vorn
