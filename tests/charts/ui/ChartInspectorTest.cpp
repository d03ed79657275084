// The Chart Inspector over a document window, driven through its widgets:
// a selected chart shows with its type's chooser, control edits store the
// chart's fields, the type buttons, names, bad numbers and ranges, a font
// dropped on the well, the chart selection window, and a workbook closed or
// a graph removed under the panel.
#include "ChartInspectorTestSupport.h"

#include "charts/DrawChart.h"
#include "charts/GraphRangeText.h"
#include "charts/ui/CSlider.h"
#include "charts/ui/GraphInspector.h"
#include "engine/Cells.h"
#include "engine/Graph.h"
#include "engine/Sheet.h"
#include "engine/pFont.h"
#include "workbook/WorkbookDocument.h"
#include "panels/FontWell.h"
#include "panels/FrontWorkbookCommand.h"
#include "panels/InspectorController.h"
#include "view/SheetView.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QButtonGroup>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace vorn {

namespace {

// The chart type sits in bits 16 to 23 of a button's tag, and the shift binds before the mask: a
// tag of 0x0E0000 gives 14. The first match wins, and null comes back when no button bears the
// type.
QToolButton* typeButton(const std::vector<QToolButton*>& buttons, int type) {
    for (QToolButton* button : buttons)
        if ((button->property("tag").toInt() >> 16 & 0xff) == type) return button;
    return nullptr;
}

class GraphInspectorTest : public ChartInspectorTest {
protected:
    // The inspector is one shared object that the fixture only refers to, so the tests reach the
    // chart through the window's selection and don't build a panel of their own.
    GraphInspector& inspector = GraphInspector::shared();

    // A window with a column chart selected in its view and the panel open.
    Graph* shownChart(int type = kGraphColumn) {
        // The panel is opened before the selection is made, so that the selection is what fills
        // it. The number is noted first, and the graph is looked up again at the end instead of
        // handing back the pointer from addChart.
        window = windowWithData();
        sheet = window->theSheet();
        Graph* graph = addChart(*sheet, type, "Sales");
        number = graph->graphNumber;
        inspector.openPanel();
        window->sheetView()->selectGraphNumber(number);
        return sheet->cells.findGraph(number);
    }
    // Looks the graph up by number on each call, since graphs live in a growing container and a
    // pointer kept across another addChart could go stale. chart() dereferences the result, so it
    // may be used only while the graph is still on the sheet.
    Graph* current() const { return sheet->cells.findGraph(number); }
    DrawChart& chart() const { return *drawChartOf(*current()); }

    // Borrowed pointers, set by shownChart or by the test itself. The test that clears the windows
    // list doesn't touch them afterwards.
    WorkbookWindow* window = nullptr;
    Sheet* sheet = nullptr;
    // -1 stands for no graph, the same value that clears the selection in selectGraphNumber.
    int number = -1;
};

}  // namespace

TEST_F(GraphInspectorTest, ASelectedChartShowsWithItsTypesChooserAndSettings) {
    // The five types cover the three chooser groups, and show that the group alone doesn't settle
    // the settings box: scatter and XY are both in Line but have boxes of their own, as type 15
    // and pie do in Area.
    const struct {
        int type;
        ChartTypeGroup group;
        ChartSettingsBox settings;
    } cases[] = {{kGraphColumn, ChartTypeGroup::Bar, ChartSettingsBox::ColumnSize},
                 {kGraphScatter, ChartTypeGroup::Line, ChartSettingsBox::Scatter},
                 {kGraphXY, ChartTypeGroup::Line, ChartSettingsBox::XY},
                 {15, ChartTypeGroup::Area, ChartSettingsBox::ThreeD},
                 {kGraphPie, ChartTypeGroup::Area, ChartSettingsBox::Blank}};
    shownChart();
    // The first chart shown brings up the chart-type section.
    EXPECT_FALSE(inspector.showsNoChart());
    EXPECT_EQ(inspector.viewPlace->currentWidget(), inspector.sections[0]);
    EXPECT_EQ(InspectorController::shared().contentView(), inspector.panel);
    // Moves away from section 0 first. Otherwise the loop couldn't tell a kept section from one
    // that each selection resets to the first.
    choose(inspector.inspectorSelectButton, 4);
    for (const auto& c : cases) {
        Graph* graph = addChart(*sheet, c.type, "Chart " + std::to_string(c.type), {300, 120, 160, 120});
        window->sheetView()->selectGraphNumber(graph->graphNumber);
        EXPECT_EQ(inspector.graphNumber(), graph->graphNumber);
        EXPECT_EQ(inspector.chooserGroup(), c.group) << c.type;
        // The enum values double as page indexes of the two stacked widgets, so reordering either
        // enum or the pages breaks the match.
        EXPECT_EQ(inspector.setTypeSelectBox->currentIndex(), static_cast<int>(c.group)) << c.type;
        EXPECT_EQ(inspector.currentChartView->currentIndex(), static_cast<int>(c.settings)) << c.type;
        EXPECT_EQ(inspector.graphName->text().toStdString(), graph->name);
        // Later selections keep the section the user chose.
        EXPECT_EQ(inspector.viewPlace->currentWidget(), inspector.sections[4]) << c.type;
    }
    // Clearing the selection drops the chart but keeps the sheet, unlike closing the shared
    // window, after which theSheet() is null.
    window->sheetView()->selectGraphNumber(-1);
    EXPECT_TRUE(inspector.showsNoChart());
    EXPECT_EQ(inspector.theSheet(), sheet);
}

