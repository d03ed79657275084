// The shape inspector beside the Chart Inspector, and the Layer Inspector,
// over a document window: selecting shapes swaps the controls, outline and
// fill colours give a shape its outline and fill, the Layer Inspector lists
// the sheet's graphs and moves them between layers, and a closed workbook
// leaves it empty.
#include "ChartInspectorTestSupport.h"

#include "charts/ui/GraphInspector.h"
#include "charts/ui/Layer.h"
#include "engine/Cells.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "engine/TbColor.h"
#include "panels/FrontWorkbookCommand.h"
#include "panels/InspectorController.h"
#include "panels/InspectorMatrix.h"
#include "panels/TbColorWell.h"
#include "view/SheetView.h"
#include "workbook/WorkbookMgr.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QButtonGroup>
#include <QLabel>
#include <QListWidget>
#include <QImage>
#include <QMimeData>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace vorn {

namespace {

// A colour dropped on the well, as the user drags one there.
void dropColour(TbColorWell* well, const QColor& colour) {
    // The colour travels as the mime data a real drag would carry. The ASSERT leaves only this
    // helper, so the calling test goes on after a refused drop.
    TbColorWell source;
    source.setColor(colour);
    const std::unique_ptr<QMimeData> data = source.dragData();
    ASSERT_TRUE(well->acceptDrop(*data));
}

// Binds the shared inspector once the base fixture has installed the chart layers. The base
// destructor destroys that inspector, so the reference must not be used during tear-down.
class ShapeInspectorTest : public ChartInspectorTest {
protected:
    GraphInspector& inspector = GraphInspector::shared();

    // Looks up the controls of the shape view showing now. Call it again after a selection,
    // because another kind of shape has its own set and some pointers in a set are null.
    GraphInspector::ShapeControls& controls() {
        return inspector.shapeControls[static_cast<std::size_t>(inspector.currentShapeView())];
    }
};

}  // namespace

// A shape counts as "no chart" although graphNumber still reports its number. Views are indexed by
// kind counted from the rectangle, so the rectangle's view is 0.
TEST_F(ShapeInspectorTest, SelectingAShapeBringsUpItsControlsAndAChartClosesThem) {
    WorkbookWindow* window = windowWithData();
    Sheet& sheet = *window->theSheet();
    Graph* chart = addChart(sheet, kGraphColumn, "Chart");
    const int chartNumber = chart->graphNumber;
    const struct {
        int kind;
        bool arrows;
    } cases[] = {{kGraphRectangle, false}, {kGraphOval, false}, {kGraphLine, true}, {kGraphText, false}};
    inspector.openPanel();
    for (const auto& c : cases) {
        Graph* shape = addShape(sheet, c.kind, "Shape " + std::to_string(c.kind));
        window->sheetView()->selectGraphNumber(shape->graphNumber);
        EXPECT_TRUE(inspector.shapeInspWindow->isVisible()) << c.kind;
        EXPECT_TRUE(inspector.showsNoChart()) << c.kind;
        EXPECT_EQ(inspector.graphNumber(), shape->graphNumber) << c.kind;
        EXPECT_EQ(inspector.currentShapeView(), c.kind - kGraphRectangle);
        EXPECT_EQ(inspector.shapeInspView->currentWidget(), inspector.shapeViews[std::size_t(c.kind - kGraphRectangle)]);
        // Arrowheads and fill exclude each other: the line has arrow controls and no fill well,
        // while the rectangle, oval and text have a fill well and no arrow controls.
        EXPECT_EQ(controls().arrowStart != nullptr, c.arrows) << c.kind;
        EXPECT_EQ(controls().fill == nullptr, c.arrows) << c.kind;
    }
    // The chart is selected by the number saved before the shapes were added, and this alone must
    // close the shape window.
    window->sheetView()->selectGraphNumber(chartNumber);
    EXPECT_FALSE(inspector.shapeInspWindow->isVisible());
    EXPECT_FALSE(inspector.showsNoChart());
}

