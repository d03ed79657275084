#pragma once
// The Chart Inspector: the page of the shared inspector window in which the
// chart selected on a sheet is edited, with the two windows it runs beside
// it, the shape inspector (rectangles, ovals, lines and text boxes) and the
// chart selection window (a palette of chart types for a new chart). Every
// edit is written straight into the graph and its renderer, the graph is
// redrawn, the workbook marked changed and the page filled again from the
// graph; the inspector keeps no copy of the settings and records no undo.
//
// It keeps the workbook and the key of the sheet it shows, never a sheet
// pointer: once the workbook closes or the sheet goes, its actions find no
// sheet and do nothing.
//
// Spread over:
//   GraphInspector.cpp          the shared instance, opening, following the
//                               selected graph, sections, selection window
//   GraphInspectorNib.cpp       the widgets of the page and the two windows
//   GraphInspectorSettings.cpp  writing the page into the chart and back
//   GraphInspectorShapes.cpp    the shape inspector

#include "charts/ChartInspectorRules.h"
#include "panels/BasicTool.h"
#include "workbook/GraphInspectorHook.h"

#include <QPointer>

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <vector>

class QAbstractButton;
class QObject;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace vorn {

class CSlider;
class SheetView;
struct Notification;
class FontWell;
class Graph;
class TbColorWell;
class WorkbookMgr;

// Makes the shared inspector the one the sheet view and the workbook
// commands reach (workbook/GraphInspectorHook.h): showing and opening create
// it on first use, the other calls do nothing before it exists.
void installChartsUi();
void uninstallChartsUi();

// The chart types of one group's buttons, in their order.
const std::vector<int>& chartTypesOfGroup(ChartTypeGroup group);
// A chart-type button of the selection window sends "createBarGraph:" to
// the front workbook with itself as sender; false when nothing took it.
bool sendChartCommand(QObject* typeButton);

class GraphInspector : public BasicTool, public GraphInspectorHook {
public:
    // The shared inspector, made on first use; never released.
    static GraphInspector& shared();
    static GraphInspector* existing();
    // For tests: drops the shared inspector and its windows.
    static void destroyShared();

    ~GraphInspector() override;

    // GraphInspectorHook.
    void openPanel() override;
    void setSheetAndNumber(Sheet* sheet, int number) override;
    void graphRemoved(Sheet* sheet, int number) override;
    void closeSelectionWindow() override;

    void createPanel();
    void closePanel();
    void update();
    void deselect();
    // The chart selection window, on its Bar group.
    void selectGraph();
    void showSelectionGroup(ChartTypeGroup group);
    // The selection window's three group buttons.
    void selectBarGraph() { showSelectionGroup(ChartTypeGroup::Bar); }
    void selectLineGraph() { showSelectionGroup(ChartTypeGroup::Line); }
    void selectAreaGraph() { showSelectionGroup(ChartTypeGroup::Area); }

    // The sheet and graph shown; null and -1 for none.
    Sheet* theSheet() const;
    int graphNumber() const { return graphNumber_; }
    Graph* graph() const;
    // The panel is the page the shared window shows.
    bool isActive() const;
    bool showsNoChart() const;
    int section() const;
    ChartTypeGroup chooserGroup() const { return chooserGroup_; }
    ChartSettingsBox settingsBox() const { return settingsBox_; }
    int fontTag() const { return fontTag_; }
    int colourTag() const { return colourTag_; }
    int titleTag() const { return titleTag_; }

    // Actions of the controls.
    void setStuff(QObject* sender);
    void setType(int type);
    void showTypeGroup(ChartTypeGroup group);
    // The chart type chooser's three group buttons.
    void setBarTypes() { showTypeGroup(ChartTypeGroup::Bar); }
    void setLineTypes() { showTypeGroup(ChartTypeGroup::Line); }
    void setAreaTypes() { showTypeGroup(ChartTypeGroup::Area); }
    void setTitles();
    void setFontElement(int element);
    void setColour();
    void fontDropped();
    void changeShapeStuff(QObject* sender);
    // The view of a section of the section pop-up: the no-chart view
    // without a chart or for a section beyond the list.
    QWidget* getGroup(int section) const;
    void changeView(int section);
    // The range field last confirmed takes ranges picked on the sheet.
    void lastEdit(QLineEdit* field);
    void newSelection(const Notification& note);

    // The page.
    QWidget* panel = nullptr;
    QComboBox* inspectorSelectButton = nullptr;
    QStackedWidget* viewPlace = nullptr;
    QWidget* noChartView = nullptr;
    std::array<QWidget*, 6> sections{};
    // The chart-type chooser: one button per type of each group.
    QStackedWidget* setTypeSelectBox = nullptr;
    QToolButton* typeSelectBarButton = nullptr;
    QToolButton* typeSelectLineButton = nullptr;
    QToolButton* typeSelectAreaButton = nullptr;
    std::vector<QToolButton*> typeButtons;
    QStackedWidget* currentChartView = nullptr;

