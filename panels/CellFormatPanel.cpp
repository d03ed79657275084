/*
 * Edits a cell format in a working copy, theFormat_, and shows the result on a sample cell.
 * setFormat() loads the copy from a sheet, the controls' handlers change it, and
 * redisplayPreview() carries it to the sample, which lives in the panel's own store. One view with
 * a preview, three stacked pages and a row of buttons is built once and handed to the shared
 * inspector window. A change of sheet comes in through sheetChanged(), which reloads the format or
 * empties the sample.
 */
#include "panels/CellFormatPanel.h"

#include "engine/GlobalFormat.h"
#include "engine/Sheet.h"
#include "engine/pFont.h"
#include "panels/AlignmentButton.h"
#include "panels/BorderButton.h"
#include "panels/CellPreviewer.h"
#include "panels/DisplayFormatController.h"
#include "panels/FontWell.h"
#include "panels/InspectorController.h"
#include "panels/InspectorMatrix.h"
#include "panels/TbColorWell.h"
#include "view/CellFormatPanelLink.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace vorn {

namespace {

// The function-local static is made at the first call and owns the panel; the other shared
// functions reach it through this reference.
std::unique_ptr<CellFormatPanel>& sharedPanel() {
    static std::unique_ptr<CellFormatPanel> panel;
    return panel;
}

// A title's index is stored as the tag of its menu item, from 0 for Any to 5 for Unprotected, so
// reordering the titles changes the tags.
const char* const kModeTitles[] = {"Any", "Formula", "Number", "Text", "Date", "Unprotected"};

}  // namespace

CellFormatPanel& CellFormatPanel::cellFormatInspector() {
    if (!sharedPanel()) sharedPanel() = std::make_unique<CellFormatPanel>();
    return *sharedPanel();
}

CellFormatPanel* CellFormatPanel::existing() { return sharedPanel().get(); }

void CellFormatPanel::destroyShared() {
    // The sort panel link is a plain pointer to this object, so it is cleared before the object is
    // deleted, and only when it still points here.
    if (sharedPanel() && vorn::sortPanel() == sharedPanel().get()) setSortPanel(nullptr);
    sharedPanel().reset();
}

void CellFormatPanel::install() {
    CellFormatPanel& panel = cellFormatInspector();
    setSortPanel(&panel);
    // The loader looks the panel up at each call instead of capturing it, so after destroyShared()
    // it finds null and does nothing.
    setCellFormatPanelLoader([](const Format& format, CellAddress start, CellAddress end, Sheet& sheet) {
        if (CellFormatPanel* shown = existing()) shown->setFormat(format, start, end, sheet);
    });
}

// The order matters: the store is set up before the sample cell is given it as owner, and the
// views exist before loadControls() touches their widgets.
CellFormatPanel::CellFormatPanel() {
    previewStore_.init();
    sampleCell_.init(CellAddress::none());
    sampleCell_.setOwners(&previewStore_, nullptr);
    theFormat_.init();
    buildViews();
    buildSortPanel();
    inspectorChanged_ = NotificationCenter::defaultCenter().observe("VornInspectorChanged", nullptr,
                                                                    [this](const Notification&) { deactivate(); });
    loadControls();
    // No sheet is set yet, so loadControls() could not look up a font; the well gets a starting
    // one here.
    fontWell_->setFont(FontDragRecord{"Helvetica", 12});
}

// Deleting the view takes its child widgets and their handlers with it, the previewer included,
// before the sample cell that the previewer may point to is freed. The cell goes before the store
// that owns it.
CellFormatPanel::~CellFormatPanel() {
    delete view_;  // out of the inspector window's box, if it is there
    delete sortDialog_;
    sampleCell_.free();
    previewStore_.free();
}

// The flag alone is not enough: the inspector must exist, be owned by this panel and have its
// window visible. Any of these failing makes setFormat() leave the controls alone.
bool CellFormatPanel::isActive() const {
    InspectorController* inspector = InspectorController::existing();
    return isActive_ && inspector && inspector->owner() == this && InspectorController::inspectorWindow()->isVisible();
}

QWidget* CellFormatPanel::currentSubview() const { return viewPlace_->currentWidget(); }

