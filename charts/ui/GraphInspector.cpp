/*
 * Runs the Chart Inspector: one shared object whose panel is shown in the window that
 * InspectorController lends to several owners. The object shown is held as a workbook, a sheet key
 * and a graph number and looked up again at each use, so a closed book or a deleted graph turns
 * into no graph. setSheetAndNumber is the centre: it stores the target first and, if the panel is
 * active, shows the chart sections, the shape window or the no-chart page. Notifications drop the
 * target when its workbook closes and bring ranges picked on the sheet into a field.
 */
#include "charts/ui/GraphInspector.h"

#include "charts/ui/Layer.h"
#include "engine/Cells.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "panels/FrontWorkbookCommand.h"
#include "panels/InspectorController.h"
#include "panels/InspectorMatrix.h"
#include "panels/WorkbookViews.h"
#include "view/SheetView.h"
#include "platform/foundation/NotificationCenter.h"
#include "workbook/WorkbookMgr.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

namespace vorn {

namespace {

constexpr std::uint32_t kChartInspectorTag = 0x01000067u;

// The holder is made at the first call and may be empty; shared() fills it, while existing() just
// looks.
std::unique_ptr<GraphInspector>& sharedInspector() {
    static std::unique_ptr<GraphInspector> inspector;
    return inspector;
}

// Tells the inspector when the user closes the shared window.
class CloseWatcher : public QObject {
public:
    // The window becomes the parent, so Qt deletes the watcher along with it.
    CloseWatcher(QWidget* window, std::function<void()> closed) : QObject(window), closed_(std::move(closed)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close && closed_) closed_();
        // False lets the close go on to the window as usual.
        return false;
    }

private:
    std::function<void()> closed_;
};

// Opening the panel or setting the target creates the inspector when there is none. News of a
// removed graph, or a request to close the selection window, reaches one that exists and does not
// create it.
class SharedInspectorHook : public GraphInspectorHook {
public:
    void openPanel() override { GraphInspector::shared().openPanel(); }
    void setSheetAndNumber(Sheet* sheet, int number) override {
        GraphInspector::shared().setSheetAndNumber(sheet, number);
    }
    void graphRemoved(Sheet* sheet, int number) override {
        if (GraphInspector* inspector = GraphInspector::existing()) inspector->graphRemoved(sheet, number);
    }
    void closeSelectionWindow() override {
        if (GraphInspector* inspector = GraphInspector::existing()) inspector->closeSelectionWindow();
    }
};

}  // namespace

void installChartsUi() {
    // Static, because the pointer handed over must stay valid after this returns.
    static SharedInspectorHook hook;
    setGraphInspectorHook(&hook);
}

void uninstallChartsUi() { setGraphInspectorHook(nullptr); }

bool sendChartCommand(QObject* typeButton) { return sendToFrontWorkbook("createBarGraph:", typeButton); }

GraphInspector& GraphInspector::shared() {
    std::unique_ptr<GraphInspector>& inspector = sharedInspector();
    if (!inspector) inspector.reset(new GraphInspector);
    return *inspector;
}

GraphInspector* GraphInspector::existing() { return sharedInspector().get(); }

void GraphInspector::destroyShared() { sharedInspector().reset(); }

// The widgets are built before the observers are added, since the callbacks use the page stack and
// the shape window.
GraphInspector::GraphInspector() {
    buildPanel();
    buildSelectionWindow();
    buildShapeInspector();
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    centre.addObserver(this, "VornWorkbookWillClose", nullptr,
                       [this](const Notification& note) { workbookWillClose(note.sender); });
    centre.addObserver(this, "VornSelectionDidChange", nullptr,
                       [this](const Notification& note) { newSelection(note); });
}

GraphInspector::~GraphInspector() {
    // Goes first, so that no notification arrives while the widgets are being deleted.
    NotificationCenter::defaultCenter().removeObserver(this);
    delete closeWatcher_.data();
    // The shared window must let go of the panel before the panel is deleted. existing() avoids
    // creating a controller for that.
    if (InspectorController* controller = InspectorController::existing();
        controller && controller->contentView() == panel)
        controller->showPage(nullptr, nullptr, "Inspector");
    delete panel;
    delete graphSelectionWindow;
    delete shapeInspWindow;
}

Sheet* GraphInspector::theSheet() const {
    // isOpen comes before the first use of book_, which is a plain pointer kept from an earlier
    // call.
    if (!book_ || !WorkbookMgr::isOpen(book_)) return nullptr;
    return book_->getSheetForKey(sheetKey_);
}

Graph* GraphInspector::graph() const {
    Sheet* sheet = theSheet();
    if (!sheet || graphNumber_ < 0) return nullptr;
    return sheet->cells.findGraph(graphNumber_);
}