TEST_F(ShapeInspectorTest, AnOutlineColourGivesAnOutlineAndAFillColourFills) {
    WorkbookWindow* window = windowWithData();
    Sheet& sheet = *window->theSheet();
    inspector.openPanel();
    const struct {
        float width;
        float expected;
    } outlines[] = {{0.0f, 1.0f}, {3.0f, 3.0f}};
    for (const auto& c : outlines) {
        Graph* box = addShape(sheet, kGraphRectangle, "Box " + std::to_string(c.width));
        box->setBorderSize(c.width);
        const int number = box->graphNumber;
        window->sheetView()->selectGraphNumber(number);
        dropColour(controls().outline, Qt::red);
        // The graph is looked up again by number, so the checks read what the sheet now holds.
        Graph& stored = *sheet.cells.findGraph(number);
        EXPECT_EQ(stored.borderWidth, c.expected) << c.width;
        EXPECT_EQ(stored.borderColor, controls().outline->getTbColor());
        EXPECT_EQ(controls().outlineWidth->text().toDouble(), c.expected);
    }
    Graph* oval = addShape(sheet, kGraphOval, "Oval");
    // On a shape this flag reads opposite to its name: 0 means unfilled, and the drop must turn it
    // to 1 while the transparent box goes off. The chart in the layer test below is given 0 in
    // order to paint its background.
    oval->hasClearBkg = 0;
    const int number = oval->graphNumber;
    window->sheetView()->selectGraphNumber(number);
    dropColour(controls().fill, Qt::blue);
    EXPECT_EQ(sheet.cells.findGraph(number)->hasClearBkg, 1);
    EXPECT_FALSE(controls().transparent->isChecked());
    // A typed width keeps its whole points; text keeps the old width.
    typeInto(controls().outlineWidth, "2.9");
    EXPECT_EQ(sheet.cells.findGraph(number)->borderWidth, 2.0f);
    // Some number parsers accept "NaN" as a value, so this entry tests more than ordinary letters
    // would. The stored width stays 2 and the field is put back to "2".
    typeInto(controls().outlineWidth, "NaN");
    EXPECT_EQ(sheet.cells.findGraph(number)->borderWidth, 2.0f);
    EXPECT_EQ(controls().outlineWidth->text(), "2");
}

// A line keeps its arrowheads in two fields named for chart labels: topRowLabels for the start and
// leftColumnLabels for the end. Clicking the end first shows that the start stays at 0.
TEST_F(ShapeInspectorTest, ALinesArrowheadsSwitchIndependently) {
    WorkbookWindow* window = windowWithData();
    Sheet& sheet = *window->theSheet();
    inspector.openPanel();
    const int number = addShape(sheet, kGraphLine, "Line")->graphNumber;
    window->sheetView()->selectGraphNumber(number);
    controls().arrowEnd->click();
    EXPECT_EQ(sheet.cells.findGraph(number)->topRowLabels, 0);
    EXPECT_EQ(sheet.cells.findGraph(number)->leftColumnLabels, 1);
    controls().arrowStart->click();
    EXPECT_EQ(sheet.cells.findGraph(number)->topRowLabels, 1);
}

