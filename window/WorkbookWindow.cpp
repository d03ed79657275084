/*
 * Makes and tracks the document windows, and keeps each one's sheet view, tabs and title in step
 * with its WorkbookMgr. The constructor enters the window in a shared registry, builds the
 * interface, starts listening to the manager and only then sets up and shows the window; the
 * destructor undoes these ties before the views go. Choosing a tab only asks the manager, and the
 * view changes sheet when the sheetSelected notice arrives. Notices that carry a sheet key touch
 * the view only if that sheet is shown.
 */
#include "window/WorkbookWindow.h"

#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "support/ImageResource.h"
#include "platform/kit/ResourceLocator.h"
#include "view/InspectorView.h"
#include "view/Ruler.h"
#include "view/SheetView.h"
#include "view/SyncScrollView.h"
#include "view/TbEditView.h"
#include "workbook/WorkbookMgr.h"
#include "window/WindowSettings.h"
#include "window/WorkbookWindowHost.h"

#include <QIcon>
#include <QLabel>

#include <algorithm>

namespace vorn {

namespace {

// The registry does not own the windows: the constructor appends and the destructor removes, which
// keeps them in order of creation.
std::vector<WorkbookWindow*>& registry() {
    static std::vector<WorkbookWindow*> windows;
    return windows;
}

}  // namespace

// The manager must not be null, as it is used at once.
WorkbookWindow::WorkbookWindow(std::unique_ptr<WorkbookMgr> manager, bool loaded) : mgr_(std::move(manager)) {
    registry().push_back(this);
    nib_ = loadWorkbkMgrNib(*this);
    // The document's own icon, when the program ships one.
    const QImage icon = loadImageResource(resourceDirectory(), imageResourceName("VornDoc.tiff"));
    if (!icon.isNull()) setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    nib_.backView->setSheetGray(3);
    // A workbook read from a file brings its own button bar state.
    hasTop_ = loaded ? mgr_->hasTop() : hasTopButtonBar != 0;
    // For a new workbook the state comes from the setting, so the manager is told and both agree.
    mgr_->setHasTop(hasTop_);
    // Notices can arrive from here on, and handlers such as sheetInserted use nib_.backView
    // untested, so the interface has to be built first.
    mgr_->setListener(this);

    setupWindow();
    finishWindowSetup();
    setProperMode(1);
    nib_.backView->setSheetGray(3);
    // Qt shows its modified mark where "[*]" stands and hides the marker otherwise;
    // setWindowModified needs it in the title.
    setWindowTitle(QString::fromStdString(mgr_->windowTitle()) + QStringLiteral("[*]"));
    setWindowModified(mgr_->document().hasChanged());
    observeFormulaEditing();
    show();
    raise();
    // A further window on the same workbook is shown and raised but does not ask for the keyboard
    // here.
    if (!mgr_->isCopy()) activateWindow();
    if (WorkbookWindowHost* host = workbookWindowHost()) host->addBook(this);
}

WorkbookWindow::~WorkbookWindow() {
    // The observers go first, so that no formula notice reaches a window half taken down.
    selectionObserver_.reset();
    observers_.clear();
    auto& windows = registry();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
    // Another window may still point here from a formula edit; its pointer would dangle once this
    // one is gone.
    for (WorkbookWindow* window : windows)
        if (window->other_ == this) window->other_ = nullptr;
    if (WorkbookWindowHost* host = workbookWindowHost(); host && host->topManager() == this)
        host->setTopManager(nullptr);
    // mgr_ is a member and outlives this body, so it must stop sending notices before the views
    // are deleted.
    mgr_->setListener(nullptr);
    // The views know the sheets; they go before the workbook can free them.
    delete takeCentralWidget();
    view_ = nullptr;
    scroll_ = nullptr;
    splitView_ = nullptr;
}

WorkbookWindow* WorkbookWindow::initNew(const std::string& bookName) {
    // The loaded argument stays false, so the button bar follows the hasTopButtonBar setting.
    return new WorkbookWindow(WorkbookMgr::initNew(bookName));
}

WorkbookWindow* WorkbookWindow::anotherWindow() {
    auto* window = new WorkbookWindow(mgr_->anotherWindow());
    window->raise();
    return window;
}

const std::vector<WorkbookWindow*>& WorkbookWindow::allWindows() { return registry(); }

Sheet* WorkbookWindow::theSheet() const { return mgr_->theSheet(); }

bool WorkbookWindow::isShownSheet(std::uint16_t key) const {
    const Sheet* sheet = theSheet();
    // Key 0 means whichever sheet is shown, and passes even when there is none.
    return key == 0 || (sheet && sheet->sheetKey == key);
}

// Only addresses are compared and nothing is read through the pointer, so a caller can pass one
// whose type it does not know.
WorkbookWindow* WorkbookWindow::windowOfField(const void* field) {
    for (WorkbookWindow* window : registry())
        if (static_cast<const void*>(window->nib_.text) == field) return window;
    return nullptr;
}

WorkbookWindow* WorkbookWindow::windowOfView(const void* view) {
    for (WorkbookWindow* window : registry())
        if (static_cast<const void*>(window->view_) == view) return window;
    return nullptr;
}

// ---- Showing a sheet -------------------------------------------------------

void WorkbookWindow::showSheet(Sheet* sheet) {
    if (!view_ || !sheet) return;
    Sheet* old = view_->sheet();
    if (old == sheet) return;
    // Each sheet keeps its own current cell while another one is shown.
    if (old && !view_->theCellAddress().isNone()) {
        old->currentCell = view_->theCellAddress();
        old->rangeStart = view_->upperLeftCorner();
        old->rangeEnd = view_->lowerRightCorner();
    }
    // The view gets the new sheet before setRange below, because the stored range belongs to that
    // sheet.
    view_->setCellNum(nib_.address, mgr_.get(), nib_.text, sheet, nib_.modeName);
    scroll_->setSheet(sheet);
    if (Ruler* ruler = scroll_->horRuler()) ruler->setSheet(sheet);
    if (Ruler* ruler = scroll_->vertRuler()) ruler->setSheet(sheet);
    scroll_->updateRuler();
    scroll_->updateSplits();
    // A selection of the sheet shown before must not stay behind.
    const bool ranged = !sheet->rangeStart.isNone() && !sheet->rangeEnd.isNone();
    const CellAddress current = sheet->currentCell;
    // Without a stored range the current cell stands for both corners: a sheet whose current cell
    // is B2 gets the selection B2 to B2.
    view_->setRange(ranged ? sheet->rangeStart : current, ranged ? sheet->rangeEnd : current, current, 0);
    updateAddressField();
    scroll_->redisplay();
}

void WorkbookWindow::rebuildTabs() {
    InspectorView* tabs = nib_.backView;
    tabs->deleteAllTabs();
    const auto& sheets = mgr_->document().sheetList();
    // The tag is the sheet's place in the list, so tabs and sheets match by position, and the
    // order here must be that of sheetList.
    for (std::size_t i = 0; i < sheets.size(); ++i) tabs->addTab(sheets[i]->sheetName(), 2, this, static_cast<int>(i));
    tabs->selectTabAt(mgr_->sheetIndex());
}

void WorkbookWindow::updateAddressField() {
    if (!view_ || !nib_.address) return;
    std::string text;
    const CellAddress cell = view_->theCellAddress();
    // With no current cell the text stays empty, which clears the field.
    if (!cell.isNone()) adToStr(cell, text);
    const QString shown = QString::fromStdString(text);
    if (nib_.address->text() != shown) nib_.address->setText(shown);
}

// ---- Tabs ----------------------------------------------------------------

void WorkbookWindow::selectSheet(int index) {
    mgr_->selectSheet(index);
    // A formula being typed keeps the keyboard; otherwise the chosen sheet
    // takes it.
    if (view_ && !formulaEditMode_) view_->setFocus(Qt::OtherFocusReason);
}

void WorkbookWindow::nameChangedAt(int index, const std::string& name) {
    mgr_->nameChangedAt(index, name);
    // The name was typed on the tab, so the keyboard goes back to the sheet. The tab's own text is
    // set by sheetRenamed.
    if (view_) view_->setFocus(Qt::OtherFocusReason);
}

// ---- Notices of the workbook ---------------------------------------------

// A sheet that changed as a whole may have grown past the view (an import,
// a paste, a macro's or a query's cells): the view takes the new extent, so
// that the scroll bars and the jump keys reach every cell.
void WorkbookWindow::sheetChanged(std::uint16_t key) {
    if (isShownSheet(key) && view_) {
        // sheetChangedSize ends in a full redisplay, so the plain update is needed only when the
        // extent still fits.
        if (!view_->fitsSheet())
            sheetChangedSize(key);
        else
            view_->update();
    }
    // Done for a hidden sheet too, since the mark belongs to the whole workbook. Either condition
    // alone sets it.
    setWindowModified(mgr_->document().hasChanged() || !bookCanClose());
}

void WorkbookWindow::redrawAll(std::uint16_t key) {
    if (!isShownSheet(key)) return;
    // A view that has become too small is resized first; otherwise the scroll view is redrawn as
    // it stands.
    if (view_ && !view_->fitsSheet())
        sheetChangedSize(key);
    else if (scroll_)
        scroll_->redisplay();
}

void WorkbookWindow::redrawRect(std::uint16_t key, const VRect& rect) {
    // A hidden sheet needs no drawing now, because showSheet redisplays everything when it is
    // chosen.
    if (isShownSheet(key) && view_) view_->setNeedsDisplayInRect(rect);
}

void WorkbookWindow::redrawRange(std::uint16_t key, CellAddress start, CellAddress end) {
    if (isShownSheet(key) && view_) view_->displayRange(start, end);
}

void WorkbookWindow::sheetChangedSize(std::uint16_t key) {
    if (!isShownSheet(key) || !view_) return;
    // The view takes its new extent first, so that the rulers and the redraw after it work from
    // the new sizes.
    view_->changedSizes();
    scroll_->updateRuler();
    scroll_->redisplay();
}

void WorkbookWindow::updateLayers(std::uint16_t key, int) {
    // The layer number is not used; the whole view is repainted.
    if (isShownSheet(key) && view_) view_->update();
}

void WorkbookWindow::sheetInserted(int position) {
    const Sheet* sheet = mgr_->document().sheetAt(position);
    if (!sheet) return;
    // A sheet without a name gets a tab with an empty title.
    nib_.backView->addTab(sheet->name ? *sheet->name : std::string(), 2, this, position);
    // A tab put in before the current one shifts it along, so the selection is set again from the
    // manager's index. sheetRemoved does the same for the opposite shift.
    nib_.backView->selectTabAt(mgr_->sheetIndex());
}

void WorkbookWindow::sheetRemoved(int position) {
    nib_.backView->deleteTabAt(position);
    nib_.backView->selectTabAt(mgr_->sheetIndex());
}

void WorkbookWindow::sheetSelected(int position) {
    // A position with no sheet gives null, which showSheet ignores, so the old sheet stays in
    // view.
    showSheet(mgr_->document().sheetAt(position));
    nib_.backView->selectTabAt(position);
}

void WorkbookWindow::sheetRenamed(int position, const std::string& name) { nib_.backView->setName(name, position); }

void WorkbookWindow::workbookChanged(bool changed) { setWindowModified(changed); }

void WorkbookWindow::workbookRetitled() {
    setWindowTitle(QString::fromStdString(mgr_->windowTitle()) + QStringLiteral("[*]"));
}

void WorkbookWindow::workbookWillReload() {
    // The null sheet takes the view off the old sheets before the reload replaces them. showSheet
    // then finds no old sheet to store a selection in.
    if (view_) view_->setCellNum(nib_.address, mgr_.get(), nib_.text, nullptr, nib_.modeName);
}

void WorkbookWindow::workbookReloaded() {
    // The reloaded workbook brings its own button bar state, read before the layout is done again.
    // The tabs are rebuilt from nothing, as the number and names of the sheets may differ, and the
    // window records are applied once the sheet is shown.
    hasTop_ = mgr_->hasTop();
    layoutContent();
    rebuildTabs();
    showSheet(theSheet());
    applyWindowRecords();
    setWindowTitle(QString::fromStdString(mgr_->windowTitle()) + QStringLiteral("[*]"));
}

}  // namespace vorn
