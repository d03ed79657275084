#pragma once
// The Layer Inspector: a page of the shared inspector window that lists the
// graphs of the active sheet by name, previews the one picked scaled to its
// view, and moves it to another drawing layer (0 over the cells, 1 above
// the shading, 2 under everything). It follows the active sheet and
// workbook, keeping the workbook and the sheet's key (BasicTool), so a
// closed workbook or a removed sheet leaves it with an empty list.
// "Layer.nib" is built in code by the constructor.

#include "panels/BasicTool.h"

#include <QWidget>

#include <memory>
#include <string>

class QButtonGroup;
class QLabel;
class QListWidget;

namespace vorn {

class Graph;
class Layer;

// The preview: the picked graph scaled, each direction on its own, to the
// view's size.
class LayerView : public QWidget {
public:
    explicit LayerView(Layer& controler, QWidget* parent = nullptr);
    // The factors the graph is drawn with; (0, 0) when nothing is picked.
    std::pair<double, double> previewScale() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Layer& controler_;
};

class Layer : public BasicTool {
public:
    static Layer& shared();
    static Layer* existing();
    static void destroyShared();
    // The class operations that do nothing before the panel exists.
    static void updateShared();
    static void redrawImageShared();

    ~Layer() override;

    void showPanel();
    void hidePanel();
    void setSheetAndMgr(Sheet* sheet, WorkbookMgr* mgr) { setSheet(sheet, mgr); }
    void update();
    void redrawImage();
    bool windowOpen() const;

    // The name picked in the list; empty for none.
    std::string selectedGraph() const;
    // The graph of that name on the sheet, or null.
    Graph* selectedGraphObject() const;

    // Actions.
    void select();
    void changeLayer(int layer);

    QWidget* window = nullptr;
    QListWidget* scroller = nullptr;
    LayerView* view = nullptr;
    QButtonGroup* layers = nullptr;
    QLabel* layerName = nullptr;

protected:
    void sheetChanged() override { update(); }

private:
    Layer();
};

}  // namespace vorn