TEST_F(GraphInspectorTest, ControlEditsStoreTheirRuledFields) {
    shownChart();
    GraphInspector& gi = inspector;
    // Each row performs one edit, reads the stored field back and compares it. The rows run in
    // order on the same chart, so later ones build on earlier ones; the lambdas fetch chart()
    // afresh when called.
    const struct {
        const char* edit;
        std::function<void()> act;
        std::function<double()> stored;
        double expected;
    } cases[] = {
        {"y rotation 120", [&] { typeInto(gi.yRotText, "120"); }, [&] { return chart().yLabelRot; }, 90.0},
        {"y rotation -45", [&] { typeInto(gi.yRotText, "-45"); }, [&] { return chart().yLabelRot; }, -30.0},
        {"x rotation -10", [&] { typeInto(gi.xRotText, "-10"); }, [&] { return chart().xLabelRot; }, 0.0},
        {"line width 2.4", [&] { gi.LineWidth->setValue(24); releaseOn(gi.LineWidth); },
         [&] { return chart().lineWidth; }, 2.0},
        {"line width 2.5", [&] { gi.xyLineWid->setValue(25); releaseOn(gi.xyLineWid); },
         [&] { return chart().lineWidth; }, 3.0},
        {"line width 0.5", [&] { gi.LineWidth->setValue(5); releaseOn(gi.LineWidth); },
         [&] { return chart().lineWidth; }, 0.5},
        {"bar outline on", [&] { gi.colBarHasLine->setChecked(false); gi.colBarHasLine->click(); },
         [&] { return double(chart().hasBarColumnLine); }, 1.0},
        {"bar line 0.8", [&] { gi.colBarLineWid->setValue(8); releaseOn(gi.colBarLineWid); },
         [&] { return chart().barColumnLineWidth; }, 0.15},
        {"bar line 2.7", [&] { gi.colBarLineWid->setValue(27); releaseOn(gi.colBarLineWid); },
         [&] { return chart().barColumnLineWidth; }, 2.0},
        {"bar width 75", [&] { gi.colBarWid->setValue(75); releaseOn(gi.colBarWid); },
         [&] { return chart().barColumnSize; }, 0.75},
        {"manual scale off", [&] { gi.doAutoScale->setChecked(true); gi.doAutoScale->click(); },
         [&] { return double(chart().autoScale); }, 0.0},
        {"scales 10 and 10", [&] { gi.theScales[0]->setText("10"); typeInto(gi.theScales[1], "10"); },
         [&] { return chart().xMax * 1000 + chart().xMin; }, 11010.0},
        {"scales 0 and 100", [&] { gi.theScales[2]->setText("0"); typeInto(gi.theScales[3], "100"); },
         [&] { return chart().yMax * 1000 + chart().yMin; }, 100000.0},
        {"legend Bottom", [&] { choose(gi.theLegend, 4); }, [&] { return double(chart().legendLocation); }, 4.0},
        {"x major tick None", [&] { choose(gi.xMajor, 3); }, [&] { return double(chart().xMajTick); }, 3.0},
        {"format Scientific",
         [&] {
             // Setting the row from code doesn't emit itemClicked, so the signal is sent by hand
             // to stand for the user's click.
             gi.dispFormat->setCurrentRow(2);
             emit gi.dispFormat->itemClicked(gi.dispFormat->item(2));
         },
         [&] { return double(chart().displayFormat); },
         double(chartFormatIndex(window->mgr().document().displayFormats, 2))},
        {"decimals 3", [&] { typeInto(gi.decimalPlaces, "3"); }, [&] { return double(chart().precision); }, 3.0},
    };
    for (const auto& c : cases) {
        c.act();
        EXPECT_DOUBLE_EQ(c.stored(), c.expected) << c.edit;
    }
    // The refill shows what was stored, and the scales are enabled only
    // while scaling is manual.
    EXPECT_EQ(gi.yRotText->text(), "-30");
    EXPECT_EQ(gi.sizeTextField->text(), "75");
    EXPECT_EQ(gi.dispFormat->count(), kChartFormatCount);
    EXPECT_EQ(gi.dispFormat->currentRow(), 2);
    EXPECT_TRUE(gi.theScales[0]->isEnabled());
    // The edits must also mark the sheet as changed.
    EXPECT_NE(sheet->changed, 0);
}

