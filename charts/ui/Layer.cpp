/*
 * Lists a sheet's graphs by name, previews the picked one stretched over a small view, and moves
 * it between three layers. The list's current row is the only record of what is picked: the
 * preview and the layer buttons look the graph up again by that name, so no graph pointer is held
 * between events. One shared instance is made on first demand and appears as a page of the common
 * inspector window, and refreshes do nothing while that page is not showing.
 */
#include "charts/ui/Layer.h"

#include "charts/render/GraphDraw.h"
#include "engine/Cells.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "panels/InspectorController.h"
#include "view/drawing/DPSChat.h"
#include "view/drawing/DrawingGlobals.h"
#include "view/drawing/ScreenPainting.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

namespace {

std::unique_ptr<Layer>& sharedLayer() {
    static std::unique_ptr<Layer> layer;
    return layer;
}

constexpr const char* kLayerTitles[] = {"Front", "Above Shading", "Back"};

}  // namespace

LayerView::LayerView(Layer& controler, QWidget* parent) : QWidget(parent), controler_(controler) {
    setMinimumSize(160, 120);
}

// Each axis is scaled on its own to fill the view: a 400 by 300 view over a 200 by 100 frame gives
// 2 and 3. A pair of zeros means there is nothing to draw, and it also keeps an empty frame from
// dividing by zero.
std::pair<double, double> LayerView::previewScale() const {
    const Graph* g = controler_.selectedGraphObject();
    if (!g || g->frame.width <= 0 || g->frame.height <= 0) return {0.0, 0.0};
    return {width() / g->frame.width, height() / g->frame.height};
}

void LayerView::paintEvent(QPaintEvent* event) {
    if (!dpsc) return;
    paintDirtyRectThroughDps(*this, *event, [this](const VRect& r) {
        // The white fill comes before the test for a graph, so losing the selection wipes the old
        // preview.
        dpsc->setcolor(kWhiteColorWord);
        dpsc->rectfill(float(r.x), float(r.y), float(r.width), float(r.height));
        Graph* g = controler_.selectedGraphObject();
        const auto [sx, sy] = previewScale();
        if (!g || sx <= 0 || sy <= 0) {
            dpsc->flush();
            return;
        }
        dpsc->gsave();
        // The graph draws in its own coordinates, y up.
        dpsc->translate(0.0f, float(height()));
        // With a view 300 high and sy 3, y 0 lands on the bottom edge at 300 and y 100 on the top
        // edge at 0.
        dpsc->scale(float(sx), float(-sy));
        // As the sheet draws it, without its cached picture, which is made
        // for the sheet's scale.
        drawRaw(*g);
        dpsc->grestore();
        dpsc->flush();
    });
}

Layer& Layer::shared() {
    std::unique_ptr<Layer>& layer = sharedLayer();
    if (!layer) layer.reset(new Layer);
    return *layer;
}

// Null until shared has been called. The static refreshes go through here so that a change in a
// sheet does not create the inspector.
Layer* Layer::existing() { return sharedLayer().get(); }

// Qt needs widgets deleted before the QApplication, which the static pointer's own destruction at
// exit cannot promise.
void Layer::destroyShared() { sharedLayer().reset(); }

void Layer::updateShared() {
    if (Layer* layer = existing()) layer->update();
}

void Layer::redrawImageShared() {
    if (Layer* layer = existing()) layer->redrawImage();
}

Layer::Layer() {
    window = new QWidget;
    window->setObjectName(QStringLiteral("Layer"));
    auto* column = new QVBoxLayout(window);
    auto* top = new QHBoxLayout;
    scroller = new QListWidget(window);
    view = new LayerView(*this, window);
    top->addWidget(scroller, 1);
    top->addWidget(view, 1);
    column->addLayout(top);
    auto* row = new QHBoxLayout;
    layers = new QButtonGroup(window);
    for (int tag = 0; tag < 3; ++tag) {
        auto* button = new QPushButton(QString::fromUtf8(kLayerTitles[tag]), window);
        button->setCheckable(true);
        // The button id is the layer number itself, 0 for Front to 2 for Back, which select and
        // changeLayer rely on.
        layers->addButton(button, tag);
        row->addWidget(button);
    }
    layers->setExclusive(true);
    column->addLayout(row);
    layerName = new QLabel(window);
    column->addWidget(layerName);
    QObject::connect(scroller, &QListWidget::itemClicked, window, [this] { select(); });
    QObject::connect(layers, &QButtonGroup::idClicked, window, [this](int tag) { changeLayer(tag); });
}

Layer::~Layer() {
    // The page is taken out of the controller before the window is deleted, so the controller is
    // not left showing a dead widget.
    if (InspectorController* controller = InspectorController::existing();
        controller && controller->contentView() == window)
        controller->showPage(nullptr, nullptr, "Inspector");
    delete window;
}

bool Layer::windowOpen() const {
    InspectorController* controller = InspectorController::existing();
    return controller && controller->contentView() == window && controller->owner() == this &&
           InspectorController::inspectorWindow()->isVisible();
}

void Layer::showPanel() {
    InspectorController::shared().showPage(window, this, "Layer Inspector");
    // The page must be showing first, since update returns at once when it is not.
    update();
}

void Layer::hidePanel() { InspectorController::close(); }

void Layer::update() {
    if (!windowOpen()) return;
    // Clearing the list loses the current row, so the name is saved first. Matching by name finds
    // the graph again even if its row has moved, and a graph that is gone leaves nothing picked.
    const std::string picked = selectedGraph();
    scroller->clear();
    if (Sheet* sheet = this->sheet()) {
        for (int i = 0; i < sheet->cells.graphCount(); ++i) {
            scroller->addItem(QString::fromStdString(sheet->cells.nameOfGraph(i)));
            if (!picked.empty() && sheet->cells.nameOfGraph(i) == picked) scroller->setCurrentRow(i);
        }
    }
    window->update();
    view->update();
}

void Layer::redrawImage() {
    if (windowOpen()) view->update();
}

std::string Layer::selectedGraph() const {
    const QListWidgetItem* item = scroller->currentItem();
    // An item can be current without being selected, so both are tested. An empty string means no
    // graph is picked.
    return item && item->isSelected() ? item->text().toStdString() : std::string();
}

Graph* Layer::selectedGraphObject() const {
    Sheet* sheet = this->sheet();
    const std::string name = selectedGraph();
    if (!sheet || name.empty()) return nullptr;
    return sheet->cells.getGraphWithName(name);
}

void Layer::select() {
    if (Graph* g = selectedGraphObject())
        if (QAbstractButton* button = layers->button(g->layer)) button->setChecked(true);
    layerName->setText(QString::fromStdString(selectedGraph()));
    view->update();
}

void Layer::changeLayer(int layer) {
    Sheet* sheet = this->sheet();
    const std::string name = selectedGraph();
    if (sheet && !name.empty())
        if (Graph* g = sheet->cells.getGraphWithName(name)) {
            sheet->setGraphToLayer(name, layer, 1);
            // The number is read after the move, so the redraw uses the one the graph has by then.
            sheet->redrawGraph(g->graphNumber);
        }
    if (QAbstractButton* button = layers->button(layer)) layerName->setText(button->text());
}

}  // namespace vorn