// Builds the whole view once: the page buttons, the preview, the stack of three pages and the
// bottom row. The preview is made before the pages because their handlers redraw it.
void CellFormatPanel::buildViews() {
    view_ = new QWidget;
    auto* column = new QVBoxLayout(view_);
    auto* buttons = new QHBoxLayout;
    const struct {
        const char* title;
        void (CellFormatPanel::*action)();
    } kViewButtons[] = {{"Style", &CellFormatPanel::styleInspector},
                        {"Border", &CellFormatPanel::borderInspector},
                        {"Display", &CellFormatPanel::displayFormatInspector}};
    for (const auto& entry : kViewButtons) {
        auto* button = new QToolButton(view_);
        button->setText(QString::fromUtf8(entry.title));
        // The member pointer is copied into the handler because the table is a local that ends
        // with this function, while the button lives on.
        auto action = entry.action;
        QObject::connect(button, &QToolButton::clicked, view_, [this, action] { (this->*action)(); });
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    cellPreview_ = new CellPreviewer(view_);
    cellPreview_->setMinimumSize(160, 60);
    column->addWidget(cellPreview_);
    viewPlace_ = new QStackedWidget(view_);
    styleView_ = buildStyleView();
    borderView_ = buildBorderView();
    displayPage_ = new DisplayFormatController;
    // The display page reaches the panel through these two callbacks: one redraws the sample, the
    // other gives the sheet of the moment, which may be null.
    displayPage_->setSampleShown([this] { redisplayPreview(); });
    displayPage_->setSheetSource([this] { return sheet(); });
    // The pages are made without a parent; adding them to the stack gives them one, and so an
    // owner that deletes them with the view.
    viewPlace_->addWidget(styleView_);
    viewPlace_->addWidget(borderView_);
    viewPlace_->addWidget(displayPage_);
    column->addWidget(viewPlace_);
    auto* bottom = new QHBoxLayout;
    auto* makeDefaultButton = new QPushButton(QObject::tr("Make Default"), view_);
    auto* revert = new QPushButton(QObject::tr("Revert"), view_);
    auto* applyButton = new QPushButton(QObject::tr("Apply"), view_);
    QObject::connect(makeDefaultButton, &QPushButton::clicked, view_, [this] { makeDefaultFormat(); });
    QObject::connect(revert, &QPushButton::clicked, view_, [this] { cancel(); });
    QObject::connect(applyButton, &QPushButton::clicked, view_, [this] { apply(); });
    bottom->addWidget(makeDefaultButton);
    bottom->addWidget(revert);
    bottom->addWidget(applyButton);
    column->addLayout(bottom);
}

// Lays out the style page and connects its controls. The handlers use activated and clicked, which
// Qt sends for a user's action but not for setCurrentIndex or setChecked, so loadControls() can
// fill the controls without editing the format.
QWidget* CellFormatPanel::buildStyleView() {
    auto* style = new QWidget;
    auto* form = new QFormLayout(style);
    colourSwitch_ = new QComboBox(style);
    colourSwitch_->addItems({QStringLiteral("Background"), QStringLiteral("Text"), QStringLiteral("Negative")});
    colourWell1_ = new TbColorWell(style);
    colourWell1_->setFixedSize(48, 28);
    myHasBkg_ = new QCheckBox(QObject::tr("Background"), style);
    form->addRow(colourSwitch_, colourWell1_);
    form->addRow(myHasBkg_);
    myUnderline_ = new QComboBox(style);
    myUnderline_->addItems({QStringLiteral("None"), QStringLiteral("Single"), QStringLiteral("Double"),
                            QStringLiteral("Wide")});
    form->addRow(QObject::tr("Underline"), myUnderline_);
    alignButton_ = new AlignmentButton(style);
    alignButton_->setFixedSize(60, 60);
    smartButton_ = new QCheckBox(QObject::tr("General"), style);
    auto* fillButton = new QCheckBox(QObject::tr("Fill"), style);
    wrapButton_ = new QCheckBox(QObject::tr("Wrap"), style);
    form->addRow(alignButton_);
    form->addRow(smartButton_, fillButton);
    form->addRow(wrapButton_);
    fontWell_ = new FontWell(style);
    fontWell_->setMinimumSize(140, 28);
    form->addRow(QObject::tr("Font"), fontWell_);
    modeButton_ = new QComboBox(style);
    for (int tag = 0; tag < static_cast<int>(std::size(kModeTitles)); ++tag)
        modeButton_->addItem(QString::fromUtf8(kModeTitles[tag]), tag);
    form->addRow(QObject::tr("Entry"), modeButton_);
    auto* runScript = new QCheckBox(QObject::tr("Run script after entry"), style);
    form->addRow(runScript);
    rowSize_ = new QLineEdit(style);
    colSize_ = new QLineEdit(style);
    form->addRow(QObject::tr("Row height"), rowSize_);
    form->addRow(QObject::tr("Column width"), colSize_);
    // The workbook's named formats; choosing one makes it the working
    // format. Nothing adds, edits or deletes them here.
    namedFormatBrowser_ = new QListWidget(style);
    namedFormatBrowser_->setObjectName(QStringLiteral("namedFormats"));
    namedFormatBrowser_->setMaximumHeight(72);
    form->addRow(QObject::tr("Named"), namedFormatBrowser_);
    nameField_ = new QLineEdit(style);
    nameField_->setReadOnly(true);
    auto* deleteButton = new QPushButton(QObject::tr("Delete"), style);
    auto* editButton = new QPushButton(QObject::tr("Edit"), style);
    deleteButton->setEnabled(false);
    editButton->setEnabled(false);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameField_, 1);
    nameRow->addWidget(editButton);
    nameRow->addWidget(deleteButton);
    form->addRow(QObject::tr("Name"), nameRow);
    // The row serves as an index into namedFormatList_, which holds because loadNamedFormats()
    // fills the browser in list order.
    QObject::connect(namedFormatBrowser_, &QListWidget::itemClicked, style, [this](QListWidgetItem* item) {
        useNamedFormat(namedFormatBrowser_->row(item));
    });

    colourSwitch_->setCurrentIndex(0);
    QObject::connect(colourSwitch_, &QComboBox::activated, style, [this](int i) { setColour(i); });
    // One well serves three colours, and the switch beside it decides which the pick changes: 0
    // the background, 1 the text, anything else the alternative colour.
    colourWell1_->setAction([this](TbColorWell& well) {
        switch (colourSwitch_->currentIndex()) {
        case 0: changeBkgColor(well.getTbColor()); break;
        case 1: setPanelTextColor(well.getTbColor()); break;
        default: setAltColor(well.getTbColor()); break;
        }
    });
    QObject::connect(myHasBkg_, &QCheckBox::clicked, style, [this](bool on) {
        theFormat_.otherInfo2.setHasBkg(on ? 1 : 0);
        redisplayPreview();
    });
    QObject::connect(myUnderline_, &QComboBox::activated, style, [this](int i) {
        // The menu index is the stored value, so Single is 1 and Wide is 3; loadControls() reads
        // it back the same way.
        theFormat_.otherInfo2.setUnderline(static_cast<unsigned>(i));
        redisplayPreview();
    });
    alignButton_->setAction([this](AlignmentButton& b) { setBaseAndAlign(b.tag()); });
    QObject::connect(smartButton_, &QCheckBox::clicked, style, [this](bool on) {
        // Alignment 3 stands for General, and loadControls() ticks this box for the same value;
        // unticking falls back to 0.
        theFormat_.otherInfo.setAlignment(on ? 3 : 0);
        redisplayPreview();
    });
    QObject::connect(fillButton, &QCheckBox::clicked, style, [this](bool on) {
        theFormat_.otherInfo.setAlignment(on ? 4 : 0);
        redisplayPreview();
    });
    QObject::connect(wrapButton_, &QCheckBox::clicked, style, [this](bool on) {
        theFormat_.otherInfo2.setWrap(on ? 1 : 0);
        redisplayPreview();
    });
    QObject::connect(runScript, &QCheckBox::clicked, style, [this](bool on) {
        theFormat_.otherInfo2.setRunScriptAfterEntry(on ? 1 : 0);
    });
    fontWell_->setAction([this](FontWell& well) {
        // The format's font is looked up in the sheet's font table, so without a sheet there is no
        // table to set it in and the choice is dropped.
        Sheet* s = sheet();
        if (!s) return;
        const FontDragRecord font = well.font();
        pFont chosen;
        chosen.initName(font.postScriptName.c_str(), static_cast<float>(font.size));
        theFormat_.setFont(&chosen, s->cells.fonts());
        // The font is a temporary set up by initName, so it is freed by hand once setFont has used
        // it.
        chosen.free();
        redisplayPreview();
    });
    // editingFinished comes on Return or when the field loses focus. toInt gives 0 for empty text
    // or text that is not a number, so 0 can reach setRowSize and setColSize.
    QObject::connect(rowSize_, &QLineEdit::editingFinished, style, [this] { setRowSize(rowSize_->text().toInt()); });
    QObject::connect(colSize_, &QLineEdit::editingFinished, style, [this] { setColSize(colSize_->text().toInt()); });
    return style;
}

