// The widgets of "GraphInspector.nib", built in code: the page with its six
// sections, the chart selection window and the shape inspector window.
#include "charts/ui/CSlider.h"
#include "charts/ui/GraphInspector.h"
#include "engine/Graph.h"
#include "panels/FontWell.h"
#include "panels/TbColorWell.h"
#include "support/ResourceManager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <tuple>

namespace vorn {

namespace {

// Builds the Qt widgets of the inspector page and its two side windows, stores them in the members
// of GraphInspector and routes their signals to its actions. One table of chart types per group
// supplies the type chooser of the page, the palette of the selection window and the lists
// returned by chartTypesOfGroup, so the three agree. Small makers at the top give pop-ups, radio
// groups and sliders their tags, ids and ranges, which the actions later read back. buildPanel
// calls buildSections before it connects anything, because the connections use the control
// pointers stored there. The signals that write settings are mostly those Qt sends for user input,
// so filling the page from code does not write it back.
struct TypeButton {
    // Must fit in eight bits, since it is stored shifted into a tag and read back through a 0xff
    // mask.
    int type;
    // Serves as label, tooltip and object name alike, so changing it also changes the name by
    // which the button can be found.
    const char* title;
    // Resource name of the picture; a button whose picture is not found keeps its title only.
    const char* icon;
};

// The order of a table is the order of its buttons on screen and of the numbers in
// chartTypesOfGroup. A type number stands in one table only, which lets the selection window find
// a button by its type. The tables are static, so the returned references stay valid.
const std::vector<TypeButton>& typeButtonsOf(ChartTypeGroup group) {
    static const std::vector<TypeButton> bar = {
        {3, "Column", "Bar-Column.png"},       {4, "Bar", "Bar.png"},
        {6, "Stacked Column", "Bar-Column-Stacked.png"}, {7, "Stacked Bar", "Bar-Stacked.png"},
        {12, "3D Column", "Bar-Column-3D.png"}, {14, "Pyramid", "Bar-Pyramid-3D.png"}};
    static const std::vector<TypeButton> line = {
        {2, "Scatter", "XY-Scatter.png"}, {11, "X-Y", "XY2.png"},
        {9, "Closed High-Low", "XY-HiLow-Closed.png"}, {10, "High-Low", "XY-HiLow.png"},
        {13, "Ribbon", "XY-Ribbon.png"}};
    static const std::vector<TypeButton> area = {
        {8, "Area", "Area2.png"}, {5, "Pie", "Area-Pie.png"}, {15, "3D Area", "Area-3D.png"}};
    switch (group) {
    case ChartTypeGroup::Bar: return bar;
    case ChartTypeGroup::Line: return line;
    case ChartTypeGroup::Area: return area;
    }
    // Reached only by a value outside the three cases; it falls back to the bar table so that a
    // valid reference is still returned.
    return bar;
}

// The button belongs to `parent`, which deletes it. The tag packs the type: type 12 becomes 12 <<
// 16 = 786432, and shifting right by 16 and masking with 0xff gives 12 again.
QToolButton* makeTypeButton(const TypeButton& info, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(QString::fromUtf8(info.title));
    button->setToolTip(QString::fromUtf8(info.title));
    button->setObjectName(QString::fromUtf8(info.title));
    // The chart type rides in bits 16-23 of the tag.
    button->setProperty("tag", static_cast<int>(static_cast<unsigned>(info.type) << 16));
    if (const QImage* icon = ResourceManager::shared().getImage(info.icon)) {
        button->setIcon(QPixmap::fromImage(*icon));
        // Without this the icon size of the style applies, and a larger picture would be scaled
        // down.
        button->setIconSize(icon->size());
    }
    return button;
}

// The three groups of chart-type buttons in a stack; the buttons are
// appended to `buttons` and told to call `pressed` with their type.
QStackedWidget* makeTypeGroups(QWidget* parent, std::vector<QToolButton*>& buttons,
                               const std::function<void(int)>& pressed) {
    auto* stack = new QStackedWidget(parent);
    for (ChartTypeGroup group : {ChartTypeGroup::Bar, ChartTypeGroup::Line, ChartTypeGroup::Area}) {
        auto* page = new QWidget(stack);
        auto* row = new QHBoxLayout(page);
        for (const TypeButton& info : typeButtonsOf(group)) {
            QToolButton* button = makeTypeButton(info, page);
            // `pressed` has to be captured by copy: it is a reference to a function object that
            // may be a temporary of the caller, gone long before the first click. With the page as
            // context, the connection ends when the page is deleted.
            QObject::connect(button, &QToolButton::clicked, page, [pressed, type = info.type] { pressed(type); });
            row->addWidget(button);
            buttons.push_back(button);
        }
        stack->addWidget(page);
    }
    return stack;
}

// Nothing here makes the buttons exclusive, so a click toggles only the one clicked; code that
// switches the group has to set the checked state of the three itself.
QToolButton* makeGroupButton(const char* title, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(QString::fromUtf8(title));
    button->setCheckable(true);
    return button;
}

// Numbers the entries upwards from `firstTag` and keeps the number as item data. With firstTag 1,
// four titles get 1 to 4 while their indexes are 0 to 3, so read the data when the tag is meant.
QComboBox* makePopUp(QWidget* parent, std::initializer_list<const char*> titles, int firstTag = 0) {
    auto* box = new QComboBox(parent);
    int tag = firstTag;
    for (const char* title : titles) box->addItem(QString::fromUtf8(title), tag++);
    return box;
}

// Variant for the shared title arrays; here the item data equals the index.
template <std::size_t N>
QComboBox* makePopUp(QWidget* parent, const std::array<const char*, N>& titles) {
    auto* box = new QComboBox(parent);
    for (std::size_t i = 0; i < N; ++i) box->addItem(QString::fromUtf8(titles[i]), static_cast<int>(i));
    return box;
}

// Makes radio buttons with explicit ids, so the id of a choice does not depend on where it is
// shown. A QButtonGroup is exclusive by default, so checking one button clears the others.
// `parent` owns the group and the buttons; `into` only places them.
QButtonGroup* makeMatrix(QWidget* parent, QLayout* into, std::initializer_list<std::pair<const char*, int>> cells) {
    auto* group = new QButtonGroup(parent);
    for (const auto& [title, tag] : cells) {
        auto* button = new QRadioButton(QString::fromUtf8(title), parent);
        group->addButton(button, tag);
        into->addWidget(button);
    }
    return group;
}

// A Qt slider counts in whole steps, so the limits are multiplied by the steps per unit. A range
// of 0 to 10 with 10 steps per unit becomes 0 to 100, and position 25 stands for 2.5.
CSlider* makeSlider(QWidget* parent, int minimum, int maximum, int stepsPerUnit = 1) {
    auto* slider = new CSlider(parent);
    slider->setStepsPerUnit(stepsPerUnit);
    slider->setRange(minimum * stepsPerUnit, maximum * stepsPerUnit);
    return slider;
}

QCheckBox* makeSwitch(const char* title, QWidget* parent) { return new QCheckBox(QString::fromUtf8(title), parent); }

}  // namespace

// Derives the numbers from the button tables, so a type added there appears here too. The lists
// are built once, on the first call, and returned by reference.
const std::vector<int>& chartTypesOfGroup(ChartTypeGroup group) {
    static const auto typesOf = [](ChartTypeGroup g) {
        std::vector<int> types;
        for (const TypeButton& info : typeButtonsOf(g)) types.push_back(info.type);
        return types;
    };
    static const std::vector<int> bar = typesOf(ChartTypeGroup::Bar);
    static const std::vector<int> line = typesOf(ChartTypeGroup::Line);
    static const std::vector<int> area = typesOf(ChartTypeGroup::Area);
    return group == ChartTypeGroup::Bar ? bar : group == ChartTypeGroup::Line ? line : area;
}

// Works in a fixed order: the page and its stack, then the sections, then the connections. A
// control connected below must have been created by buildSections, since its pointer is null until
// then.
void GraphInspector::buildPanel() {
    panel = new QWidget;
    panel->setObjectName(QStringLiteral("GraphInspector"));
    auto* column = new QVBoxLayout(panel);
    // The index of an entry is the section number handed to changeView, so this order must match
    // that of the `sections` array.
    inspectorSelectButton = makePopUp(panel, {"Chart", "General", "Labels", "Data", "Grid", "Settings"});
    column->addWidget(inspectorSelectButton);
    viewPlace = new QStackedWidget(panel);
    column->addWidget(viewPlace, 1);
    // Held as a plain QWidget so that it can stand in for a section; the cast below is needed
    // because alignment belongs to QLabel.
    noChartView = new QLabel(QStringLiteral("No Chart Selected"), viewPlace);
    static_cast<QLabel*>(noChartView)->setAlignment(Qt::AlignCenter);
    viewPlace->addWidget(noChartView);
    buildSections();
    // The no-chart view already has stack index 0, so section n sits at index n + 1: Data, section
    // 3, is at 4. Switch pages by widget, or allow for this shift.
    for (QWidget* section : sections) viewPlace->addWidget(section);
    viewPlace->setCurrentWidget(noChartView);
    // activated is sent for a choice by the user only, so setting the index from code does not
    // call changeView.
    QObject::connect(inspectorSelectButton, qOverload<int>(&QComboBox::activated), panel,
                     [this](int index) { changeView(index); });

    // Editing a field and confirming it writes it; the general controls
    // write everything.
    const auto onEdit = [this](QLineEdit* field) {
        // editingFinished comes on Return and also when the field loses focus, so leaving a field
        // can write it too. setText from code does not send it.
        QObject::connect(field, &QLineEdit::editingFinished, panel, [this, field] { setStuff(field); });
    };
    const auto onSwitch = [this](QCheckBox* box) {
        // clicked rather than toggled, because toggled would also fire when setChecked fills the
        // page, and the setting would be written back while it is being read.
        QObject::connect(box, &QCheckBox::clicked, panel, [this, box] { setStuff(box); });
    };
    const auto onPopUp = [this](QComboBox* box) {
        QObject::connect(box, qOverload<int>(&QComboBox::activated), panel, [this, box] { setStuff(box); });
    };
    const auto onMatrix = [this](QButtonGroup* group) {
        // The id is dropped: setStuff receives the group as sender, and the checked id can be
        // asked of it.
        QObject::connect(group, &QButtonGroup::idClicked, panel, [this, group] { setStuff(group); });
    };
    const auto onSlider = [this](CSlider* slider, QLineEdit* shows) {
        // valueChanged also fires when code moves the slider, so the number beside it follows in
        // both cases. It is sent only on a real change: setting the value the slider already has
        // leaves the text as it is.
        if (shows)
            QObject::connect(slider, &QSlider::valueChanged, panel,
                             [shows, slider] { shows->setText(QString::number(slider->doubleValue())); });
        // Writing goes through the action of the slider and not through valueChanged, which only
        // refreshes the text here.
        slider->setTheAction([this](CSlider& s) { setStuff(&s); });
    };
    // Qt calls slots in the order they were connected, so a confirmed range is first written by
    // setStuff and then noted by lastEdit as the field that takes picked ranges.
    for (QLineEdit* field : theDataRange) {
        onEdit(field);
        QObject::connect(field, &QLineEdit::editingFinished, panel, [this, field] { lastEdit(field); });
    }
    // Of the fields that show a slider value, only the two label rotations are listed, because
    // they can be typed into. The others are read-only and just follow their slider.
    for (QLineEdit* field : {yRotText, xRotText, decimalPlaces, xyDispPrec, xMajorSize, yMajorSize, xMinorSize,
                             yMinorSize, topTitleRange, sideTitleRange, theTitles, graphName})
        onEdit(field);
    for (QLineEdit* field : theScales) onEdit(field);
    // These two hold ranges as well, so they also take picks from the sheet; their setStuff
    // connection was made above and therefore runs first.
    for (QLineEdit* field : {topTitleRange, sideTitleRange})
        QObject::connect(field, &QLineEdit::editingFinished, panel, [this, field] { lastEdit(field); });
    for (QCheckBox* box : {xySingleXAxis, colBarHasLine, xBorder, yBorder, xGridMajor, yGridMajor, xGridMinor,
                           yGridMinor, rowTitles, colTitles, doAutoScale, logScale, wireFrame, showBase, candleStick,
                           cellRefButton, clearButton, borderClear})
        onSwitch(box);
    // The title, font and colour pop-ups are left out on purpose: they select what the control
    // beside them edits and have actions of their own, connected below.
    for (QComboBox* box : {xyDispFormat, xMajor, yMajor, xMinor, yMinor, theLegend, xyLineType}) onPopUp(box);
    for (QButtonGroup* group : {orientation, yLabelLocation, connectPoints}) onMatrix(group);
    onSlider(yRot, yRotText);
    onSlider(xRot, xRotText);
    onSlider(LineWidth, lineWidTextField);
    onSlider(xyLineWid, xyLineWidTextField);
    onSlider(colBarWid, sizeTextField);
    onSlider(colBarLineWid, barLineText);
    onSlider(d3xrot, d3xrotText);
    onSlider(d3yrot, d3yrotText);
    // itemClicked needs a mouse click on an entry, so selecting a row from code while the page is
    // filled does not write the format.
    QObject::connect(dispFormat, &QListWidget::itemClicked, panel, [this] { setStuff(dispFormat); });
    QObject::connect(titleButton, qOverload<int>(&QComboBox::activated), panel, [this] { setTitles(); });
    // Passes the tag of the entry, 0 for First Title up to 6 for Legend, and not the position as
    // such, though the two are equal with the present numbering.
    QObject::connect(fontButton, qOverload<int>(&QComboBox::activated), panel,
                     [this](int index) { setFontElement(fontButton->itemData(index).toInt()); });
    QObject::connect(colourButton, qOverload<int>(&QComboBox::activated), panel, [this] { setColour(); });
    fontWell->setAction([this](FontWell&) { fontDropped(); });
    // The sender must be the well itself, since setStuff tells controls apart by the pointer it is
    // given.
    colourWell->setAction([this](TbColorWell&) { setStuff(colourWell); });
}

// Creates the six section widgets without a parent; they gain an owner only when buildPanel adds
// them to viewPlace. New controls belong here, and their connections in buildPanel, unless they
// serve only to switch pages like the group buttons.
void GraphInspector::buildSections() {
    // 0: the chart type.
    auto* chart = new QWidget;
    {
        auto* column = new QVBoxLayout(chart);
        auto* groups = new QHBoxLayout;
        typeSelectBarButton = makeGroupButton("Bar", chart);
        typeSelectLineButton = makeGroupButton("Line", chart);
        typeSelectAreaButton = makeGroupButton("Area", chart);
        for (QToolButton* b : {typeSelectBarButton, typeSelectLineButton, typeSelectAreaButton}) groups->addWidget(b);
        QObject::connect(typeSelectBarButton, &QToolButton::clicked, chart, [this] { setBarTypes(); });
        QObject::connect(typeSelectLineButton, &QToolButton::clicked, chart, [this] { setLineTypes(); });
        QObject::connect(typeSelectAreaButton, &QToolButton::clicked, chart, [this] { setAreaTypes(); });
        column->addLayout(groups);
        // A press here changes the type of the chart shown, whereas the same set of buttons in the
        // selection window makes a new chart.
        setTypeSelectBox = makeTypeGroups(chart, typeButtons, [this](int type) { setType(type); });
        column->addWidget(setTypeSelectBox);
        auto* names = new QFormLayout;
        graphName = new QLineEdit(chart);
        names->addRow(QStringLiteral("Name"), graphName);
        column->addLayout(names);
    }
    // 1: general: orientation, number format, legend, titles, fonts, colours.
    auto* general = new QWidget;
    {
        auto* form = new QFormLayout(general);
        auto* orient = new QHBoxLayout;
        // Orientation 0 reads the data rows as categories, so its series are
        // the columns.
        orientation = makeMatrix(general, orient, {{"Columns", 0}, {"Rows", 1}});
        form->addRow(QStringLiteral("Series in"), orient);
        dispFormat = new QListWidget(general);
        // The rows carry no tag, so a format is identified by its row alone, and the order of
        // chartFormatTitles decides the meaning.
        for (const char* title : chartFormatTitles()) dispFormat->addItem(QString::fromUtf8(title));
        form->addRow(QStringLiteral("Format"), dispFormat);
        decimalPlaces = new QLineEdit(general);
        form->addRow(QStringLiteral("Decimals"), decimalPlaces);
        theLegend = makePopUp(general, legendTitles());
        form->addRow(QStringLiteral("Legend"), theLegend);
        // Tags start at 1 here, matching the initial titleTag_, but at 0 in the font and colour
        // pop-ups. First Title is thus 1 for the text and 0 for the font, and the two numbers must
        // not be mixed.
        titleButton = makePopUp(general, {"First Title", "Second Title", "X Title", "Y Title"}, 1);
        theTitles = new QLineEdit(general);
        cellRefButton = makeSwitch("Cell Reference", general);
        // The pop-up takes the place of the row label, so it names the title that the field beside
        // it holds. The font and colour rows work the same way.
        form->addRow(titleButton, theTitles);
        form->addRow(QString(), cellRefButton);
        fontButton = makePopUp(general, {"First Title", "Second Title", "X Title", "Y Title", "X Labels", "Y Labels",
                                         "Legend"});
        fontWell = new FontWell(general);
        fontWell->setMinimumSize(120, 28);
        form->addRow(fontButton, fontWell);
        colourButton = makePopUp(general, {"Background", "Border", "Legend", "3-D Floor"});
        colourWell = new TbColorWell(general);
        colourWell->setMinimumSize(40, 28);
        clearButton = makeSwitch("Transparent", general);
        borderClear = makeSwitch("Border", general);
        auto* colours = new QHBoxLayout;
        colours->addWidget(colourWell);
        colours->addWidget(clearButton);
        colours->addWidget(borderClear);
        // Shares the row with clearButton and starts hidden, so at first only the well and the
        // Transparent switch are seen.
        borderClear->hide();
        form->addRow(colourButton, colours);
    }
    // 2: labels: rotations, label place, title ranges.
    auto* labels = new QWidget;
    {
        auto* form = new QFormLayout(labels);
        // The only slider whose range goes below zero.
        yRot = makeSlider(labels, -30, 90);
        yRotText = new QLineEdit(labels);
        xRot = makeSlider(labels, 0, 90);
        xRotText = new QLineEdit(labels);
        form->addRow(QStringLiteral("Y Rotation"), yRot);
        form->addRow(QString(), yRotText);
        form->addRow(QStringLiteral("X Rotation"), xRot);
        form->addRow(QString(), xRotText);
        auto* place = new QHBoxLayout;
        // The value labels always stand left of the axis; the setting only
        // puts each on its tick or centres it there.
        yLabelLocation = makeMatrix(labels, place, {{"On Tick", 1}, {"Centred", 0}});
        form->addRow(QStringLiteral("Y Labels"), place);
        rowTitles = makeSwitch("Labels in First Row", labels);
        colTitles = makeSwitch("Labels in First Column", labels);
        form->addRow(rowTitles);
        form->addRow(colTitles);
        topTitleRange = new QLineEdit(labels);
        sideTitleRange = new QLineEdit(labels);
        form->addRow(QStringLiteral("Top Titles"), topTitleRange);
        form->addRow(QStringLiteral("Side Titles"), sideTitleRange);
    }
    // 3: data ranges.
    auto* data = new QWidget;
    {
        auto* form = new QFormLayout(data);
        // The index of a field is its range number: theDataRange[0] is labelled Data, and 1 to 6
        // are Range 1 to Range 6.
        for (std::size_t i = 0; i < theDataRange.size(); ++i) {
            theDataRange[i] = new QLineEdit(data);
            form->addRow(i == 0 ? QStringLiteral("Data") : QStringLiteral("Range %1").arg(i), theDataRange[i]);
        }
    }
    // 4: grid, ticks and scales.
    auto* grid = new QWidget;
    {
        auto* form = new QGridLayout(grid);
        // The four pop-ups share one list, so an index means the same tick style in each of them.
        const auto& ticks = tickStyleTitles();
        xMajor = makePopUp(grid, ticks);
        xMinor = makePopUp(grid, ticks);
        yMajor = makePopUp(grid, ticks);
        yMinor = makePopUp(grid, ticks);
        xMajorSize = new QLineEdit(grid);
        xMinorSize = new QLineEdit(grid);
        yMajorSize = new QLineEdit(grid);
        yMinorSize = new QLineEdit(grid);
        xGridMajor = makeSwitch("X Major Grid", grid);
        xGridMinor = makeSwitch("X Minor Grid", grid);
        yGridMajor = makeSwitch("Y Major Grid", grid);
        yGridMinor = makeSwitch("Y Minor Grid", grid);
        int row = 0;
        // One grid row per kind of tick: style, size and grid line switch. The first tuple is
        // spelled out because the element type of the list is deduced from it. The loop leaves
        // `row` at 4.
        for (auto [popUp, size, hair] : {std::tuple{xMajor, xMajorSize, xGridMajor}, {xMinor, xMinorSize, xGridMinor},
                                         {yMajor, yMajorSize, yGridMajor}, {yMinor, yMinorSize, yGridMinor}}) {
            form->addWidget(popUp, row, 0);
            form->addWidget(size, row, 1);
            form->addWidget(hair, row, 2);
            ++row;
        }
        xBorder = makeSwitch("X Axis Line", grid);
        yBorder = makeSwitch("Y Axis Line", grid);
        form->addWidget(xBorder, row, 0);
        // The increment moves on after the second cell: the axis switches take row 4 and the scale
        // switches row 5, which leaves `row` at 6 for the fields below.
        form->addWidget(yBorder, row++, 1);
        doAutoScale = makeSwitch("Automatic Scale", grid);
        logScale = makeSwitch("Logarithmic", grid);
        form->addWidget(doAutoScale, row, 0);
        form->addWidget(logScale, row++, 1);
        for (std::size_t i = 0; i < theScales.size(); ++i) {
            theScales[i] = new QLineEdit(grid);
            // Lays the four fields out two by two: 0 and 1 go to row 6, 2 and 3 to row 7, with
            // even indexes on the left.
            form->addWidget(theScales[i], row + static_cast<int>(i) / 2, static_cast<int>(i) % 2);
        }
    }
    // 5: the settings of the chart type.
    auto* current = new QWidget;
    {
        auto* column = new QVBoxLayout(current);
        currentChartView = new QStackedWidget(current);
        column->addWidget(currentChartView);
        // In the order of ChartSettingsBox.
        auto* colSize = new QWidget;
        {
            auto* form = new QFormLayout(colSize);
            // Starts at 1, so the width cannot be dragged down to nothing.
            colBarWid = makeSlider(colSize, 1, 100);
            sizeTextField = new QLineEdit(colSize);
            // Read-only because only the slider writes this value; the field has no edit
            // connection in buildPanel.
            sizeTextField->setReadOnly(true);
            colBarHasLine = makeSwitch("Outline", colSize);
            // Ten steps per unit, so the outline width moves in tenths from 0 to 10.
            colBarLineWid = makeSlider(colSize, 0, 10, 10);
            barLineText = new QLineEdit(colSize);
            barLineText->setReadOnly(true);
            form->addRow(QStringLiteral("Width %"), colBarWid);
            form->addRow(QString(), sizeTextField);
            form->addRow(colBarHasLine);
            form->addRow(QStringLiteral("Outline Width"), colBarLineWid);
            form->addRow(QString(), barLineText);
        }
        auto* scatter = new QWidget;
        {
            auto* form = new QVBoxLayout(scatter);
            // Ids 0, 1 and 2 name the same styles as the indexes of xyLineType below; keep both in
            // step.
            connectPoints = makeMatrix(scatter, form, {{"Points", 0}, {"Lines", 1}, {"Points and Lines", 2}});
            LineWidth = makeSlider(scatter, 0, 10, 10);
            lineWidTextField = new QLineEdit(scatter);
            lineWidTextField->setReadOnly(true);
            form->addWidget(LineWidth);
            form->addWidget(lineWidTextField);
        }
        auto* xy = new QWidget;
        {
            auto* form = new QFormLayout(xy);
            xyLineType = makePopUp(xy, {"Points", "Lines", "Points and Lines"});
            xyLineWid = makeSlider(xy, 0, 10, 10);
            xyLineWidTextField = new QLineEdit(xy);
            xyLineWidTextField->setReadOnly(true);
            xyDispFormat = new QComboBox(xy);
            // The item data is 0 throughout, unlike in makePopUp, so a format here is known by its
            // index and not by its data.
            for (const char* title : chartFormatTitles()) xyDispFormat->addItem(QString::fromUtf8(title), 0);
            xyDispPrec = new QLineEdit(xy);
            xySingleXAxis = makeSwitch("Single X Range", xy);
            form->addRow(QStringLiteral("Style"), xyLineType);
            form->addRow(QStringLiteral("Line Width"), xyLineWid);
            form->addRow(QString(), xyLineWidTextField);
            form->addRow(QStringLiteral("X Format"), xyDispFormat);
            form->addRow(QStringLiteral("X Decimals"), xyDispPrec);
            form->addRow(xySingleXAxis);
        }
        auto* hlc = new QWidget;
        {
            auto* form = new QVBoxLayout(hlc);
            candleStick = makeSwitch("Candlestick", hlc);
            form->addWidget(candleStick);
        }
        auto* d3 = new QWidget;
        {
            auto* form = new QFormLayout(d3);
            d3xrot = makeSlider(d3, 0, 90);
            d3xrotText = new QLineEdit(d3);
            d3xrotText->setReadOnly(true);
            d3yrot = makeSlider(d3, 0, 90);
            d3yrotText = new QLineEdit(d3);
            d3yrotText->setReadOnly(true);
            wireFrame = makeSwitch("Wire Frame", d3);
            showBase = makeSwitch("Show Base", d3);
            form->addRow(QStringLiteral("X Rotation"), d3xrot);
            form->addRow(QString(), d3xrotText);
            form->addRow(QStringLiteral("Y Rotation"), d3yrot);
            form->addRow(QString(), d3yrotText);
            form->addRow(wireFrame);
            form->addRow(showBase);
        }
        auto* blank = new QWidget;
        // The position in this list is the page number chosen for a ChartSettingsBox value, so a
        // new box must go in at the same place in both. `blank` is an empty page for chart types
        // without settings of their own. Adding a box also gives it an owner.
        for (QWidget* box : {colSize, scatter, xy, hlc, d3, blank}) currentChartView->addWidget(box);
    }
    // buildPanel adds the pages in this order, and it must agree with the entries of the section
    // pop-up.
    sections = {chart, general, labels, data, grid, current};
}

// Builds a separate tool window with no parent, so Qt deletes it with no other widget and the
// inspector has to. It is only built here, not shown.
void GraphInspector::buildSelectionWindow() {
    graphSelectionWindow = new QWidget(nullptr, Qt::Tool);
    graphSelectionWindow->setObjectName(QStringLiteral("GraphSelection"));
    graphSelectionWindow->setWindowTitle(QStringLiteral("Chart Types"));
    auto* column = new QVBoxLayout(graphSelectionWindow);
    auto* groups = new QHBoxLayout;
    barButton = makeGroupButton("Bar", graphSelectionWindow);
    lineButton = makeGroupButton("Line", graphSelectionWindow);
    areaButton = makeGroupButton("Area", graphSelectionWindow);
    for (QToolButton* b : {barButton, lineButton, areaButton}) groups->addWidget(b);
    column->addLayout(groups);
    QObject::connect(barButton, &QToolButton::clicked, graphSelectionWindow, [this] { selectBarGraph(); });
    QObject::connect(lineButton, &QToolButton::clicked, graphSelectionWindow, [this] { selectLineGraph(); });
    QObject::connect(areaButton, &QToolButton::clicked, graphSelectionWindow, [this] { selectAreaGraph(); });
    // A type's button makes a chart in the front workbook.
    selectBox = makeTypeGroups(graphSelectionWindow, selectionButtons, [this](int type) {
        // makeTypeGroups reports just the type, but the command needs the button as its sender, so
        // it is looked up by tag. The shift binds tighter than the mask: 786432 >> 16 & 0xff is
        // 12. The search runs at the click, when selectionButtons has long been filled.
        for (QToolButton* button : selectionButtons)
            if ((button->property("tag").toInt() >> 16 & 0xff) == type) {
                // The result is ignored: when nothing takes the command, the press has no effect.
                sendChartCommand(button);
                return;
            }
    });
    column->addWidget(selectBox);
}

// Makes one view per kind of shape, 0 rectangle, 1 oval, 2 line and 3 text box. That number
// indexes shapeViews, shapeControls and the pages of the stack alike, so the three must keep the
// same order.
void GraphInspector::buildShapeInspector() {
    shapeInspWindow = new QWidget(nullptr, Qt::Tool);
    shapeInspWindow->setObjectName(QStringLiteral("ShapeInspector"));
    shapeInspWindow->setWindowTitle(QStringLiteral("Shape Inspector"));
    auto* column = new QVBoxLayout(shapeInspWindow);
    shapeInspView = new QStackedWidget(shapeInspWindow);
    column->addWidget(shapeInspView);
    // Rectangle and oval: outline colour and width, fill colour, transparency.
    // Line: its colour and width and the two arrowheads. Text box: outline
    // and fill as the rectangle.
    for (std::size_t kind = 0; kind < shapeViews.size(); ++kind) {
        auto* view = new QWidget;
        auto* form = new QFormLayout(view);
        // A reference into the member array, so the pointers set below outlive the loop.
        ShapeControls& c = shapeControls[kind];
        c.outline = new TbColorWell(view);
        c.outline->setMinimumSize(40, 28);
        c.outlineWidth = new QLineEdit(view);
        form->addRow(kind == 2 ? QStringLiteral("Colour") : QStringLiteral("Outline"), c.outline);
        form->addRow(QStringLiteral("Width"), c.outlineWidth);
        // A line gets arrowheads and no fill, the other kinds the reverse. The controls left out
        // stay null in ShapeControls, so code that uses them has to test the pointer first.
        if (kind == 2) {
            c.arrowStart = makeSwitch("Arrow at Start", view);
            c.arrowEnd = makeSwitch("Arrow at End", view);
            form->addRow(c.arrowStart);
            form->addRow(c.arrowEnd);
        } else {
            c.fill = new TbColorWell(view);
            c.fill->setMinimumSize(40, 28);
            c.transparent = makeSwitch("Transparent", view);
            form->addRow(QStringLiteral("Fill"), c.fill);
            form->addRow(c.transparent);
        }
        // As on the page, the control passes itself as sender, here to changeShapeStuff, which can
        // compare it with the pointers in shapeControls.
        c.outline->setAction([this](TbColorWell& well) { changeShapeStuff(&well); });
        if (c.fill) c.fill->setAction([this](TbColorWell& well) { changeShapeStuff(&well); });
        QObject::connect(c.outlineWidth, &QLineEdit::editingFinished, view,
                         [this, field = c.outlineWidth] { changeShapeStuff(field); });
        // The null entries are skipped: two switches remain for a line, one for the other kinds.
        for (QCheckBox* box : {c.arrowStart, c.arrowEnd, c.transparent})
            if (box) QObject::connect(box, &QCheckBox::clicked, view, [this, box] { changeShapeStuff(box); });
        shapeViews[kind] = view;
        shapeInspView->addWidget(view);
    }
}

}  // namespace vorn