    // Controls written by their own action.
    std::array<QLineEdit*, 7> theDataRange{};
    CSlider* yRot = nullptr;
    QLineEdit* yRotText = nullptr;
    CSlider* xRot = nullptr;
    QLineEdit* xRotText = nullptr;
    CSlider* LineWidth = nullptr;
    CSlider* xyLineWid = nullptr;
    QLineEdit* lineWidTextField = nullptr;
    QLineEdit* xyLineWidTextField = nullptr;
    QButtonGroup* connectPoints = nullptr;
    QComboBox* xyLineType = nullptr;
    QListWidget* dispFormat = nullptr;
    // Controls of the general block.
    QComboBox* xyDispFormat = nullptr;
    QCheckBox* xySingleXAxis = nullptr;
    QButtonGroup* orientation = nullptr;
    QLineEdit* decimalPlaces = nullptr;
    QLineEdit* xyDispPrec = nullptr;
    QComboBox* xMajor = nullptr;
    QComboBox* yMajor = nullptr;
    QComboBox* xMinor = nullptr;
    QComboBox* yMinor = nullptr;
    CSlider* colBarWid = nullptr;
    QLineEdit* sizeTextField = nullptr;
    CSlider* colBarLineWid = nullptr;
    QLineEdit* barLineText = nullptr;
    QCheckBox* colBarHasLine = nullptr;
    QCheckBox* xBorder = nullptr;
    QCheckBox* yBorder = nullptr;
    QLineEdit* xMajorSize = nullptr;
    QLineEdit* yMajorSize = nullptr;
    QLineEdit* xMinorSize = nullptr;
    QLineEdit* yMinorSize = nullptr;
    QCheckBox* xGridMajor = nullptr;
    QCheckBox* yGridMajor = nullptr;
    QCheckBox* xGridMinor = nullptr;
    QCheckBox* yGridMinor = nullptr;
    QCheckBox* rowTitles = nullptr;
    QCheckBox* colTitles = nullptr;
    QButtonGroup* yLabelLocation = nullptr;
    std::array<QLineEdit*, 4> theScales{};
    QCheckBox* doAutoScale = nullptr;
    QCheckBox* logScale = nullptr;
    QCheckBox* wireFrame = nullptr;
    QLineEdit* topTitleRange = nullptr;
    QLineEdit* sideTitleRange = nullptr;
    QCheckBox* showBase = nullptr;
    CSlider* d3xrot = nullptr;
    CSlider* d3yrot = nullptr;
    QLineEdit* d3xrotText = nullptr;
    QLineEdit* d3yrotText = nullptr;
    QCheckBox* candleStick = nullptr;
    QComboBox* theLegend = nullptr;
    // Titles, fonts, colours and name.
    QComboBox* titleButton = nullptr;
    QLineEdit* theTitles = nullptr;
    QCheckBox* cellRefButton = nullptr;
    QComboBox* fontButton = nullptr;
    FontWell* fontWell = nullptr;
    QComboBox* colourButton = nullptr;
    TbColorWell* colourWell = nullptr;
    QCheckBox* clearButton = nullptr;
    QCheckBox* borderClear = nullptr;
    QLineEdit* graphName = nullptr;

    // The chart selection window.
    QWidget* graphSelectionWindow = nullptr;
    QStackedWidget* selectBox = nullptr;
    QToolButton* barButton = nullptr;
    QToolButton* lineButton = nullptr;
    QToolButton* areaButton = nullptr;
    std::vector<QToolButton*> selectionButtons;

    // The shape inspector: the controls by tag (100, 101, 200 as two
    // switches, 300, 301); a shape's view holds those that suit it.
    QWidget* shapeInspWindow = nullptr;
    QStackedWidget* shapeInspView = nullptr;
    std::array<QWidget*, 4> shapeViews{};  // rectangle, oval, line, text box
    struct ShapeControls {
        TbColorWell* outline = nullptr;     // 100
        QLineEdit* outlineWidth = nullptr;  // 101
        QCheckBox* arrowStart = nullptr;    // 200, cell (0, 0)
        QCheckBox* arrowEnd = nullptr;      // 200, cell (1, 0)
        TbColorWell* fill = nullptr;        // 300
        QCheckBox* transparent = nullptr;   // 301
    };
    std::array<ShapeControls, 4> shapeControls{};
    int currentShapeView() const { return currentShapeView_; }

private:
    GraphInspector();
    void buildPanel();
    void buildSections();
    void buildSelectionWindow();
    void buildShapeInspector();
    void takeSharedWindow();
    void windowShouldClose();
    void noMoreInspector();
    void showChartTypeLayout(int type);
    void fillFromGraph(Graph& graph);
    void writeGeneralBlock(Sheet& sheet, Graph& graph);
    void writeElements(Sheet& sheet, Graph& graph);
    void fillElements(Graph& graph);
    void finishEdit(Sheet& sheet);
    void showShape(Graph& graph);
    void fillShape(Graph& graph);
    void setCorrectView(int type);
    void workbookWillClose(const void* book);
    void tellLayerInspector();

protected:
    void sheetChanged() override;

private:
    WorkbookMgr* book_ = nullptr;
    std::uint16_t sheetKey_ = 0;
    int graphNumber_ = -1;
    int windowOpen_ = 0;
    int currentNumber_ = 0;
    int fontTag_ = 0;
    int colourTag_ = 0;
    int titleTag_ = 1;
    int currentShapeView_ = -1;
    bool filling_ = false;
    ChartTypeGroup chooserGroup_ = ChartTypeGroup::Bar;
    ChartSettingsBox settingsBox_ = ChartSettingsBox::Blank;
    QPointer<QLineEdit> lastField_;
    QPointer<SheetView> pickingView_;
    int pickGraph_ = -1;
    QPointer<QWidget> watchedWindow_;
    QPointer<QObject> closeWatcher_;
};

}  // namespace vorn