QWidget* CellFormatPanel::buildBorderView() {
    auto* border = new QWidget;
    auto* form = new QFormLayout(border);
    myBorders_ = new BorderButton(border);
    myBorders_->setFixedSize(60, 60);
    myBorderColour_ = new TbColorWell(border);
    myBorderColour_->setFixedSize(48, 28);
    // The button keeps only a pointer to the well; both are children of this page and go together.
    myBorders_->setColourSource(myBorderColour_);
    borderMenu_ = new QComboBox(border);
    borderMenu_->addItems({QStringLiteral("None"), QStringLiteral("Single"), QStringLiteral("Double")});
    form->addRow(myBorders_);
    form->addRow(QObject::tr("Line"), borderMenu_);
    form->addRow(QObject::tr("Colour"), myBorderColour_);
    auto* quick = new QHBoxLayout;
    const struct {
        const char* title;
        void (CellFormatPanel::*action)();
    } kQuick[] = {{"Outline", &CellFormatPanel::quickBorderOutline},
                  {"Top && Bottom", &CellFormatPanel::quickBorderTopBottom},
                  {"Left && Right", &CellFormatPanel::quickBorderLeftRight},
                  {"Outline Selection", &CellFormatPanel::outlineSelection}};
    for (const auto& entry : kQuick) {
        auto* button = new QPushButton(QString::fromUtf8(entry.title), border);
        auto action = entry.action;
        QObject::connect(button, &QPushButton::clicked, border, [this, action] { (this->*action)(); });
        quick->addWidget(button);
    }
    form->addRow(quick);
    myBorders_->setAction([this](BorderButton&) { setBorders(); });
    QObject::connect(borderMenu_, &QComboBox::activated, border, [this](int i) { setBorderFormat(i); });
    myBorderColour_->setAction([this](TbColorWell& well) {
        theFormat_.borderColor = well.getTbColor();
        // The edge picker draws in the well's colour but isn't told when it changes, so it is
        // repainted here as well as the preview.
        myBorders_->update();
        redisplayPreview();
    });
    return border;
}

