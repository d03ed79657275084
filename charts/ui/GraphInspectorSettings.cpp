// Writing the Chart Inspector's page into the chart and filling it again.
#include "charts/ui/CSlider.h"
#include "charts/ui/GraphInspector.h"

#include "charts/DrawChart.h"
#include "charts/GraphRangeText.h"
#include "engine/Cells.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "engine/SystemInfo.h"
#include "engine/pFont.h"
#include "panels/FontWell.h"
#include "panels/TbColorWell.h"
#include "platform/kit/AlertPanel.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <cmath>

namespace vorn {

namespace {

std::string textOf(const QLineEdit* field) { return field->text().toStdString(); }

// A typed number, or the value the field showed when what was typed is not
// a finite number: the refill then shows that value again.
double numberOf(const QLineEdit* field, double old) { return readNumberField(textOf(field)).value_or(old); }

// Values of magnitude 2.0e9 or more keep the old setting, because converting a double that does
// not fit an int is undefined. Otherwise the fraction is cut off toward zero, so 2.7 gives 2 and
// -2.7 gives -2.
int intOf(const QLineEdit* field, int old) {
    const double value = numberOf(field, old);
    return std::fabs(value) < 2.0e9 ? static_cast<int>(value) : old;
}

int on(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }
void setOn(QCheckBox* box, int value) { box->setChecked(value != 0); }

int tagOf(const QComboBox* box) { return box->currentData().toInt(); }
// A tag that no item carries leaves the box on its present item instead of blanking it, since
// findData returns -1 for it.
void selectTag(QComboBox* box, int tag) {
    const int index = box->findData(tag);
    if (index >= 0) box->setCurrentIndex(index);
}

void selectCell(QButtonGroup* group, int tag) {
    if (QAbstractButton* button = group->button(tag)) button->setChecked(true);
}

void show(QLineEdit* field, double value) { field->setText(QString::number(value)); }

// The blocker holds back the slider's own signals while it is set, so putting a stored value on it
// does not look like the user dragging it.
void showSlider(CSlider* slider, double value) {
    const QSignalBlocker quiet(slider);
    slider->setDoubleValue(value);
}

// Format rows are turned into stored formats and back against this table, so writing and filling
// must both take it from here. A sheet without a book falls back to the built-in formats.
const DisplayFormatTable& formatsOf(Sheet& sheet) {
    if (sheet.owningBook) return sheet.owningBook->document().displayFormats;
    return DisplayFormatTable::builtIn();
}

void markChanged(Sheet& sheet, int number) {
    sheet.redrawGraph(number);
    sheet.setChanged(1);
}

}  // namespace

// Changes the type on both the graph and its chart, then goes through setStuff. The type box
// matches none of the special branches there, so the call ends in writeGeneralBlock and
// finishEdit, which store the general controls, redraw and select the graph again.
void GraphInspector::setType(int type) {
    Graph* g = graph();
    if (!g) {
        setSheetAndNumber(nullptr, -1);
        return;
    }
    g->setType(type);
    if (DrawChart* chart = drawChartOf(*g)) chart->chartType = type;
    showChartTypeLayout(type);
    setStuff(setTypeSelectBox);
}

// Takes an edit from the control s and writes it into the chart. Ranges, label rotations, line
// width, point style and number format have branches of their own, and any other sender stores the
// whole general block. If the sheet, graph or chart is gone, the inspector drops its selection
// instead.
void GraphInspector::setStuff(QObject* s) {
    // Filling the controls can make them signal as if the user had edited them. Without this test
    // a half-filled page would be written over the graph's settings.
    if (filling_) return;
    Sheet* sheet = theSheet();
    Graph* g = graph();
    DrawChart* chart = g ? drawChartOf(*g) : nullptr;
    if (!sheet || !g || !chart) {
        setSheetAndNumber(nullptr, -1);
        return;
    }
    if (s == theDataRange[0] || std::find(theDataRange.begin(), theDataRange.end(), s) != theDataRange.end()) {
        // An edit in one range field writes the main range and the extra ones too. Field 0 is the
        // main range and extra range i sits in field i + 1, so extra range 0 is read from field 1.
        std::string refused = setRangeString(*g, textOf(theDataRange[0]));
        for (int i = 0; i < kGraphExtraRanges; ++i) {
            std::string why = setRangeString(*g, i, textOf(theDataRange[static_cast<std::size_t>(i) + 1]));
            // Later ranges are still tried after a refusal, but only the first reason is kept, so
            // the user sees one alert however many fields were refused.
            if (refused.empty()) refused = std::move(why);
        }
        // The fields show the ranges the chart kept.
        if (!refused.empty()) {
            runAlert("Chart Inspector", "The chart cannot take this range: " + refused + ".");
            // The guard is up only while the fields are put back. It comes after the alert, so the
            // restored text does not return here as a new edit.
            filling_ = true;
            theDataRange[0]->setText(QString::fromStdString(getRangeString(*g)));
            for (int i = 0; i < kGraphExtraRanges; ++i)
                theDataRange[static_cast<std::size_t>(i) + 1]->setText(QString::fromStdString(getRangeString(*g, i)));
            filling_ = false;
        }
    } else if (s == yRot || s == yRotText) {
        // The slider and its text field set the same rotation. Unreadable text falls back to the
        // present rotation, and both ways pass through the clamp before the value is stored.
        const double v = s == yRot ? yRot->value() : numberOf(yRotText, chart->yLabelRot);
        chart->setYLabelRot(clampYLabelRotation(v));
    } else if (s == xRot || s == xRotText) {
        const double v = s == xRot ? xRot->value() : numberOf(xRotText, chart->xLabelRot);
        chart->xLabelRot = clampXLabelRotation(v);
    } else if (s == LineWidth || s == xyLineWid) {
        // The cast holds because the test above lets only the two line width sliders in. Another
        // kind of control added to that test would make it invalid.
        chart->lineWidth = roundedLineWidth(static_cast<CSlider*>(s)->doubleValue());
    } else if (s == connectPoints) {
        // The button group and the line type box below are two views of one setting,
        // scatterGraphType. fillFromGraph sets both from it, which brings the untouched one into
        // step.
        chart->scatterGraphType = connectPoints->checkedId();
    } else if (s == xyLineType) {
        chart->scatterGraphType = tagOf(xyLineType);
    } else if (s == dispFormat) {
        // The list row is not the stored format. chartFormatIndex turns the row into it, and
        // chartFormatEntryOf goes the other way when the page is filled.
        chart->displayFormat = chartFormatIndex(formatsOf(*sheet), dispFormat->currentRow());
    } else {
        writeGeneralBlock(*sheet, *g);
    }
    // This also runs after a refused range, since other ranges from the same edit may have been
    // taken.
    finishEdit(*sheet);
}

// Fields whose text does not read as a number keep their setting.
void GraphInspector::writeGeneralBlock(Sheet& sheet, Graph& g) {
    DrawChart& c = *drawChartOf(g);
    const DisplayFormatTable& formats = formatsOf(sheet);
    g.xyDisplayFormat = chartFormatIndex(formats, xyDispFormat->currentIndex());
    g.singleXRange = on(xySingleXAxis);
    // checkedId is -1 when no button is checked. The chart is resized only on a real change of
    // orientation, not on each edit that passes through here.
    if (orientation->checkedId() >= 0 && orientation->checkedId() != c.orientation()) {
        c.setOrientation(orientation->checkedId());
        g.setChartSize();
    }
    c.precision = intOf(decimalPlaces, c.precision);
    g.xyPrecision = intOf(xyDispPrec, g.xyPrecision);
    c.xMajTick = tagOf(xMajor);
    c.yMajTick = tagOf(yMajor);
    c.xMinTick = tagOf(xMinor);
    c.yMinTick = tagOf(yMinor);
    // The slider works in percent and the chart keeps a fraction: 80 is stored as 0.8, and
    // fillFromGraph multiplies by 100 to show 80 again.
    c.barColumnSize = colBarWid->value() / 100.0;
    c.barColumnLineWidth = barOutlineWidth(colBarLineWid->doubleValue());
    c.hasBarColumnLine = on(colBarHasLine);
    c.hasXBorder = on(xBorder);
    c.hasYBorder = on(yBorder);
    c.setXmajTickSize(numberOf(xMajorSize, c.xMajTickSize));
    c.setYmajTickSize(numberOf(yMajorSize, c.yMajTickSize));
    c.setXminTickSize(numberOf(xMinorSize, c.xMinTickSize));
    c.setYminTickSize(numberOf(yMinorSize, c.yMinTickSize));
    c.xMajHair = on(xGridMajor);
    c.yMajHair = on(yGridMajor);
    c.xMinHair = on(xGridMinor);
    c.yMinHair = on(yGridMinor);
    g.topRowLabels = on(rowTitles);
    g.leftColumnLabels = on(colTitles);
    if (yLabelLocation->checkedId() >= 0) c.labelPosition = yLabelLocation->checkedId();
    // Limits typed while scaling is automatic are ignored, and turning
    // automatic scaling off takes effect only after them.
    if (c.autoScale == 0) {
        // The four fields run x maximum, x minimum, y maximum, y minimum, the same order as the
        // limits array in fillFromGraph. A change to one order needs the same change in the other.
        const ScaleLimits x = orderedScaleLimits(numberOf(theScales[0], c.xMax), numberOf(theScales[1], c.xMin));
        const ScaleLimits y = orderedScaleLimits(numberOf(theScales[2], c.yMax), numberOf(theScales[3], c.yMin));
        c.xMax = x.max;
        c.xMin = x.min;
        c.yMax = y.max;
        c.yMin = y.min;
    }
    c.autoScale = on(doAutoScale);
    c.logScale = on(logScale);
    c.wireFrame = on(wireFrame);
    setTopTitleRange(g, textOf(topTitleRange));
    setSideTitleRange(g, textOf(sideTitleRange));
    c.showBase = on(showBase);
    c.xRot = d3xrot->value();
    c.yRot = d3yrot->value();
    c.candleStick = on(candleStick);
    c.legendLocation = tagOf(theLegend);
    writeElements(sheet, g);
}

// Stores the title and colour of the elements picked in the inspector, then the graph's name. The
// name comes last because it can be refused, and by then the rest of the edit is already in.
void GraphInspector::writeElements(Sheet& sheet, Graph& g) {
    DrawChart& c = *drawChartOf(g);
    const std::string title = textOf(theTitles);
    const int ref = on(cellRefButton);
    switch (tagOf(titleButton)) {
    case 1: c.setFirstTitle(title); c.firstTitleIsCellRef = ref; break;
    case 2: c.setSecondTitle(title); c.secondTitleIsCellRef = ref; break;
    case 3: c.setXTitle(title); c.xTitleIsCellRef = ref; break;
    case 4: c.setYTitle(title); c.yTitleIsCellRef = ref; break;
    default: break;
    }
    // The font of the element goes in when it is dropped on the well.
    const ColorWord colour = colourWell->getTbColor();
    // colourTag_ names the element whose colour the well was last filled with, which the box may
    // already have moved on from. Going by the box could give one element's colour to another.
    switch (colourTag_) {
    case 0: g.hasClearBkg = on(clearButton); g.bkgColor = colour; break;
    // For the border the check box is the width itself: checked stores 1 and unchecked stores 0.
    case 1: g.borderWidth = on(borderClear); g.borderColor = colour; break;
    case 2: g.hasClearLegend = on(clearButton); g.legendColor = colour; break;
    case 3: g.hasClear3D = on(clearButton); g.threeDColor = colour; break;
    default: break;
    }
    const std::string name = textOf(graphName);
    // An unchanged name stops here, so ordinary edits skip the name check, the extra redraw and
    // the Layer inspector.
    if (name == g.name) return;
    // A refused name beeps and the field goes back to the graph's present name. The caller still
    // finishes the edit as usual.
    if (!graphNameAccepted(sheet.cells, g, name)) {
        doBeep();
        graphName->setText(QString::fromStdString(g.name));
        return;
    }
    g.setName(name);
    sheet.redrawGraph(g.graphNumber);
    tellLayerInspector();
}

// Redraws the graph, marks the sheet changed and selects the same graph again so that the controls
// show what was really kept, such as a clamped or rounded value. The number is copied first so
// that both steps use the same graph.
void GraphInspector::finishEdit(Sheet& sheet) {
    const int number = graphNumber_;
    markChanged(sheet, number);
    setSheetAndNumber(&sheet, number);
}

// Copies the graph's settings into the controls, the reverse of writeGeneralBlock. A setting
// written there needs a line here as well, or the next unrelated edit would store whatever its
// control happened to show.
void GraphInspector::fillFromGraph(Graph& g) {
    DrawChart* chart = drawChartOf(g);
    Sheet* sheet = theSheet();
    if (!chart || !sheet) return;
    DrawChart& c = *chart;
    // setStuff ignores calls from here until the flag is cleared at the end. A return added in
    // between would leave the inspector deaf to later edits.
    filling_ = true;
    const DisplayFormatTable& formats = formatsOf(*sheet);
    setOn(xySingleXAxis, g.singleXRange);
    selectCell(orientation, c.orientation());
    show(decimalPlaces, c.precision);
    show(xyDispPrec, g.xyPrecision);
    {
        const QSignalBlocker quiet(dispFormat);
        dispFormat->setCurrentRow(chartFormatEntryOf(formats, c.displayFormat));
    }
    // A combo box set to -1 goes blank, so a format with no entry shows the first item instead.
    xyDispFormat->setCurrentIndex(std::max(0, chartFormatEntryOf(formats, g.xyDisplayFormat)));
    selectTag(xMajor, c.xMajTick);
    selectTag(xMinor, c.xMinTick);
    selectTag(yMajor, c.yMajTick);
    selectTag(yMinor, c.yMinTick);
    showSlider(colBarWid, c.barColumnSize * 100.0);
    showSlider(colBarLineWid, c.barColumnLineWidth);
    colBarLineWid->setEnabled(c.hasBarColumnLine != 0);
    show(barLineText, c.barColumnLineWidth);
    setOn(colBarHasLine, c.hasBarColumnLine);
    show(sizeTextField, c.barColumnSize * 100.0);
    setOn(xBorder, c.hasXBorder);
    setOn(yBorder, c.hasYBorder);
    selectCell(connectPoints, c.scatterGraphType);
    selectTag(xyLineType, c.scatterGraphType);
    show(xMajorSize, std::trunc(c.xMajTickSize));
    show(yMajorSize, std::trunc(c.yMajTickSize));
    show(xMinorSize, std::trunc(c.xMinTickSize));
    show(yMinorSize, std::trunc(c.yMinTickSize));
    setOn(xGridMajor, c.xMajHair);
    setOn(yGridMajor, c.yMajHair);
    setOn(xGridMinor, c.xMinHair);
    setOn(yGridMinor, c.yMinHair);
    setOn(rowTitles, g.topRowLabels);
    setOn(colTitles, g.leftColumnLabels);
    // The text shows only the whole part of the rotation, 44.6 as 44, while the slider is handed
    // the full value.
    show(yRotText, std::trunc(c.yLabelRot));
    showSlider(yRot, c.yLabelRot);
    show(xRotText, std::trunc(c.xLabelRot));
    showSlider(xRot, c.xLabelRot);
    showSlider(LineWidth, c.lineWidth);
    showSlider(xyLineWid, c.lineWidth);
    show(lineWidTextField, c.lineWidth);
    show(xyLineWidTextField, c.lineWidth);
    // Any place but 1 draws the label centred on its tick.
    selectCell(yLabelLocation, c.labelPosition == 1 ? 1 : 0);
    setOn(doAutoScale, c.autoScale);
    setOn(logScale, c.logScale);
    setOn(wireFrame, c.wireFrame);
    topTitleRange->setText(QString::fromStdString(getTopTitleRange(g)));
    sideTitleRange->setText(QString::fromStdString(getSideTitleRange(g)));
    setOn(showBase, c.showBase);
    showSlider(d3xrot, c.xRot);
    show(d3xrotText, c.xRot);
    showSlider(d3yrot, c.yRot);
    show(d3yrotText, c.yRot);
    setOn(candleStick, c.candleStick);
    // The order must match theScales. The fields are disabled under automatic scaling because
    // writeGeneralBlock does not read them then.
    const std::array<double, 4> limits = {c.xMax, c.xMin, c.yMax, c.yMin};
    for (std::size_t i = 0; i < theScales.size(); ++i) {
        show(theScales[i], limits[i]);
        theScales[i]->setEnabled(c.autoScale == 0);
    }
    // Filling goes by item position but writing reads the item's tag, so the setting survives the
    // round trip only while each legend item's tag equals its position. A location outside the
    // list leaves the box alone.
    if (c.legendLocation >= 0 && c.legendLocation < theLegend->count()) theLegend->setCurrentIndex(c.legendLocation);
    fillElements(g);
    theDataRange[0]->setText(QString::fromStdString(getRangeString(g)));
    for (int i = 0; i < kGraphExtraRanges; ++i)
        theDataRange[static_cast<std::size_t>(i) + 1]->setText(QString::fromStdString(getRangeString(g, i)));
    graphName->setText(QString::fromStdString(g.name));
    for (QLineEdit* field : panel->findChildren<QLineEdit*>()) field->setModified(false);
    filling_ = false;
}

// Shows the title, font and colour of the elements named by titleTag_, fontTag_ and colourTag_. It
// also puts the three boxes back on those tags, so a caller must store a new tag before calling,
// or the user's pick is undone.
void GraphInspector::fillElements(Graph& g) {
    DrawChart& c = *drawChartOf(g);
    selectTag(titleButton, titleTag_);
    switch (titleTag_) {
    case 1: theTitles->setText(QString::fromStdString(c.getFirstTitle())); setOn(cellRefButton, c.firstTitleIsCellRef); break;
    case 2: theTitles->setText(QString::fromStdString(c.getSecondTitle())); setOn(cellRefButton, c.secondTitleIsCellRef); break;
    case 3: theTitles->setText(QString::fromStdString(c.getXTitle())); setOn(cellRefButton, c.xTitleIsCellRef); break;
    case 4: theTitles->setText(QString::fromStdString(c.getYTitle())); setOn(cellRefButton, c.yTitleIsCellRef); break;
    default: theTitles->clear(); break;
    }
    selectTag(fontButton, fontTag_);
    // An element without a usable font leaves the well showing the font it had.
    if (const pFont* font = g.getFont(fontSlotOfElement(fontTag_)); font && font->font)
        fontWell->setFont(FontDragRecord{font->getName(), font->getSize()});
    selectTag(colourButton, colourTag_);
    const bool border = colourTag_ == 1;
    borderClear->setVisible(border);
    clearButton->setVisible(!border);
    switch (colourTag_) {
    case 0: colourWell->setTbColor(g.bkgColor); setOn(clearButton, g.hasClearBkg); break;
    case 1: colourWell->setTbColor(g.borderColor); setOn(borderClear, g.borderWidth); break;
    case 2: colourWell->setTbColor(g.legendColor); setOn(clearButton, g.hasClearLegend); break;
    case 3: colourWell->setTbColor(g.threeDColor); setOn(clearButton, g.hasClear3D); break;
    default: break;
    }
}

void GraphInspector::setTitles() {
    Graph* g = graph();
    if (!g || !drawChartOf(*g)) return;
    const int tag = tagOf(titleButton);
    // Setting the box from fillElements can bring control back here. The tags are equal by then,
    // which ends the round.
    if (tag == titleTag_) return;
    titleTag_ = tag;
    filling_ = true;
    fillElements(*g);
    filling_ = false;
    // This must follow the fill, because writeElements goes by the box. Going from title 1 to 3,
    // the field already holds the x title and case 3 stores it back unchanged; called earlier, it
    // would store the first title as the x title.
    setStuff(theTitles);
}

// Picks the element that the font well shows and that the next dropped font goes to. The element's
// font itself stays as it is.
void GraphInspector::setFontElement(int element) {
    Graph* g = graph();
    Sheet* sheet = theSheet();
    if (!g || !sheet || !drawChartOf(*g) || element == fontTag_) return;
    fontTag_ = element;
    fillElements(*g);
    sheet->redrawGraph(g->graphNumber);
    sheet->setChanged(1);
    tellLayerInspector();
}

void GraphInspector::setColour() {
    Graph* g = graph();
    Sheet* sheet = theSheet();
    if (!g || !sheet || !drawChartOf(*g)) return;
    const int tag = tagOf(colourButton);
    if (tag == colourTag_) return;
    colourTag_ = tag;
    fillElements(*g);
    sheet->redrawGraph(g->graphNumber);
    tellLayerInspector();
    sheet->setChanged(1);
}

// A dropped font goes to the current element at once; a size that is no
// usable point size becomes the user size.
void GraphInspector::fontDropped() {
    Graph* g = graph();
    Sheet* sheet = theSheet();
    if (!g || !sheet || !drawChartOf(*g)) {
        setSheetAndNumber(nullptr, -1);
        return;
    }
    const FontDragRecord dropped = fontWell->font();
    pFont handle;
    handle.newSystemFont(dropped.postScriptName.c_str(), static_cast<float>(dropped.size), nullptr);
    // The slot comes from the same mapping that fillElements uses, so the refill shows the font
    // just dropped. The handle is freed only after setFont has read it.
    g->setFont(&handle, fontSlotOfElement(fontTag_));
    handle.free();
    finishEdit(*sheet);
    tellLayerInspector();
}

}  // namespace vorn
