// The format, font, find and page commands that reach a document window:
// each goes to the workbook controller or the sheet view with the operand
// of its sender's tag.
#include "window/WorkbookWindow.h"

#include "engine/FontProvider.h"
#include "engine/Sheet.h"
#include "engine/pFont.h"
#include "platform/dps/PostScriptFonts.h"
#include "view/drawing/QtFontNames.h"
#include "view/SheetView.h"
#include "workbook/WorkbookMgr.h"
#include "window/FontPanel.h"
#include "window/WorkbookWindowHost.h"

#include <QFontDialog>
#include <QObject>
#include <QVariant>

namespace vorn {

namespace {

// The function-local static is built on first use and shared by all windows. It starts out empty,
// which find() has to check for.
WorkbookWindow::SearchInfoSource& searchInfoSource() {
    static WorkbookWindow::SearchInfoSource source;
    return source;
}

}  // namespace

// Takes bits 16 to 23 of the sender's tag: 0x00030005 gives 3. The mask keeps the result within 0
// to 255 even for a negative tag, and a null sender or one without a tag gives 0.
int WorkbookWindow::tagOperand(const QObject* sender) {
    return sender ? (sender->property("tag").toInt() >> 16) & 0xff : 0;
}

void WorkbookWindow::setSearchInfoSource(SearchInfoSource source) { searchInfoSource() = std::move(source); }

void WorkbookWindow::fontPanel() {
    // Helvetica 12 stands when there is no sheet or the current cell has no font.
    QFont current = postScriptQFont("Helvetica", 12.0);
    current.setPointSizeF(12.0);
    if (Sheet* sheet = theSheet())
        if (const pFont* font = sheet->cells.fontForCell(sheet->currentCell)) {
            current = postScriptQFont(font->getName(), font->getSize());
            current.setPointSizeF(font->getSize());
        }
    FontPanel::shared().orderFront(current, this);
}

void WorkbookWindow::changeFont(const QFont& font) {
    // With a host, a font change acts on the front workbook alone; without one, whichever window
    // is called takes it.
    if (workbookWindowHost() && frontWorkbook() != this) return;
    const std::string name = postScriptNameOf(font);
    const float size = pointSizeOf(font);
    // A font without a PostScript name or with an unusable size leaves the cells as they are.
    if (name.empty() || !isUsableFontSize(size)) return;
    pFont handle;
    handle.init();
    if (const FontHandle* named = FontProvider::current().fontNamed(name, size)) handle.setSystemFont(named);
    mgr_->changeFont(handle);
}

void WorkbookWindow::find(bool forward) {
    // Calling an empty std::function would throw, so with no source set a find does nothing.
    if (!searchInfoSource()) return;
    const std::optional<SearchInfo> info = searchInfoSource()();
    if (!info || info->text.empty()) return;
    CellSearch how = info->how;
    // The caller's direction replaces the one that came with the search info.
    how.forward = forward;
    const CellAddress found = mgr_->find(info->text, info->scope, how);
    // A search that finds nothing leaves the selection where it was.
    if (!found.isNone() && view_) view_->setCellAd(found);
}

// True means the name was recognised, not that anything changed. False lets performCommand() try
// the panel, data tool and graph commands next; the border and page commands also give false while
// there is no view.
bool WorkbookWindow::performFormatCommand(const std::string& name, QObject* sender) {
    // Worked out once for the commands that take an operand; movePage: reads the whole tag
    // instead.
    const int operand = tagOperand(sender);
    WorkbookMgr& m = *mgr_;
    if (name == "bestSize:") m.bestSize(operand);
    else if (name == "resetColumnSize:") m.resetColumnSize();
    else if (name == "resetRowSize:") m.resetRowSize();
    else if (name == "wrapRange:") m.wrapRange();
    else if (name == "setUnderline:") m.setUnderline();
    else if (name == "styleFontRange:") m.styleFontRange(operand);
    else if (name == "alignRange:") m.alignRange(operand);
    else if (name == "rangeDisplayFormat:") m.rangeDisplayFormat(operand);
    else if (name == "hideStuff:") m.hideStuff(operand);
    else if (name == "showStuff:") m.showStuff(operand);
    else if (name == "setToDefaults:") m.setToDefaults();
    else if (name == "noBorder:" && view_) view_->noBorder(sender);
    else if (name == "thinBorder:" && view_) view_->thinBorder(sender);
    else if (name == "thickBorder:" && view_) view_->thickBorder(sender);
    else if (name == "fontPanel:") fontPanel();
    else if (name == "changeFont:" && qobject_cast<QFontDialog*>(sender))
        changeFont(qobject_cast<QFontDialog*>(sender)->currentFont());
    else if (name == "movePage:" && view_) view_->movePage(sender ? sender->property("tag").toInt() : 0);
    else if (name == "findNext:") find(true);
    else if (name == "findPrevious:") find(false);
    else return false;
    return true;
}

}  // namespace vorn