TEST_F(GraphInspectorTest, TheSeriesAndValueLabelChoicesShowHowTheChartIsDrawn) {
    shownChart();
    // Gives "none" when no button is checked, so a group left without a choice fails the
    // comparison instead of dereferencing null.
    const auto checkedTitle = [](QButtonGroup* group) {
        return group->checkedButton() ? group->checkedButton()->text().toStdString() : std::string("none");
    };
    // Value labels stand left of the axis whatever their place; place 1 puts
    // each on its tick, any other centres it there.
    struct Case {
        int labelPosition, orientation;
        const char* place;
        const char* series;
    } cases[] = {
        {1, 0, "On Tick", "Columns"},  // a new chart: categories are the rows
        {0, 1, "Centred", "Rows"},
        {2, 0, "Centred", "Columns"},  // a place no button bears, read from a file
        {1, 1, "On Tick", "Rows"},
    };
    for (const Case& c : cases) {
        chart().labelPosition = c.labelPosition;
        chart().setOrientation(c.orientation);
        // The fields were written straight to the chart, behind the panel's back. Deselecting and
        // selecting again makes the panel read them anew.
        window->sheetView()->selectGraphNumber(-1);
        window->sheetView()->selectGraphNumber(number);
        EXPECT_EQ(checkedTitle(inspector.yLabelLocation), c.place) << c.labelPosition;
        EXPECT_EQ(checkedTitle(inspector.orientation), c.series) << c.orientation;
    }
    // Choosing a place stores it.
    inspector.yLabelLocation->button(0)->click();
    EXPECT_EQ(chart().labelPosition, 0);
}

TEST_F(GraphInspectorTest, TypedLimitsAreIgnoredWhileScalingIsAutomatic) {
    shownChart();
    chart().autoScale = 1;
    const double max = chart().yMax, min = chart().yMin;
    // The limits are swapped on purpose, 500 below and -500 above, so storing either would show up
    // in the comparisons.
    inspector.theScales[2]->setText("500");
    typeInto(inspector.theScales[3], "-500");
    EXPECT_EQ(chart().yMax, max);
    EXPECT_EQ(chart().yMin, min);
    EXPECT_FALSE(inspector.theScales[0]->isEnabled());
}

TEST_F(GraphInspectorTest, AMovedRotationSliderWritesOnlyThatRotation) {
    shownChart();
    // A slider that wrote back the whole panel would store this 7 as the precision; the last check
    // catches that. A type button, by contrast, does write pending text.
    inspector.decimalPlaces->setText("7");  // typed, not confirmed
    const int precision = chart().precision;
    const double rotation = chart().yLabelRot;
    inspector.yRot->setValue(45);
    EXPECT_DOUBLE_EQ(chart().yLabelRot, rotation);  // nothing until the release
    releaseOn(inspector.yRot);
    EXPECT_DOUBLE_EQ(chart().yLabelRot, 45.0);
    EXPECT_EQ(chart().precision, precision);
}