void CellFormatPanel::loadControls() {
    // loading_ is true while the controls are being filled. The earlier value is put back at the
    // end, so a nested call doesn't clear the flag for the outer one.
    const bool wasLoading = std::exchange(loading_, true);
    const QString colourTitle = colourSwitch_->currentText();
    if (colourTitle == QLatin1String("Text")) colourWell1_->setTbColor(theFormat_.textColor);
    else if (colourTitle == QLatin1String("Background")) colourWell1_->setTbColor(theFormat_.bkgColor);
    myBorderColour_->setTbColor(theFormat_.borderColor);
    wrapButton_->setChecked(theFormat_.otherInfo2.wrap() != 0);
    // General has no place in the 3 by 3 picker: its 3 added to three times the base line would
    // read as a position in the next row. It ticks its own box and the picker shows tag 1.
    if (theFormat_.otherInfo.alignment() == 3) {
        smartButton_->setChecked(true);
        alignButton_->setTag(1);
    } else {
        smartButton_->setChecked(false);
        alignButton_->setTag(static_cast<int>(3 * theFormat_.otherInfo2.nbaseLine() + theFormat_.otherInfo.alignment()));
    }
    myHasBkg_->setChecked(theFormat_.otherInfo2.hasBkg() != 0);
    const unsigned underline = theFormat_.otherInfo2.underline();
    // The menu has entries 0 to 3; a larger value shows None, while theFormat_ itself keeps what
    // it had.
    myUnderline_->setCurrentIndex(underline <= 3 ? static_cast<int>(underline) : 0);
    // These setters change the pattern without repainting, so one update() follows the four of
    // them.
    myBorders_->setLeft(int(theFormat_.otherInfo.leftBorder()));
    myBorders_->setRight(int(theFormat_.otherInfo.rightBorder()));
    myBorders_->setTop(int(theFormat_.otherInfo.topBorder()));
    myBorders_->setBottom(int(theFormat_.otherInfo.bottomBorder()));
    myBorders_->update();
    // A font can only be found through the sheet's table; with no sheet or no font the well keeps
    // what it shows.
    if (Sheet* s = sheet())
        if (const pFont* font = theFormat_.getFont(s->cells.fonts()))
            fontWell_->setFont(FontDragRecord{font->getName(), font->getSize()});
    const unsigned border = theFormat_.otherInfo.border();
    // A border value outside the menu, such as 5 with its three entries, leaves the menu where it
    // was instead of clearing it.
    if (border < static_cast<unsigned>(borderMenu_->count())) borderMenu_->setCurrentIndex(static_cast<int>(border));
    loading_ = wasLoading;
}