TEST_F(ChartInspectorTest, TheLayerInspectorListsTheGraphsAndMovesThemBetweenLayers) {
    WorkbookWindow* window = windowWithData();
    Sheet& sheet = *window->theSheet();
    addChart(sheet, kGraphColumn, "Front Chart");
    Graph* back = addChart(sheet, kGraphColumn, "Back Chart", {260, 120, 320, 120});
    // The layer is set before the inspector opens, so the list and the buttons must pick it up
    // from the graph itself.
    back->layer = 2;
    const int backNumber = back->graphNumber;
    ASSERT_TRUE(window->performSelector("layerInspector:", nullptr));
    Layer& layer = Layer::shared();
    EXPECT_EQ(InspectorController::shared().contentView(), layer.window);
    // Stops the test here when the count is wrong, since item() returns null for a missing row and
    // the next lines dereference it.
    ASSERT_EQ(layer.scroller->count(), 2);
    EXPECT_EQ(layer.scroller->item(0)->text(), "Front Chart");
    EXPECT_EQ(layer.scroller->item(1)->text(), "Back Chart");

    // No graph picked: the layer buttons change nothing.
    layer.layers->button(1)->click();
    EXPECT_EQ(sheet.cells.findGraph(backNumber)->layer, 2);

    QListWidgetItem* item = layer.scroller->item(1);
    layer.scroller->setCurrentItem(item);
    // setCurrentItem does not emit itemClicked, which comes from the mouse, so the click is
    // signalled by hand.
    emit layer.scroller->itemClicked(item);
    // Button ids match layer numbers, so a graph on layer 2 checks button 2.
    EXPECT_TRUE(layer.layers->button(2)->isChecked());
    EXPECT_EQ(layer.layerName->text(), "Back Chart");
    // A chart twice as wide as the preview is drawn at half its width; the
    // height is scaled on its own.
    layer.view->resize(160, 120);
    // The frame is 320 by 120 and the preview 160 by 120, giving 160/320 = 0.5 across and 120/120
    // = 1 down.
    const auto [sx, sy] = layer.view->previewScale();
    EXPECT_DOUBLE_EQ(sx, 0.5);
    EXPECT_DOUBLE_EQ(sy, 1.0);

    // Cell backgrounds cover a chart under everything; above the shading
    // the chart covers them.
    const ColorWord red = TbColorConvertFrom(RGBAColor{1.0f, 0.0f, 0.0f, 1.0f, true});
    // The shaded block has to reach beyond the back chart's frame, or the sampled point would not
    // lie over red cells. The colour and the flag that turns it on are set separately.
    sheet.setRangeToBkgColor(makeAddress(0, 0), makeAddress(40, 20), red, 0);
    sheet.setRangeToHasBkgColor(makeAddress(0, 0), makeAddress(40, 20), 1, 0);
    Graph& backChart = *sheet.cells.findGraph(backNumber);
    backChart.hasClearBkg = 0;
    backChart.bkgColor = kWhiteColorWord;
    // The background fields were written directly, so the chart is uncached before it is drawn
    // again.
    backChart.uncache();
    // Samples a point inside the back chart near its top: with the frame given above, x = 260 +
    // 160 - 5 = 415 and y = 120 + 10 = 130. The mask drops alpha, so the result compares with a
    // plain RGB value.
    const auto pixel = [&] {
        window->sheetView()->repaint();
        const QImage shot = window->sheetView()->grab().toImage();
        const VRect& frame = sheet.cells.findGraph(backNumber)->frame;
        return shot.pixel(int(frame.x + frame.width / 2 - 5), int(frame.y + 10)) & 0xffffff;
    };
    const QRgb underCells = pixel();
    EXPECT_EQ(underCells, 0xff0000u);

    // Cleared so that a nonzero value afterwards can only come from the layer move.
    sheet.changed = 0;
    layer.layers->button(1)->click();
    EXPECT_EQ(sheet.cells.findGraph(backNumber)->layer, 1);
    EXPECT_NE(sheet.changed, 0);
    // Only a change from the red is required, so the check does not depend on what the chart
    // paints at that point.
    EXPECT_NE(pixel(), underCells);

    // Renaming in the Chart Inspector reloads the open list.
    sheet.cells.findGraph(backNumber)->setName("Renamed");
    // The name was set on the graph directly, so the test asks for the reload itself.
    Layer::updateShared();
    EXPECT_EQ(layer.scroller->item(1)->text(), "Renamed");

    // A sheet added and shown: its graphs are listed (none).
    ASSERT_TRUE(window->performSelector("addSheet:", nullptr));
    EXPECT_EQ(layer.scroller->count(), 0);
}