TEST_F(GraphInspectorTest, ThePyramidButtonSetsTheTypeShowsTheThreeDSettingsAndWritesThePanel) {
    shownChart();
    // The title is left unconfirmed, so it can reach the chart only if the type button writes the
    // panel's fields as well as the type.
    inspector.theTitles->setText("Quarterly");  // typed, then the button
    QToolButton* pyramid = typeButton(inspector.typeButtons, 14);
    ASSERT_NE(pyramid, nullptr);
    pyramid->click();
    EXPECT_EQ(current()->type, 14);
    EXPECT_EQ(inspector.chooserGroup(), ChartTypeGroup::Bar);
    EXPECT_EQ(inspector.settingsBox(), ChartSettingsBox::ThreeD);
    EXPECT_EQ(inspector.currentChartView->currentIndex(), static_cast<int>(ChartSettingsBox::ThreeD));
    EXPECT_EQ(chart().getFirstTitle(), "Quarterly");
    QToolButton* area = typeButton(inspector.typeButtons, 8);
    // Brings up the group that holds the area button before that button is clicked.
    inspector.typeSelectAreaButton->click();
    area->click();
    EXPECT_EQ(current()->type, 8);
    EXPECT_EQ(inspector.settingsBox(), ChartSettingsBox::Blank);
}

TEST_F(GraphInspectorTest, ANameBorneByAnotherGraphOrEmptyBeepsAndKeepsTheOldName) {
    shownChart();
    addChart(*sheet, kGraphColumn, "Costs", {300, 120, 160, 120});
    // The beep count runs on over the rows: "Costs" belongs to the other chart and makes it 1, the
    // empty name makes it 2, and then the chart's own name and a free one add nothing.
    const struct {
        const char* typed;
        int beeps;
        std::string kept;
    } cases[] = {{"Costs", 1, "Sales"}, {"", 2, "Sales"}, {"Sales", 2, "Sales"}, {"Profit", 2, "Profit"}};
    for (const auto& c : cases) {
        typeInto(inspector.graphName, c.typed);
        EXPECT_EQ(beeps, c.beeps) << c.typed;
        EXPECT_EQ(current()->name, c.kept) << c.typed;
        EXPECT_EQ(inspector.graphName->text().toStdString(), c.kept) << c.typed;
    }
    // A very long name must be stored whole, and the sheet must still find the graph by it.
    const std::string longName(10000, 'n');
    typeInto(inspector.graphName, longName.c_str());
    EXPECT_EQ(current()->name, longName);
    EXPECT_EQ(sheet->cells.getGraphWithName(longName), current());
}

TEST_F(GraphInspectorTest, BadNumbersKeepTheOldSettingAndShowItAgain) {
    shownChart();
    typeInto(inspector.decimalPlaces, "4");
    typeInto(inspector.xMajorSize, "6");
    const double rotation = chart().yLabelRot;
    // Four ways of being no usable number: plain letters, a value too large for a double, the word
    // NaN and an empty field.
    for (const char* bad : {"abc", "1e400", "NaN", ""}) {
        typeInto(inspector.decimalPlaces, bad);
        EXPECT_EQ(chart().precision, 4) << bad;
        EXPECT_EQ(inspector.decimalPlaces->text(), "4") << bad;
        typeInto(inspector.xMajorSize, bad);
        EXPECT_EQ(chart().xMajTickSize, 6.0) << bad;
        EXPECT_EQ(inspector.xMajorSize->text(), "6") << bad;
        typeInto(inspector.yRotText, bad);
        EXPECT_EQ(chart().yLabelRot, rotation) << bad;
    }
    // Out of range but numbers: a negative tick size is taken, the bar width
    // stays within its slider.
    typeInto(inspector.xMajorSize, "-5");
    // The field shows the stored size without its fraction, so the stored value is truncated
    // before comparing.
    EXPECT_EQ(inspector.xMajorSize->text().toDouble(), std::trunc(chart().xMajTickSize));
    // Both values lie beyond the ends of the permitted width. The stored fraction must stay
    // between 0.01 and 1, so a column never gets zero width.
    for (int width : {0, 500}) {
        inspector.colBarWid->setValue(width);
        releaseOn(inspector.colBarWid);
        EXPECT_GE(chart().barColumnSize, 0.01) << width;
        EXPECT_LE(chart().barColumnSize, 1.0) << width;
    }
}

