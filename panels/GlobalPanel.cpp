/*
 * Shows the global format of the sheet the page follows and writes edits back to it. gf_ is a
 * working copy: setFormat() fills it and the widgets, and a change method puts its widget's value
 * into gf_, then sends either the whole copy through apply() or the one value through a call of
 * its own. The page loads only while windowOpen_ is set, which showPanel() does and the closing of
 * the inspector window undoes. Without a sheet to follow, edits do nothing.
 */
#include "panels/GlobalPanel.h"

#include "engine/Sheet.h"
#include "panels/InspectorController.h"
#include "panels/SheetInspectorLimits.h"
#include "panels/TbColorWell.h"
#include "view/SizeUnits.h"
#include "workbook/WorkbookMgr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cstdio>

namespace vorn {

namespace {

std::unique_ptr<GlobalPanel>& sharedPanel() {
    static std::unique_ptr<GlobalPanel> panel;
    return panel;
}

// The format keeps sizes in points and the fields show them divided by unitToPoint: with a factor
// of 72, 36 points is shown as "0.5". The change methods pass the same factor when they read a
// field.
QString sizeText(double points) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", points / unitToPoint);
    return QString::fromLatin1(text);
}

std::string textOf(const QLineEdit* field) { return field->text().toStdString(); }

}  // namespace

GlobalPanel& GlobalPanel::showShared() {
    std::unique_ptr<GlobalPanel>& panel = sharedPanel();
    if (!panel) panel.reset(new GlobalPanel());
    panel->showPanel();
    return *panel;
}

void GlobalPanel::setSheetAndMgr(Sheet* sheet, WorkbookMgr* mgr) {
    // No panel is made here; until showShared() has run once there is none, and the call does
    // nothing.
    if (GlobalPanel* panel = existing()) panel->setSheet(sheet, mgr);
}

void GlobalPanel::setFormatShared(const GlobalFormat& format, Sheet& sheet) {
    GlobalPanel* panel = existing();
    // Only the sheet the panel follows: a workbook showing another sheet
    // says so right after, and the panel follows it then.
    if (!panel || panel->sheet() != &sheet) return;
    panel->setFormat(format, &sheet);
}

GlobalPanel* GlobalPanel::existing() { return sharedPanel().get(); }

void GlobalPanel::destroyShared() { sharedPanel().reset(); }

GlobalPanel::GlobalPanel() {
    setObjectName(QStringLiteral("GlobalPanel"));
    gf_.init();
    auto* column = new QVBoxLayout(this);

    auto* colours = new QHBoxLayout();
    colourSwitch_ = new QComboBox(this);
    colourSwitch_->addItems({QStringLiteral("Sheet"), QStringLiteral("Grid"), QStringLiteral("Protected")});
    colourWell_ = new TbColorWell(this);
    colourWell_->setFixedSize(48, 32);
    colours->addWidget(colourSwitch_);
    colours->addWidget(colourWell_);
    colours->addStretch(1);
    column->addLayout(colours);

    auto* switches = new QGridLayout();
    gridCheck_ = new QCheckBox(QStringLiteral("Grid"), this);
    clearBkg_ = new QCheckBox(QStringLiteral("Clear Background"), this);
    recalcSwitch_ = new QCheckBox(QStringLiteral("Auto Recalc"), this);
    globalProt_ = new QCheckBox(QStringLiteral("Protected"), this);
    colorProt_ = new QCheckBox(QStringLiteral("Show Protected Color"), this);
    skipSwitch_ = new QCheckBox(QStringLiteral("Skip Protected Cells"), this);
    switches->addWidget(gridCheck_, 0, 0);
    switches->addWidget(clearBkg_, 0, 1);
    switches->addWidget(recalcSwitch_, 1, 0);
    switches->addWidget(globalProt_, 1, 1);
    switches->addWidget(colorProt_, 2, 0);
    switches->addWidget(skipSwitch_, 2, 1);
    column->addLayout(switches);

    auto* fields = new QFormLayout();
    vertText_ = new QLineEdit(this);
    horText_ = new QLineEdit(this);
    numRows_ = new QLineEdit(this);
    numCols_ = new QLineEdit(this);
    stepSwitch_ = new QComboBox(this);
    stepSwitch_->addItems({QStringLiteral("Off"), QStringLiteral("Step")});
    debugSwitch_ = new QComboBox(this);
    debugSwitch_->addItems({QStringLiteral("Off"), QStringLiteral("Trace")});
    fields->addRow(QStringLiteral("Row Height:"), vertText_);
    fields->addRow(QStringLiteral("Column Width:"), horText_);
    fields->addRow(QStringLiteral("Rows:"), numRows_);
    fields->addRow(QStringLiteral("Columns:"), numCols_);
    fields->addRow(QStringLiteral("Macro Step:"), stepSwitch_);
    fields->addRow(QStringLiteral("Recalc Trace:"), debugSwitch_);
    column->addLayout(fields);
    column->addStretch(1);

    // clicked() and activated() come only from the user, and setText() sends no editingFinished(),
    // so filling the widgets in setFormat() does not come back as edits.
    QObject::connect(gridCheck_, &QCheckBox::clicked, this, [this] { changeGrid(); });
    QObject::connect(clearBkg_, &QCheckBox::clicked, this, [this] { changeClearBkg(); });
    QObject::connect(recalcSwitch_, &QCheckBox::clicked, this, [this] { changeRecalc(); });
    QObject::connect(globalProt_, &QCheckBox::clicked, this, [this] { changeProt(); });
    QObject::connect(colorProt_, &QCheckBox::clicked, this, [this] { changeSpecialProtColor(); });
    QObject::connect(skipSwitch_, &QCheckBox::clicked, this, [this] { changeSkip(); });
    // editingFinished() comes on Return or when the field loses focus, not with each key, so a
    // half-typed number is not applied while typing.
    QObject::connect(vertText_, &QLineEdit::editingFinished, this, [this] { changeVert(); });
    QObject::connect(horText_, &QLineEdit::editingFinished, this, [this] { changeHor(); });
    QObject::connect(numRows_, &QLineEdit::editingFinished, this, [this] { changeNumRows(); });
    QObject::connect(numCols_, &QLineEdit::editingFinished, this, [this] { changeNumCols(); });
    QObject::connect(colourSwitch_, &QComboBox::activated, this, [this] { setColour(); });
    QObject::connect(stepSwitch_, &QComboBox::activated, this, [this] { changeStepMacro(); });
    QObject::connect(debugSwitch_, &QComboBox::activated, this, [this] { changeDebug(); });
    colourWell_->setAction([this](TbColorWell&) { changeColour(); });
}