// Refills the browser only when a name or a format differs, since setFormat() calls this at each
// load and clearing the list would lose the user's selection.
void CellFormatPanel::loadNamedFormats(const std::vector<NamedFormat>& list) {
    // The sizes are compared first because std::equal walks the second list by the length of the
    // first.
    const bool same = list.size() == namedFormatList_.size() &&
                      std::equal(list.begin(), list.end(), namedFormatList_.begin(),
                                 [](const NamedFormat& a, const NamedFormat& b) {
                                     return a.formatName() == b.formatName() && *a.format() == *b.format();
                                 });
    if (same) return;
    namedFormatList_ = list;
    namedFormatBrowser_->clear();
    for (const NamedFormat& named : namedFormatList_)
        namedFormatBrowser_->addItem(QString::fromStdString(named.formatName()));
}

void CellFormatPanel::syncSample() {
    // Entry 0 of the panel's own store is the working format; the sample
    // cell points at it, so no edit interns anything anywhere.
    previewStore_.formatTable().changeInPlace([this](int i, Format& entry) {
        if (i == 0) entry = theFormat_;
    });
    // setFormat() copies a sheet's cell into the sample, so the index is set again here to mean
    // entry 0 of the panel's store and not an entry of the sheet's table.
    sampleCell_.format = 0;
    sampleCell_.resetBleed();
}

// For handlers that have changed theFormat_: the change is copied to the sample first, as update()
// only schedules a paint, which then reads the sample.
void CellFormatPanel::redisplayPreview() {
    syncSample();
    cellPreview_->update();
}

void CellFormatPanel::sheetChanged() {
    // setFormat() calls setSheet(), which calls back here; without this test the redraw() below
    // would enter setFormat() again, and so on without end.
    if (inLoad_) return;
    if (sheet()) return redraw();
    // Nothing of a sheet that is gone stays in reach of a repaint.
    cellPreview_->setCell(nullptr, nullptr, cellRect_);
    // The previewer has let go of the cell by now, so it can be freed; it is then set up empty,
    // ready for the next setFormat().
    sampleCell_.free();
    sampleCell_.init(CellAddress::none());
    sampleCell_.setOwners(&previewStore_, nullptr);
    previewStore_.setBridge(nullptr);
    cellPreview_->update();
}