TEST_F(GraphInspectorTest, RangeTextsNamingNothingLeaveTheRangesAndNeverCrash) {
    shownChart();
    const std::string before = getRangeString(*current());
    // A quoted sheet name, a label and an unquoted sheet name, none of which exists in the
    // workbook.
    for (const char* bad : {"\"Nowhere\"!A1:B3", "NoSuchLabel", "Nowhere!A1"}) {
        typeInto(inspector.theDataRange[0], bad);
        EXPECT_EQ(getRangeString(*current()), before) << bad;
        EXPECT_EQ(inspector.theDataRange[0]->text().toStdString(), before) << bad;
        // No result is checked here; the title range only has to survive the bad text.
        typeInto(inspector.topTitleRange, bad);
    }
}

TEST_F(GraphInspectorTest, ARangePastTheSheetIsRefusedWithAnAlertAndTheFieldsShowTheKeptRanges) {
    shownChart();
    const std::string before = getRangeString(*current());
    // The colour count shows that a refused range leaves the chart's series set-up alone as well
    // as its range text.
    const int colours = chart().colorCount();
    for (QLineEdit* field : {inspector.theDataRange[0], inspector.theDataRange[2]}) {
        // Emptied for each field, so that exactly one alert is counted per refusal.
        alerts.clear();
        typeInto(field, "A1:B1000000000");
        ASSERT_EQ(alerts.alerts().size(), 1u);
        EXPECT_NE(alerts.alerts()[0].message.find("A1:B1000000000 reaches past the sheet"), std::string::npos)
            << alerts.alerts()[0].message;
        EXPECT_EQ(getRangeString(*current()), before);
        EXPECT_EQ(inspector.theDataRange[0]->text().toStdString(), before);
        EXPECT_EQ(inspector.theDataRange[2]->text().toStdString(), "");
        EXPECT_EQ(chart().colorCount(), colours);
    }
}

TEST_F(GraphInspectorTest, AConfirmedRangeFieldTakesTheRangePickedOnTheSheet) {
    shownChart();
    choose(inspector.inspectorSelectButton, 3);
    InspectorController::inspectorWindow()->show();
    // Confirming the field, even when empty, makes it the target of the next pick on the sheet.
    typeInto(inspector.theDataRange[1], "");
    QWidget* view = window->sheetView();
    // onCell takes row and column from zero: (4, 2) is C5 and (6, 3) is D7, hence the text C5:D7,
    // with the sheet's name in quotes before it.
    QTest::mousePress(view, Qt::LeftButton, {}, onCell(window, 4, 2));
    QTest::mouseMove(view, onCell(window, 6, 3));
    QTest::mouseRelease(view, Qt::LeftButton, {}, onCell(window, 6, 3));
    const std::string name = *sheet->name;
    EXPECT_EQ(inspector.theDataRange[1]->text().toStdString(), "\"" + name + "\"!C5:D7");
    // One pick for each confirmation.
    QTest::mouseClick(view, Qt::LeftButton, {}, onCell(window, 9, 0));
    EXPECT_EQ(inspector.theDataRange[1]->text().toStdString(), "\"" + name + "\"!C5:D7");
}

TEST_F(GraphInspectorTest, AFontDroppedOnTheWellGoesToTheCurrentElementAtOnce) {
    shownChart();
    // Panel elements and graph fonts are numbered separately: element 6 of the panel is font 4 of
    // the graph.
    inspector.setFontElement(6);  // the legend
    // A dropped record may carry size 0. The legend must still end up with a positive size,
    // whereas the 18 dropped next is taken as it is.
    inspector.fontWell->acceptFont(FontDragRecord{"Courier", 0.0});
    const pFont* legend = current()->getFont(4);
    ASSERT_NE(legend, nullptr);
    EXPECT_GT(legend->getSize(), 0.0f);
    inspector.fontWell->acceptFont(FontDragRecord{"Courier", 18.0});
    EXPECT_FLOAT_EQ(current()->getFont(4)->getSize(), 18.0f);
    EXPECT_EQ(inspector.fontTag(), 6);
}

