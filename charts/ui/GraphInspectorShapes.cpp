// The shape inspector: the outline, fill and arrowheads of a rectangle,
// oval, line or text box.
#include "charts/ui/GraphInspector.h"

#include "charts/ChartInspectorRules.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "panels/TbColorWell.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QStackedWidget>

#include <cmath>

namespace vorn {

// The shape types are consecutive, so the distance from kGraphRectangle serves as index into both
// shapeViews and shapeControls: the rectangle is 0 and the next type 1. Types outside the range
// leave the view alone.
void GraphInspector::setCorrectView(int type) {
    if (type < kGraphRectangle || type > kGraphText) return;
    const int kind = type - kGraphRectangle;
    if (kind == currentShapeView_) return;
    currentShapeView_ = kind;
    shapeInspView->setCurrentWidget(shapeViews[static_cast<std::size_t>(kind)]);
}

void GraphInspector::showShape(Graph& g) {
    deselect();
    // The view comes first because fillShape takes its controls from currentShapeView_.
    setCorrectView(g.type);
    fillShape(g);
    shapeInspWindow->show();
    shapeInspWindow->raise();
}

void GraphInspector::fillShape(Graph& g) {
    if (currentShapeView_ < 0) return;
    ShapeControls& c = shapeControls[static_cast<std::size_t>(currentShapeView_)];
    c.outline->setTbColor(g.borderColor);
    c.outlineWidth->setText(QString::number(static_cast<double>(g.borderWidth)));
    c.outlineWidth->setModified(false);
    // Shapes keep their arrowheads in the flags that charts use for row and column titles.
    // Controls that a kind of shape lacks are null and skipped.
    if (c.arrowStart) c.arrowStart->setChecked(g.topRowLabels != 0);
    if (c.arrowEnd) c.arrowEnd->setChecked(g.leftColumnLabels != 0);
    if (c.fill) c.fill->setTbColor(g.baseColor());
    // The flag runs opposite to the box: 0 checks transparent, and changeShapeStuff stores 0 for a
    // checked box.
    if (c.transparent) c.transparent->setChecked(g.hasClearBkg == 0);
}

void GraphInspector::changeShapeStuff(QObject* s) {
    Sheet* sheet = theSheet();
    Graph* g = graph();
    if (!sheet || !g || !g->isShape() || currentShapeView_ < 0) {
        setSheetAndNumber(nullptr, -1);
        return;
    }
    ShapeControls& c = shapeControls[static_cast<std::size_t>(currentShapeView_)];
    g->borderColor = c.outline->getTbColor();
    // An outline colour chosen for a shape without an outline gives it one.
    if (s == c.outline && g->borderWidth == 0) c.outlineWidth->setText(QStringLiteral("1"));
    // Unreadable text keeps the old width, and fractions are cut off, so 2.9 becomes 2.
    if (const std::optional<double> width = readNumberField(c.outlineWidth->text().toStdString()))
        g->setBorderSize(std::trunc(*width));
    if (c.arrowStart) g->topRowLabels = c.arrowStart->isChecked() ? 1 : 0;
    if (c.arrowEnd) g->leftColumnLabels = c.arrowEnd->isChecked() ? 1 : 0;
    if (c.fill) {
        g->colors[0] = c.fill->getTbColor();
        // A fill colour chosen for an unfilled shape fills it.
        if (s == c.fill && g->hasClearBkg == 0 && c.transparent) c.transparent->setChecked(false);
    }
    if (c.transparent) g->hasClearBkg = c.transparent->isChecked() ? 0 : 1;
    const int number = graphNumber_;
    sheet->redrawGraph(number);
    sheet->setChanged(1);
    setSheetAndNumber(sheet, number);
}

}  // namespace vorn