// Both the content and the owner must match, as the window is shared with other pages.
bool GraphInspector::isActive() const {
    InspectorController* controller = InspectorController::existing();
    return controller && controller->contentView() == panel && controller->owner() == this;
}

bool GraphInspector::showsNoChart() const { return viewPlace->currentWidget() == noChartView; }

int GraphInspector::section() const { return inspectorSelectButton->currentIndex(); }

void GraphInspector::takeSharedWindow() {
    InspectorController& controller = InspectorController::shared();
    controller.showPage(panel, this, "Chart Inspector");
    // A new watcher is made when the window is another one than before, which keeps a single
    // watcher over repeated openings.
    if (QWidget* window = InspectorController::inspectorWindow(); window != watchedWindow_) {
        watchedWindow_ = window;
        delete closeWatcher_.data();
        closeWatcher_ = new CloseWatcher(window, [this] { windowShouldClose(); });
    }
}

// Closing the shared window while it shows the panel forgets the object.
void GraphInspector::windowShouldClose() {
    // When another page is in the window, its closing does not concern this panel and the target
    // is kept.
    if (!isActive()) return;
    windowOpen_ = 0;
    book_ = nullptr;
    sheetKey_ = 0;
    graphNumber_ = -1;
}

// Starts at the first section even with no graph, unlike openPanel, which then shows the no-chart
// page.
void GraphInspector::createPanel() {
    takeSharedWindow();
    if (windowOpen_ == 0) {
        inspectorSelectButton->setCurrentIndex(0);
        viewPlace->setCurrentWidget(sections[0]);
    }
    windowOpen_ = 1;
    InspectorController::inspectorMatrix()->selectCellWithTag(kChartInspectorTag);
}

void GraphInspector::openPanel() {
    Graph* g = graph();
    takeSharedWindow();
    if (windowOpen_ == 0) {
        if (!g) {
            viewPlace->setCurrentWidget(noChartView);
        } else {
            showChartTypeLayout(g->type);
            viewPlace->setCurrentWidget(sections[0]);
        }
        inspectorSelectButton->setCurrentIndex(0);
        // With no graph, getGroup answers the no-chart page, so this agrees with the branch above.
        changeView(0);
    } else if (showsNoChart() && g) {
        viewPlace->setCurrentWidget(sections[0]);
    }
    windowOpen_ = 1;
    // A selection made while the panel was not shown is filled in now.
    if (g) setSheetAndNumber(theSheet(), g->graphNumber);
    InspectorController::inspectorMatrix()->selectCellWithTag(kChartInspectorTag);
}

void GraphInspector::closePanel() {
    windowOpen_ = 0;
    InspectorController::close();
}

void GraphInspector::setSheetAndNumber(Sheet* sheet, int number) {
    // Stored before the test for being active, so that openPanel can find the graph later. With no
    // sheet the number becomes -1 whatever was passed.
    book_ = sheet ? sheet->owningBook : nullptr;
    sheetKey_ = sheet ? sheet->sheetKey : 0;
    graphNumber_ = sheet ? number : -1;
    if (!isActive() || !sheet) {
        if (!sheet && isActive()) noMoreInspector();
        return;
    }
    // The sheet stays remembered here, with no graph chosen on it.
    if (number == -1) {
        noMoreInspector();
        return;
    }
    Graph* g = graph();
    if (!g) {
        // A number that the sheet does not hold clears the whole target, the sheet included.
        book_ = nullptr;
        sheetKey_ = 0;
        graphNumber_ = -1;
        noMoreInspector();
        return;
    }
    if (g->needsInspector()) {
        shapeInspWindow->hide();
        // Zero until the first chart is shown, which starts at the bar group and the first
        // section. Later charts keep the section the user was in, through update().
        if (currentNumber_ == 0) {
            showTypeGroup(ChartTypeGroup::Bar);
            inspectorSelectButton->setCurrentIndex(0);
            viewPlace->setCurrentWidget(sections[0]);
            currentNumber_ = 1;
        } else {
            update();
        }
        showChartTypeLayout(g->type);
        fillFromGraph(*g);
    } else if (g->isShape() && g->type != kGraphButton) {
        showShape(*g);
    } else {
        noMoreInspector();
    }
}

void GraphInspector::graphRemoved(Sheet* sheet, int number) {
    // The sheet is kept and the number cleared. Removal of a graph other than the one shown
    // changes nothing.
    if (sheet && sheet == theSheet() && number == graphNumber_) setSheetAndNumber(sheet, -1);
}

void GraphInspector::sheetChanged() {
    Sheet* active = sheet();
    // A call for the sheet already held leaves its chosen graph alone.
    if (active != theSheet()) setSheetAndNumber(active, -1);
}