TEST_F(ChartInspectorTest, TheLayerPreviewDrawsShapesAndPicturesAsTheSheetDoes) {
    WorkbookWindow* window = windowWithData();
    Sheet& sheet = *window->theSheet();
    const ColorWord blue = TbColorConvertFrom(RGBAColor{0.0f, 0.0f, 1.0f, 1.0f, true});
    Graph* oval = addShape(sheet, kGraphOval, "Oval");
    oval->hasClearBkg = 1;
    oval->colors[0] = blue;
    // A picture red on its left half, green on its right.
    QImage halves(8, 4, QImage::Format_RGB32);
    halves.fill(Qt::green);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) halves.setPixel(x, y, qRgb(255, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(halves.save(&buffer, "PNG"));
    Graph* picture = sheet.cells.pasteImageAt(ByteBuffer(png.begin(), png.end()), VRect{40, 40, 80, 40},
                                               kGraphImageBitmap);
    ASSERT_NE(picture, nullptr);
    picture->setName("Picture");

    ASSERT_TRUE(window->performSelector("layerInspector:", nullptr));
    Layer& layer = Layer::shared();
    layer.view->resize(160, 120);
    // Picks a graph by its exact name and returns the preview as an image. ASSERT cannot be used
    // in a lambda that returns a value, so a missing name gives a null image, which the callers
    // test for.
    const auto preview = [&](const char* name) {
        const QList<QListWidgetItem*> found = layer.scroller->findItems(QString::fromUtf8(name), Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1);
        if (found.isEmpty()) return QImage();
        layer.scroller->setCurrentItem(found.front());
        emit layer.scroller->itemClicked(found.front());
        layer.view->repaint();
        return layer.view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage ovalShown = preview("Oval");
    ASSERT_FALSE(ovalShown.isNull());
    // In the 160 by 120 preview, (80, 60) is the centre of the oval, while (3, 3) lies in the
    // corner that an ellipse leaves empty.
    EXPECT_EQ(ovalShown.pixel(80, 60) & 0xffffff, 0x0000ffu) << "the oval is filled";
    EXPECT_EQ(ovalShown.pixel(3, 3) & 0xffffff, 0xffffffu) << "outside the oval";
    const QImage pictureShown = preview("Picture");
    ASSERT_FALSE(pictureShown.isNull());
    // The two halves meet at about x = 80. Sampling at 30 and 130 stays clear of that join, where
    // scaling may blend the colours.
    EXPECT_EQ(pictureShown.pixel(30, 60) & 0xffffff, 0xff0000u);
    EXPECT_EQ(pictureShown.pixel(130, 60) & 0xffffff, 0x00ff00u);
}

TEST_F(ChartInspectorTest, TheInspectorRowsChartAndLayerButtonsShowTheirPanels) {
    WorkbookWindow* window = windowWithData();
    Graph* chart = addChart(*window->theSheet(), kGraphColumn, "Chart");
    window->sheetView()->selectGraphNumber(chart->graphNumber);
    // Sends the button row's commands to this window. The lambda holds a plain window pointer, and
    // the fixture's destructor resets the route.
    setFrontWorkbookCommandRoute(
        [window](const std::string& name, QObject* sender) { return window->performSelector(name, sender); });
    InspectorMatrix* row = InspectorController::inspectorMatrix();
    row->buttonWithTag(0x0100006Au)->click();
    EXPECT_EQ(InspectorController::shared().contentView(), Layer::shared().window);
    EXPECT_TRUE(row->buttonWithTag(0x0100006Au)->isChecked());
    EXPECT_EQ(Layer::shared().scroller->count(), 1);
    row->buttonWithTag(0x01000067u)->click();
    GraphInspector& inspector = GraphInspector::shared();
    EXPECT_EQ(InspectorController::shared().contentView(), inspector.panel);
    EXPECT_TRUE(row->buttonWithTag(0x01000067u)->isChecked());
    // The chart was selected before its panel was shown, so the inspector must take up the
    // existing selection.
    EXPECT_EQ(inspector.graphNumber(), chart->graphNumber);
    EXPECT_FALSE(inspector.showsNoChart());
}

TEST_F(ChartInspectorTest, ClosingTheWorkbookLeavesBothPanelsEmpty) {
    WorkbookWindow* window = windowWithData();
    Sheet& sheet = *window->theSheet();
    Graph* chart = addChart(sheet, kGraphColumn, "Chart");
    GraphInspector& inspector = GraphInspector::shared();
    inspector.openPanel();
    window->sheetView()->selectGraphNumber(chart->graphNumber);
    ASSERT_TRUE(window->performSelector("layerInspector:", nullptr));
    Layer& layer = Layer::shared();
    ASSERT_EQ(layer.scroller->count(), 1);
    // From here on only the shared panels are used, because window, sheet and chart belong to the
    // closed workbook.
    windows.clear();
    EXPECT_EQ(layer.sheet(), nullptr);
    EXPECT_EQ(layer.scroller->count(), 0);
    EXPECT_EQ(inspector.theSheet(), nullptr);
    // -1 is the number reported when no graph is selected.
    EXPECT_EQ(inspector.graphNumber(), -1);
    // Their actions find no sheet and do nothing.
    layer.layers->button(2)->click();
    inspector.setStuff(inspector.decimalPlaces);
    EXPECT_EQ(inspector.graphNumber(), -1);
}

}  // namespace vorn