TEST_F(GraphInspectorTest, TheColumnButtonOfTheSelectionWindowMakesAColumnChartAndOpensTheInspector) {
    window = windowWithData();
    sheet = window->theSheet();
    // Sends commands for the front workbook to this test's window, so the chart made from the
    // selection window lands on the sheet checked below.
    setFrontWorkbookCommandRoute(
        [this](const std::string& name, QObject* sender) { return window->performSelector(name, sender); });
    ASSERT_TRUE(window->performSelector("selectGraph:", nullptr));
    EXPECT_TRUE(inspector.graphSelectionWindow->isVisible());
    EXPECT_TRUE(inspector.barButton->isChecked());
    QToolButton* column = typeButton(inspector.selectionButtons, kGraphColumn);
    ASSERT_NE(column, nullptr);
    column->click();
    EXPECT_FALSE(inspector.graphSelectionWindow->isVisible());
    // Stops the test here if no chart was made, since front() on an empty container is undefined.
    ASSERT_EQ(sheet->cells.graphCount(), 1);
    Graph& made = sheet->cells.graphs().front();
    EXPECT_EQ(made.type, kGraphColumn);
    EXPECT_EQ(made.dataStart, makeAddress(0, 0));
    // makeAddress takes row and column from zero, so the new chart covers A1:B3.
    EXPECT_EQ(made.dataEnd, makeAddress(2, 1));
    // The chart is there as soon as the click returns; the inspector is checked only after pending
    // events have run.
    QApplication::processEvents();
    EXPECT_EQ(InspectorController::shared().contentView(), inspector.panel);
    EXPECT_EQ(inspector.graphNumber(), made.graphNumber);
    EXPECT_FALSE(inspector.showsNoChart());
}

TEST_F(GraphInspectorTest, AShownGraphRemovedOrItsWorkbookClosedLeavesThePanelEmpty) {
    shownChart();
    sheet->clearGraph(number, 1);
    // The edit finds its graph gone, and the panel must then show no chart instead of writing to
    // the removed one.
    typeInto(inspector.decimalPlaces, "5");
    EXPECT_EQ(inspector.graphNumber(), -1);
    EXPECT_TRUE(inspector.showsNoChart());

    Graph* other = addChart(*sheet, kGraphColumn, "Again");
    window->sheetView()->selectGraphNumber(other->graphNumber);
    EXPECT_FALSE(inspector.showsNoChart());
    // Closes the workbook while its chart is still shown, so the inspector has to let go of both
    // sheet and graph.
    windows.clear();
    EXPECT_EQ(inspector.theSheet(), nullptr);
    EXPECT_EQ(inspector.graph(), nullptr);
    EXPECT_TRUE(inspector.showsNoChart());
    // Later actions find no sheet and do nothing.
    typeInto(inspector.decimalPlaces, "2");
    inspector.typeButtons.front()->click();
    EXPECT_EQ(inspector.graphNumber(), -1);
}

TEST_F(GraphInspectorTest, ClosingTheSharedWindowForgetsTheChartUntilAnotherIsSelected) {
    shownChart();
    InspectorController::inspectorWindow()->show();
    InspectorController::inspectorWindow()->close();
    EXPECT_EQ(inspector.theSheet(), nullptr);
    EXPECT_EQ(inspector.graphNumber(), -1);
    // Opening the panel again doesn't bring the old chart back by itself; only a selection does.
    inspector.openPanel();
    EXPECT_TRUE(inspector.showsNoChart());
    // The view may still hold the chart as selected, so it is deselected first to make the next
    // call a real change of selection.
    window->sheetView()->selectGraphNumber(-1);
    window->sheetView()->selectGraphNumber(number);
    EXPECT_FALSE(inspector.showsNoChart());
    EXPECT_EQ(inspector.graphNumber(), number);
}

TEST(CSlider, SendsItsMouseUpActionOnceOnRelease) {
    CSlider slider;
    slider.setRange(0, 100);
    // The fixed size keeps the points at x 20 and x 150 inside the slider, so the drag moves the
    // knob.
    slider.resize(200, 24);
    int ordinary = 0, mouseUps = 0;
    QObject::connect(&slider, &QSlider::valueChanged, [&] { ++ordinary; });
    slider.setTheAction([&](CSlider&) { ++mouseUps; });
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(20, 12));
    QTest::mouseMove(&slider, QPoint(150, 12));
    // The drag has changed the value by now, yet the action waits for the release.
    EXPECT_EQ(mouseUps, 0);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(150, 12));
    EXPECT_EQ(mouseUps, 1);
    EXPECT_GT(ordinary, 0);
    // Releasing another button with no drag under way must not send the action a second time.
    QTest::mouseRelease(&slider, Qt::RightButton, {}, QPoint(150, 12));
    EXPECT_EQ(mouseUps, 1);
}

}  // namespace vorn
