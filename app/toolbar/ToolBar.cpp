/*
 * Builds the two tool bars, changes their sets and saves the personal one. A bar starts from what
 * readToolBarFolder returns or, without a usable index, from one empty shelf, and save hands the
 * shelves' grids to writeToolBarFolder. Shelf i in tools_ belongs to tab i of the strip, so adding
 * or removing a set changes both at the same index, and showSheet then brings the selected index,
 * the visible shelf and the selected tab into line. Set names live only as tab titles. Both bars
 * draw new names from one counter.
 */
#include "app/toolbar/ToolBar.h"

#include "app/toolbar/RyShelf2.h"
#include "app/toolbar/ToolBarWindow.h"
#include "app/toolbar/ToolSetNames.h"
#include "panels/PanelFrame.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertPanel.h"
#include "view/InspectorView.h"

#include <QSize>

#include <algorithm>
#include <bit>
#include <cstdio>

namespace vorn {

namespace {

std::unique_ptr<ToolBar>& personalBar() {
    static std::unique_ptr<ToolBar> bar;
    return bar;
}

std::unique_ptr<ToolBar>& shippedBar() {
    static std::unique_ptr<ToolBar> bar;
    return bar;
}

// Belongs to the personal tool bar: kept in its index; what the default
// tool bar's index holds is never taken over.
int& lastDefaultCounter() {
    // Grows before it is used, so the first set added to a new tool bar is "Toolset2".
    static int counter = 1;
    return counter;
}

constexpr int kStripExtraWidth = 20;
constexpr int kStripExtraHeight = 40;
constexpr int kWindowMargin = 5;

// Fractions are cut off, and a width or height below 1 becomes 1, so the rectangle is never empty.
QRect toRect(const std::array<float, 4>& frame) {
    return QRect(int(frame[0]), int(frame[1]), std::max(1, int(frame[2])), std::max(1, int(frame[3])));
}

// The grid an empty shelf of that frame holds.
ToolShelfGrid gridForFrame(const QRect& frame) {
    // Only whole slots count, with at least one each way: a frame 300 wide and 200 high gives 200
    // / 63 = 3 rows and 300 / 73 = 4 columns.
    return ToolShelfGrid::empty(std::max(1, frame.height() / (kShelfSlotHeight + kShelfSpacing)),
                                std::max(1, frame.width() / (kShelfSlotWidth + kShelfSpacing)));
}

}  // namespace

ToolBar::ToolBar(Kind kind) : kind_(kind), window_(std::make_unique<ToolBarWindow>(*this)) {
    const bool personal = kind == Kind::personal;
    window_->setWindowTitle(personal ? QStringLiteral("Tool Bar") : QStringLiteral("Default Tool Bar"));
    window_->setObjectName(personal ? QStringLiteral("VornPersonalToolWindow") : QStringLiteral("VornDefaultToolWindow"));
    theView_ = new InspectorView(window_.get());
    theView_->setSheetGray(2);
    theView_->setBkgGray(2);

    std::optional<ToolBarFolderContents> contents;
    folder_ = personal ? personalToolBarFolder() : defaultToolBarFolder();
    std::error_code error;
    if (folder_ && std::filesystem::is_directory(*folder_, error)) {
        contents = readToolBarFolder(*folder_);
        // Without a readable index there are no set names to go by, so the whole folder counts as
        // absent and the bar starts new.
        if (!contents->index) contents.reset();
    }
    if (!contents) folder_.reset();
    if (contents) {
        align_ = personal ? 2 : 1;
        initFromFile(*contents);
    } else {
        initNew();
    }
    window_->resize(theView_->width() + kWindowMargin, theView_->height() + kWindowMargin);
    window_->setSizeIncrement(kShelfSlotWidth, kShelfSlotHeight);
    keepPanelFrame(window_.get(), personal ? "VornPersonalToolWindow" : "VornDefaultToolWindow");
    // Needed after either start: initNew lays out nothing, and initFromFile did so before the
    // window had its size.
    layShelves();
}

ToolBar::~ToolBar() {
    // The shelves are children of the strip, which goes with the window.
    tools_.clear();
}

RyShelf2* ToolBar::makeShelf(ToolShelfGrid grid, const QRect& frame) {
    // The strip owns the shelf; tools_ only points to it. It stays hidden until it becomes the
    // content view, so shelves of unselected tabs don't show.
    auto* shelf = new RyShelf2(std::move(grid), frame, theView_);
    shelf->hide();
    return shelf;
}

void ToolBar::initNew() {
    const QRect frame = toRect(kNewShelfFrame);
    RyShelf2* shelf = makeShelf(ToolShelfGrid::empty(kNewShelfRows, kNewShelfColumns), frame);
    theView_->resize(shelf->width() + kStripExtraWidth, shelf->height() + kStripExtraHeight);
    tools_ = {shelf};
    sheetIndex_ = 0;
    theView_->addTab(kFirstToolSetName, 2, this, 0);
    theView_->setContentView(shelf);
}

void ToolBar::initFromFile(const ToolBarFolderContents& contents) {
    const ToolBarIndex& index = *contents.index;
    theView_->setHasTabs(true);
    sheetIndex_ = index.sheetIndex;
    // Carried as raw bits and never changed here, so a save writes back what was read; a new tool
    // bar writes 0.
    tabWidth_ = index.tabWidthBits;
    if (kind_ == Kind::personal) lastDefaultCounter() = index.lastDefault;
    const QRect frame = toRect(index.frame);
    // The read gives one entry in sets for each name, empty where the file failed, so the same
    // index serves both.
    for (std::size_t i = 0; i < index.names.size(); ++i) {
        theView_->addTab(index.names[i], 2, this, int(i));
        // A set without a readable file opens empty; the read logged it.
        ToolShelfGrid grid = contents.sets[i] ? *contents.sets[i] : gridForFrame(frame);
        tools_.push_back(makeShelf(std::move(grid), frame));
    }
    // The strip holds the stored shelf frame with room for its tabs.
    if (kind_ == Kind::personal)
        theView_->resize(frame.width() + kStripExtraWidth, frame.height() + kStripExtraHeight);
    else
        theView_->resize(tools_[0]->width() + kStripExtraWidth, tools_[0]->height() + kStripExtraHeight);
    showSheet(sheetIndex_);
}

ToolBar& ToolBar::openPanelShared() {
    if (!personalBar()) personalBar() = std::make_unique<ToolBar>(Kind::personal);
    personalBar()->openPanel();
    return *personalBar();
}

ToolBar& ToolBar::openDefaultShared() {
    if (!shippedBar()) shippedBar() = std::make_unique<ToolBar>(Kind::shipped);
    shippedBar()->openPanel();
    return *shippedBar();
}

void ToolBar::saveShared() {
    if (personalBar()) personalBar()->save();
}

void ToolBar::addTabShared(QObject* sender) {
    if (personalBar()) personalBar()->addTab(sender);
}

void ToolBar::removeTabShared(QObject* sender) {
    if (personalBar()) personalBar()->removeTab(sender);
}

ToolBar* ToolBar::personal() { return personalBar().get(); }
ToolBar* ToolBar::shipped() { return shippedBar().get(); }

void ToolBar::discardShared() {
    // Any save must come before this: afterwards saveShared finds no personal tool bar and does
    // nothing.
    personalBar().reset();
    shippedBar().reset();
    lastDefaultCounter() = 1;
}

int ToolBar::lastDefault() { return lastDefaultCounter(); }

QWidget* ToolBar::window() const { return window_.get(); }

void ToolBar::openPanel() {
    window_->show();
    window_->raise();
    window_->activateWindow();
    window_->update();
}

std::vector<std::string> ToolBar::names() const {
    std::vector<std::string> list;
    // Tab order is also shelf order, which save relies on when it pairs each name with a grid.
    for (int i = 0; i < theView_->tabCount(); ++i)
        if (const std::string* name = theView_->nameAtLocation(i)) list.push_back(*name);
    return list;
}

void ToolBar::showSheet(int index) {
    // Needs at least one shelf, or the upper bound would fall below the lower; removeTab keeps the
    // last shelf for this reason too.
    sheetIndex_ = std::clamp(index, 0, shelfCount() - 1);
    theView_->setContentView(tools_[std::size_t(sheetIndex_)]);
    theView_->selectTabAt(sheetIndex_);
    layShelves();
    theView_->update();
}

void ToolBar::layShelves() {
    const QRect frame = theView_->contentFrame();
    // Hidden shelves are laid out too, so they all share one frame and save can store the selected
    // shelf's frame for the whole bar.
    for (RyShelf2* shelf : tools_) shelf->setFrame(frame);
}

void ToolBar::addTab(QObject*) {
    const RyShelf2& selected = shelf(sheetIndex_);
    const QRect frame = selected.frame();
    // The new shelf copies the selected one's rows and columns but none of its contents.
    RyShelf2* fresh = makeShelf(ToolShelfGrid::empty(selected.rows(), selected.columns()), frame);
    ++lastDefaultCounter();
    std::vector<std::string> taken = names();
    std::string name = "Toolset" + std::to_string(lastDefaultCounter());
    // A user may have named a set so already.
    while (std::find(taken.begin(), taken.end(), name) != taken.end())
        name = "Toolset" + std::to_string(++lastDefaultCounter());
    ++sheetIndex_;
    // With set 1 of 0 to 2 selected, the new set becomes 2 and the old 2 becomes 3; the tab goes
    // in at the same index below.
    tools_.insert(tools_.begin() + sheetIndex_, fresh);
    theView_->setContentView(fresh);
    theView_->addTab(name, 2, this, sheetIndex_);
    showSheet(sheetIndex_);
}

void ToolBar::removeTab(QObject*) {
    if (shelfCount() <= 1) {
        runAlert("", "There must be at least one Tool Shelf");
        return;
    }
    RyShelf2* gone = tools_[std::size_t(sheetIndex_)];
    tools_.erase(tools_.begin() + sheetIndex_);
    theView_->setContentView(nullptr);
    theView_->deleteTabAt(sheetIndex_);
    // Deletion waits for the event loop, so the shelf is still valid for the hide that follows and
    // for events still being handled.
    gone->deleteLater();
    gone->hide();
    // The set to the left is selected next; when the first was removed, index 0 now means the set
    // that followed it.
    if (sheetIndex_ > 0) --sheetIndex_;
    showSheet(sheetIndex_);
}

void ToolBar::selectSheet(int index) {
    // An index out of range is ignored here, where showSheet would clamp it to the nearest set.
    if (index < 0 || index >= shelfCount()) return;
    showSheet(index);
}

std::string ToolBar::nameRefusal(int index, const std::string& name) const {
    return toolSetNameRefusal(name, names(), index).value_or(std::string());
}

ToolBarSaveResult ToolBar::save() {
    if (kind_ != Kind::personal) return ToolBarSaveResult::saved;
    // Looked up afresh instead of using folder_, which is empty for a bar that started new.
    const std::optional<std::filesystem::path> target = personalToolBarFolder();
    if (!target) {
        vornLog("Cannot find home dir\nUnable to save toolbar");
        return ToolBarSaveResult::folderError;
    }
    ToolBarIndex index;
    index.sheetIndex = sheetIndex_;
    index.lastDefault = lastDefaultCounter();
    index.tabWidthBits = tabWidth_;
    const QRect frame = shelf(sheetIndex_).frame();
    index.frame = {float(frame.x()), float(frame.y()), float(frame.width()), float(frame.height())};
    index.names = names();
    std::vector<const ToolShelfGrid*> sets;
    // Borrowed from the shelves, not copied, so the grids must stay as they are until the write
    // returns.
    for (const RyShelf2* each : tools_) sets.push_back(&each->grid());
    const ToolBarSaveResult result = writeToolBarFolder(*target, index, sets, window_->isVisible());
    if (result == ToolBarSaveResult::folderError) vornLog("File creation error for toolbar!");
    // Also reached when a set name is refused, in which case nothing was written.
    if (result == ToolBarSaveResult::fileError) runAlert("", "Unable to open toolbox file");
    return result;
}

void ToolBar::windowDidResize(const QSize& size) {
    // A window of 400 by 300 gives a strip of 395 by 295, with 2 free at the left and top and 3 at
    // the right and bottom. The constructor adds the same margin to the strip's size.
    theView_->setGeometry(2, 2, std::max(1, size.width() - kWindowMargin), std::max(1, size.height() - kWindowMargin));
    layShelves();
}

// Saves no sets; that takes a call to save.
void ToolBar::windowShouldClose() { UserDefaults::standard().setString("ToolBar", "NO"); }

}  // namespace vorn
