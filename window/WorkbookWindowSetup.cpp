// Building the sheet area of a document window and laying it out: the
// stagger of new windows, the split view with the scroll view and the entry
// field, the tabs, the button bar, the window's smallest size and the input
// mode.
#include "window/WorkbookWindow.h"

#include "engine/Sheet.h"
#include "platform/foundation/UserDefaults.h"
#include "support/ScreenFit.h"
#include "support/VornCommandButton.h"
#include "view/InspectorView.h"
#include "view/Ruler.h"
#include "view/SheetView.h"
#include "view/SyncScrollView.h"
#include "view/TbEditView.h"
#include "workbook/WorkbookMgr.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

#include <algorithm>
#include <array>

namespace vorn {

namespace {

constexpr int kStaggerStep = 20;
constexpr int kSmallestWidth = 500;
constexpr int kSmallestHeight = 200;
constexpr double kDividerLimit = 48.0;

int setupCounter = 0;

// The split view lies inside the tab view, above its row of tabs.
QRect splitFrameIn(const QRect& tabs) {
    return QRect(tabs.x() + 4, tabs.y() + 2, tabs.width() - 8, tabs.height() - 29);
}

std::string frameKey() { return std::string("WindowFrame ") + WorkbookWindow::frameName(); }

}  // namespace

int WorkbookWindow::setupCount() { return setupCounter; }

QRect WorkbookWindow::startFrame() {
    const QStringList parts =
        QString::fromStdString(UserDefaults::standard().stringForKey(frameKey())).split(QLatin1Char(' '));
    if (parts.size() == 4) {
        bool ok[4] = {};
        const QRect saved(parts[0].toInt(&ok[0]), parts[1].toInt(&ok[1]), parts[2].toInt(&ok[2]),
                          parts[3].toInt(&ok[3]));
        if (ok[0] && ok[1] && ok[2] && ok[3] && saved.width() > 0 && saved.height() > 0) return saved;
    }
    return kWorkbkMgrNibFrame;
}

void WorkbookWindow::saveFrame() const {
    const QRect g = geometry();
    UserDefaults::standard().setString(frameKey(), QStringLiteral("%1 %2 %3 %4")
                                                       .arg(g.x())
                                                       .arg(g.y())
                                                       .arg(g.width())
                                                       .arg(g.height())
                                                       .toStdString());
}

WorkbookWindow* WorkbookWindow::setupWindow() {
    // Each new window moves left and down from the last, wrapping after ten
    // steps across and twelve down.
    QRect frame = startFrame();
    frame.translate(-(setupCounter % 10) * kStaggerStep, (setupCounter % 12) * kStaggerStep);
    ++setupCounter;
    // A start near an edge must not put the window partly off the screen.
    setGeometry(frameOnScreen(frame, minimumSize()));

    const QRect sheetArea = nib_.view->geometry();
    delete nib_.view;
    nib_.view = nullptr;

    splitView_ = new RySplitView(splitFrameIn(nib_.backView->geometry()), nib_.contentView);
    splitView_->setDelegate(this);
    nib_.backView->setHasTabs(true);

    view_ = new SheetView;
    view_->setGeometry(sheetArea);
    scroll_ = new SyncScrollView;
    SyncScrollView::DocumentHooks hooks;
    hooks.windowWillResize = [this](const QSize& proposed) {
        updateSmallestSize();
        return windowWillResize(proposed);
    };
    scroll_->setDocumentHooks(std::move(hooks));
    scroll_->attachSheetView(view_);
    scroll_->setupWorkbookRulers();
    scroll_->setGeometry(sheetArea);
    // The keyboard belongs to the sheet view or the entry field: a press on
    // the cells must not hand it to the scroll view around them.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setAutoFillBackground(true);
    QPalette palette = scroll_->palette();
    palette.setColor(QPalette::Window, nib_.backView->color());
    scroll_->setPalette(palette);
    // Split changes resize the content's clip view; the smallest window
    // size follows the frozen panes.
    scroll_->viewport()->installEventFilter(this);
    // The sheet view redraws whenever its current cell moves; the address
    // field follows it then.
    view_->installEventFilter(this);
    nib_.contentView->installEventFilter(this);

    splitView_->addSubview(scroll_);
    splitView_->addSubview(nib_.text);
    splitView_->raise();

    // The keyboard loop: sheet, entry field, sheet.
    setTabOrder(view_, nib_.text);
    for (QPushButton* button : {nib_.helpButton, nib_.inspectorButton, nib_.toolButton, nib_.reportButton,
                                nib_.formulaButton, nib_.chartButton, static_cast<QPushButton*>(nib_.button1),
                                static_cast<QPushButton*>(nib_.button2)})
        button->setFocusPolicy(Qt::NoFocus);
    // Each labelled button runs the main menu's command its label names, on
    // this window as the menu would.
    for (auto [button, command] : {std::pair{nib_.helpButton, "doInfoPanel:"},
                                   std::pair{nib_.inspectorButton, "startInspector:"},
                                   std::pair{nib_.toolButton, "toolbar:"}, std::pair{nib_.reportButton, "reportSetup:"},
                                   std::pair{nib_.formulaButton, "formulaBuilder:"},
                                   std::pair{nib_.chartButton, "selectGraph:"}}) {
        const std::string name = command;
        connect(button, &QPushButton::clicked, this, [this, button, name] { performSelector(name, button); });
    }
    // The command buttons start empty and take commands dropped on them;
    // the workbook keeps their records.
    const std::array<VornCommandButton*, 2> commandButtons{nib_.button1, nib_.button2};
    for (std::size_t i = 0; i < commandButtons.size(); ++i) {
        VornCommandButton* button = commandButtons[i];
        button->setType(0, {});
        button->registerForDragging();
        button->setCommandChanged([this, button, i] {
            mgr_->commandRecords[i] = button->writeCommandRecord();
            mgr_->document().setChanged(true);
        });
    }

    view_->setEditFieldPlacer([this](TbEditView* field) { addEditField(field); });
    view_->setFocus(Qt::OtherFocusReason);
    nib_.text->setMyMgr(mgr_.get());
    return this;
}

void WorkbookWindow::finishWindowSetup() {
    Sheet* sheet = theSheet();
    view_->setCellNum(nib_.address, mgr_.get(), nib_.text, sheet, nib_.modeName);
    scroll_->setSheet(sheet);
    if (Ruler* ruler = scroll_->horRuler()) ruler->setSheet(sheet);
    if (Ruler* ruler = scroll_->vertRuler()) ruler->setSheet(sheet);
    scroll_->updateRuler();
    rebuildTabs();
    layoutContent();
    if (sheet) view_->setCellAd(sheet->currentCell);
    updateAddressField();
}

void WorkbookWindow::layoutContent() {
    QWidget* content = nib_.contentView;
    if (!content || !splitView_) return;
    const int width = content->width();
    const int height = content->height();
    const int top = hasTop_ ? kButtonBarHeight : 0;
    nib_.topButtons->setGeometry(0, 0, width, kButtonBarHeight);
    nib_.topButtons->setVisible(hasTop_);
    const QRect tabs(0, top, width, std::max(0, height - top - kFieldStripHeight));
    nib_.backView->setGeometry(tabs);
    const int strip = height - kFieldStripHeight + 2;
    nib_.address->move(nib_.address->x(), strip);
    nib_.modeName->move(nib_.modeName->x(), strip);
    splitView_->setFrame(splitFrameIn(tabs));
    splitView_->raise();
}

void WorkbookWindow::retile(QAction* sender) {
    hasTop_ = !hasTop_;
    mgr_->setHasTop(hasTop_);
    if (sender) sender->setText(hasTop_ ? QStringLiteral("Hide Button Bar") : QStringLiteral("Show Button Bar"));
    layoutContent();
    nib_.contentView->update();
}

QSize WorkbookWindow::smallestSize() const {
    int frozenWidth = 0;
    int frozenHeight = 0;
    if (scroll_) scroll_->getHVBase(&frozenWidth, &frozenHeight);
    return QSize(frozenWidth + kSmallestWidth, frozenHeight + kSmallestHeight);
}

QSize WorkbookWindow::windowWillResize(const QSize& proposed) const {
    const QSize smallest = smallestSize();
    return QSize(std::max(proposed.width(), smallest.width()), std::max(proposed.height(), smallest.height()));
}

void WorkbookWindow::updateSmallestSize() {
    const QSize smallest = smallestSize();
    if (minimumSize() != smallest) setMinimumSize(smallest);
}

void WorkbookWindow::splitViewConstrain(double*, double* maximum, int) const {
    if (maximum && splitView_) *maximum = splitView_->height() + kDividerLimit;
}

void WorkbookWindow::splitViewDidResize(RySplitView*) { setProperMode(splitView_->needsEditor() ? 1 : 0); }

WorkbookWindow* WorkbookWindow::addEditField(QWidget* field) {
    if (!splitView_ || !field) return this;
    splitView_->addSubview(field);
    splitView_->tile();
    return this;
}

WorkbookWindow* WorkbookWindow::setProperMode(int mode) {
    if (mode == theMode_) return this;
    theMode_ = mode;
    mgr_->setProperMode(mode);
    if (view_) view_->setViewMode(mode);
    return this;
}

WorkbookWindow* WorkbookWindow::changeView(int tag) { return setProperMode((tag & 0xFFFFFF) >> 16); }

void WorkbookWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    layoutContent();
}

bool WorkbookWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && watched == view_) updateAddressField();
    if (event->type() == QEvent::Resize) {
        if (watched == nib_.contentView) layoutContent();
        else if (scroll_ && watched == scroll_->viewport()) updateSmallestSize();
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace vorn