void GlobalPanel::showPanel() {
    QWidget* window = InspectorController::inspectorWindow();
    // The page sits inside the inspector's window and learns of its closing through an event
    // filter. The comparison avoids installing the filter again on each call, and a replaced
    // window loses its filter before the new one gets it.
    if (watchedWindow_ != window) {
        if (watchedWindow_) watchedWindow_->removeEventFilter(this);
        watchedWindow_ = window;
        window->installEventFilter(this);
    }
    InspectorController::shared().showPage(this, this, "Sheet Inspector");
    // Must be set before the setFormat() call below, which returns at once while windowOpen_ is
    // false.
    windowOpen_ = true;
    // Reloads the page from the sheet it follows.
    if (Sheet* current = sheet()) setFormat(*current->getGlobalFormat(), current);
}

bool GlobalPanel::eventFilter(QObject* watched, QEvent* event) {
    // The close is only noted, not consumed: the base class returns false, so the window still
    // gets the event.
    if (watched == watchedWindow_ && event->type() == QEvent::Close) windowShouldClose();
    return QWidget::eventFilter(watched, event);
}

void GlobalPanel::windowShouldClose() { windowOpen_ = false; }

void GlobalPanel::sheetChanged() {
    if (Sheet* current = sheet()) setFormat(*current->getGlobalFormat(), current);
}

// Nothing is loaded while the window is closed, since showPanel() loads the page again on opening.
// The target serves only as a null check here; later edits go to sheet().
void GlobalPanel::setFormat(const GlobalFormat& format, Sheet* target) {
    if (!windowOpen_ || !target) return;
    // gf_ is filled first because setColour() and showSizes() read it and not the parameter.
    gf_ = format;
    loading_ = true;
    gridCheck_->setChecked(gf_.hasGrid != 0);
    clearBkg_->setChecked(gf_.hasClearBkg != 0);
    setColour();
    showSizes();
    numRows_->setText(QString::number(gf_.numRows));
    numCols_->setText(QString::number(gf_.numCols));
    recalcSwitch_->setChecked(gf_.autoRecalc != 0);
    globalProt_->setChecked(gf_._protected != 0);
    skipSwitch_->setChecked(gf_._skipProtected != 0);
    colorProt_->setChecked(gf_.specialProtColor != 0);
    // These two switches can be used only while protection is on; disabling them leaves their
    // check marks as they are. changeProt() keeps the same rule after a click.
    skipSwitch_->setEnabled(gf_._protected != 0);
    colorProt_->setEnabled(gf_._protected != 0);
    loading_ = false;
    update();
}

void GlobalPanel::showSizes() {
    vertText_->setText(sizeText(gf_.hi));
    horText_->setText(sizeText(gf_.wid));
}

void GlobalPanel::apply() {
    // The whole of gf_ goes to the sheet, not just the field that changed, so the other fields
    // must still match the sheet's; sheetChanged() reloads them.
    if (Sheet* target = sheet()) target->setGlobalFormat(&gf_, 1);
}