// Loads the panel from a sheet: the sheet and its named formats, the range, the working format,
// the sample cell and its surroundings, then the controls if the panel is on show. Edits in
// theFormat_ that were not applied are overwritten.
CellFormatPanel* CellFormatPanel::setFormat(const Format& format, CellAddress ad1, CellAddress ad2, Sheet& target) {
    inLoad_ = true;
    setSheet(&target, target.owningBook);
    inLoad_ = false;
    // A sheet may have no workbook; the browser then keeps the list it has.
    if (target.owningBook) loadNamedFormats(target.owningBook->document().namedFormatList);
    ad1_ = ad1;
    ad2_ = ad2;
    theFormat_ = format;
    // A copy of the current cell, or an empty cell where the sheet has none;
    // nothing is added to the sheet's store.
    sampleCell_.free();
    sampleCell_.init(target.currentCell);
    sampleCell_.setOwners(&previewStore_, nullptr);
    previewStore_.setBridge(target.bridge);
    // copyFrom runs only when the sheet has a cell there; otherwise the sample stays the empty one
    // just set up.
    if (ACell* cell = target.cells.findCell(target.currentCell)) sampleCell_.copyFrom(cell);
    syncSample();
    // The preview gets the current cell's own rectangle, along with the sheet's grid and colours,
    // so the sample is shown as the sheet would show it.
    VRect rect;
    target.getRectForCell(&rect, target.currentCell);
    cellPreview_->setCell(&sampleCell_, &target.cells, rect);
    const GlobalFormat& g = target.cells.sheetDefaults();
    cellPreview_->setGrid(g.hasGrid != 0, g.theGridColor, g.theSheetColor);
    // cellRect_ follows the size only: going from one cell to another of the same width and height
    // leaves it, although its position differs.
    if (rect.width != cellRect_.width || rect.height != cellRect_.height) cellRect_ = rect;
    // The display page is given a pointer to theFormat_ itself, not a copy, so what it changes
    // there is the working format. The sample is synced again afterwards to pick up any such
    // change.
    displayPage_->setCellFormat(&theFormat_, &target, &sampleCell_, isActive());
    syncSample();
    cellPreview_->update();
    // Filling the controls is put off while the panel isn't on show; the preview above is kept up
    // to date either way.
    if (isActive()) {
        loadControls();
        if (isShowing_) view_->update();
    }
    return this;
}

// Reads the current cell's format afresh and keeps the stored range. Without a sheet it does
// nothing.
void CellFormatPanel::redraw() {
    Sheet* s = sheet();
    if (!s) return;
    setFormat(s->getFormatForAddress(s->currentCell), ad1_, ad2_, *s);
}

CellFormatPanel* CellFormatPanel::openFormatPanel() {
    isActive_ = true;
    InspectorController& inspector = InspectorController::shared();
    // Closing the inspector window ends the showing: the next opening
    // starts on the style view again.
    if (!InspectorController::inspectorWindow()->isVisible() && inspector.owner() == this) isShowing_ = false;
    // While the panel is still showing, the page the user last chose stays; only a fresh showing
    // goes back to the style page.
    if (!isShowing_) viewPlace_->setCurrentWidget(styleView_);
    inspector.showPage(view_, this, "Cell Format Inspector");
    isShowing_ = true;
    return this;
}

// Switches the page inside the one view and hands that view to the inspector under a new title.
// The wells are dealt with before the switch, while the page being left is still current.
void CellFormatPanel::showView(QWidget* subview, const char* title) {
    // The colour dialog is shared, so it is hidden only when the active well is one of this
    // panel's two; left open, it would go on colouring a well that may no longer be in sight.
    if (TbColorWell* active = TbColorWell::activeWell(); active == colourWell1_ || active == myBorderColour_)
        TbColorWell::sharedColorDialog().hide();
    displayPage_->deactivateWells();
    viewPlace_->setCurrentWidget(subview);
    InspectorController::shared().showPage(view_, this, title);
    isShowing_ = true;
}

// These three are what the buttons at the top of the view call; each pairs a page of the stack
// with its window title.
void CellFormatPanel::styleInspector() { showView(styleView_, "Cell Format Inspector"); }
void CellFormatPanel::borderInspector() { showView(borderView_, "Border Inspector"); }
void CellFormatPanel::displayFormatInspector() { showView(displayPage_, "Display Format Inspector"); }

}  // namespace vorn