void GraphInspector::workbookWillClose(const void* book) {
    // The sender is compared as an address and not followed, as the book is on its way out.
    if (book != book_) return;
    book_ = nullptr;
    sheetKey_ = 0;
    graphNumber_ = -1;
    noMoreInspector();
}

void GraphInspector::update() { changeView(inspectorSelectButton->currentIndex()); }

void GraphInspector::deselect() {
    const int saved = graphNumber_;
    // getGroup finds no graph for -1, so update() brings up the no-chart page; the number is then
    // put back and the target survives.
    graphNumber_ = -1;
    update();
    graphNumber_ = saved;
}

QWidget* GraphInspector::getGroup(int index) const {
    // Without a graph, or with an index outside the sections, the answer is the no-chart page and
    // not null.
    if (!graph() || index < 0 || index >= static_cast<int>(sections.size())) return noChartView;
    return sections[static_cast<std::size_t>(index)];
}

void GraphInspector::changeView(int index) { viewPlace->setCurrentWidget(getGroup(index)); }

void GraphInspector::noMoreInspector() {
    viewPlace->setCurrentWidget(noChartView);
    shapeInspWindow->hide();
}

void GraphInspector::showTypeGroup(ChartTypeGroup group) {
    chooserGroup_ = group;
    // The enum's value is the page index, so the order of ChartTypeGroup must match the order of
    // the pages.
    setTypeSelectBox->setCurrentIndex(static_cast<int>(group));
    typeSelectBarButton->setChecked(group == ChartTypeGroup::Bar);
    typeSelectLineButton->setChecked(group == ChartTypeGroup::Line);
    typeSelectAreaButton->setChecked(group == ChartTypeGroup::Area);
}

void GraphInspector::showChartTypeLayout(int type) {
    const std::optional<ChartTypeLayout> layout = chartTypeLayout(type);
    // A type without a layout leaves the previous group and settings page showing.
    if (!layout) return;
    showTypeGroup(layout->group);
    settingsBox_ = layout->settings;
    currentChartView->setCurrentIndex(static_cast<int>(layout->settings));
}

void GraphInspector::selectGraph() {
    // click() rather than setChecked(), so that whatever is connected to the button's click runs
    // too.
    barButton->click();
    graphSelectionWindow->show();
    graphSelectionWindow->raise();
}

void GraphInspector::showSelectionGroup(ChartTypeGroup group) {
    selectBox->setCurrentIndex(static_cast<int>(group));
    barButton->setChecked(group == ChartTypeGroup::Bar);
    lineButton->setChecked(group == ChartTypeGroup::Line);
    areaButton->setChecked(group == ChartTypeGroup::Area);
}

void GraphInspector::closeSelectionWindow() { graphSelectionWindow->hide(); }

// The sheet view of the shown workbook posts its next selection, which
// goes into the field.
void GraphInspector::lastEdit(QLineEdit* field) {
    lastField_ = field;
    // Remembered because the press on the sheet can clear graphNumber_ before the selection
    // arrives.
    pickGraph_ = graphNumber_;
    if (SheetView* view = sheetViewOf(book_)) {
        view->setPostSelection(true);
        pickingView_ = view;
    }
}

void GraphInspector::newSelection(const Notification& note) {
    SheetView* view = knownSheetView(note.sender);
    const std::string* range = note.info<std::string>("NewSelection");
    // Selections from other views, or with no field waiting, are ignored and leave the pending
    // pick in place.
    if (!view || !range || view != pickingView_ || !lastField_) return;
    const Sheet* picked = view->sheet();
    // A guarded copy: lastField_ is cleared below, and choosing the chart again may delete the
    // field, which would make this null.
    QPointer<QLineEdit> field = lastField_;
    // One pick for each confirmed field.
    view->setPostSelection(false);
    pickingView_ = nullptr;
    lastField_ = nullptr;
    if (!picked || !field->window()->isVisible()) return;
    // The press on the sheet took the chart's selection away; the chart
    // comes back so that the picked range can be confirmed for it.
    if (Sheet* sheet = theSheet(); graphNumber_ == -1 && pickGraph_ != -1 && sheet && view->sheet() == sheet &&
                                   sheet->cells.findGraph(pickGraph_) != nullptr)
        view->selectGraphNumber(pickGraph_);
    // Checked again after the chart has been chosen anew. The range is written if the field is
    // still visible and the graph is the one the pick began with.
    if (!field || !field->isVisible() || graphNumber_ != pickGraph_) return;
    const std::string name = picked->name ? *picked->name : std::string();
    // A sheet named Sales and the range A1:B3 give "Sales"!A1:B3, quotes included.
    field->setText(QString::fromStdString("\"" + name + "\"!" + *range));
}

void GraphInspector::tellLayerInspector() { Layer::updateShared(); }

}  // namespace vorn