void GlobalPanel::setColour() {
    // The choice is made by the item's text, so a renamed item must be changed here, in
    // changeColour() and in the constructor; a title that matches neither test falls through to
    // the sheet colour.
    const QString title = colourSwitch_->currentText();
    if (title == QLatin1String("Grid")) colourWell_->setTbColor(gf_.theGridColor);
    else if (title == QLatin1String("Protected")) colourWell_->setTbColor(gf_._protColor);
    else colourWell_->setTbColor(gf_.theSheetColor);
}

void GlobalPanel::changeColour() {
    // The loading_ test keeps a colour that setFormat() puts into the well from being taken for
    // the user's choice and written back to the sheet.
    if (loading_ || !sheet()) return;
    const QString title = colourSwitch_->currentText();
    const ColorWord colour = colourWell_->getTbColor();
    if (title == QLatin1String("Grid")) changeGridColor(colour);
    else if (title == QLatin1String("Protected")) changeProtColor(colour);
    else changeBkgColor(colour);
}

void GlobalPanel::changeBkgColor(ColorWord colour) {
    if (!sheet()) return;
    gf_.theSheetColor = colour;
    // Choosing a sheet colour also turns the clear background off, in the format and in its check
    // box. setChecked() sends no clicked(), so changeClearBkg() does not run and the sheet gets
    // the format once.
    gf_.hasClearBkg = 0;
    clearBkg_->setChecked(false);
    apply();
}

void GlobalPanel::changeGridColor(ColorWord colour) {
    if (!sheet()) return;
    gf_.theGridColor = colour;
    apply();
}

void GlobalPanel::changeProtColor(ColorWord colour) {
    if (!sheet()) return;
    gf_._protColor = colour;
    apply();
}

void GlobalPanel::resignFormat() {
    if (!sheet()) return;
    gf_.init();
    apply();
}

void GlobalPanel::changeGrid() {
    if (!sheet()) return;
    gf_.hasGrid = gridCheck_->isChecked() ? 1 : 0;
    apply();
}

void GlobalPanel::changeClearBkg() {
    if (!sheet()) return;
    gf_.hasClearBkg = clearBkg_->isChecked() ? 1 : 0;
    apply();
}

void GlobalPanel::changeVert() {
    if (!sheet()) return;
    // The typed text is converted to points, and showSizes() then rewrites the fields from gf_
    // after apply(), so the page shows the size that was taken and not the text as typed.
    gf_.hi = sheetRowHeightPoints(textOf(vertText_), unitToPoint);
    apply();
    showSizes();
}

void GlobalPanel::changeHor() {
    if (!sheet()) return;
    gf_.wid = sheetColumnWidthPoints(textOf(horText_), unitToPoint);
    apply();
    showSizes();
}

void GlobalPanel::changeNumRows() {
    if (!sheet()) return;
    gf_.numRows = sheetCount(textOf(numRows_));
    apply();
    // Rewrites the field from gf_, so it shows the number that sheetCount() made of the text.
    numRows_->setText(QString::number(gf_.numRows));
}

void GlobalPanel::changeNumCols() {
    if (!sheet()) return;
    gf_.numCols = sheetCount(textOf(numCols_));
    apply();
    numCols_->setText(QString::number(gf_.numCols));
}

void GlobalPanel::changeRecalc() {
    if (!sheet()) return;
    gf_.autoRecalc = recalcSwitch_->isChecked() ? 1 : 0;
    apply();
}

void GlobalPanel::changeProt() {
    Sheet* target = sheet();
    if (!target) return;
    gf_._protected = globalProt_->isChecked() ? 1 : 0;
    skipSwitch_->setEnabled(gf_._protected != 0);
    colorProt_->setEnabled(gf_._protected != 0);
    // Protection goes through its own call and not apply(), so the rest of gf_ is not sent with
    // it.
    target->changeGlobalProtected(gf_._protected, 1);
}

void GlobalPanel::changeSpecialProtColor() {
    if (!sheet()) return;
    gf_.specialProtColor = colorProt_->isChecked() ? 1 : 0;
    apply();
}

void GlobalPanel::changeSkip() {
    Sheet* target = sheet();
    if (!target) return;
    gf_._skipProtected = skipSwitch_->isChecked() ? 1 : 0;
    target->setSkipProtected(gf_._skipProtected);
}

void GlobalPanel::changeStepMacro() {
    Sheet* target = sheet();
    if (!target) return;
    // The list index itself is the stored value, "Off" 0 and "Step" 1, so the order of the items
    // in the constructor matters.
    gf_.stepMacro = stepSwitch_->currentIndex();
    target->changeGlobalStepMacro(gf_.stepMacro);
}

void GlobalPanel::changeDebug() {
    Sheet* target = sheet();
    if (!target) return;
    // Here too the index is the value: "Off" is 0 and "Trace" is 1.
    gf_._debugOn = debugSwitch_->currentIndex();
    target->changeGlobalDebugRecalc(gf_._debugOn);
}

}  // namespace vorn
