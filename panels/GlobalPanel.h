#pragma once
// The Sheet Inspector ("GlobalPanel.nib"), a page of the shared inspector
// window: the sheet-wide settings of one sheet (grid and its colour, sheet
// colour and clear background, protection with its colour and skipping,
// default row height and column width, rows and columns, automatic
// recalculation, macro stepping and recalculation trace). It keeps a
// working copy of the sheet's GlobalFormat and hands the whole copy back
// with every change. No undo is recorded.
//
// The sheet is kept by its key through BasicTool: once the workbook closes
// or the sheet goes, the actions do nothing.

#include "engine/GlobalFormat.h"
#include "panels/BasicTool.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vorn {

class TbColorWell;

class GlobalPanel : public QWidget, public BasicTool {
public:
    // Made on first use, then shown in the inspector window.
    static GlobalPanel& showShared();
    // When the panel exists: loads the sheet's settings.
    static void setSheetAndMgr(Sheet* sheet, WorkbookMgr* mgr);
    // When the panel exists and the sheet is the one it follows.
    static void setFormatShared(const GlobalFormat& format, Sheet& sheet);
    static GlobalPanel* existing();
    static void destroyShared();

    void showPanel();
    // The page closes with the inspector window; loads are then ignored.
    void windowShouldClose();
    bool isOpen() const { return windowOpen_; }
    // Loads the controls from the format when the page is open and a sheet
    // is given.
    void setFormat(const GlobalFormat& format, Sheet* sheet);
    const GlobalFormat& workingCopy() const { return gf_; }

    // The controls' actions.
    void changeGrid();
    void changeClearBkg();
    void changeColour();  // the well's action: by the colour switch
    void setColour();     // the colour switch's choice
    void changeBkgColor(ColorWord colour);
    void changeGridColor(ColorWord colour);
    void changeProtColor(ColorWord colour);
    // Every setting back to a new sheet's, applied to the sheet.
    void resignFormat();
    void changeVert();
    void changeHor();
    void changeNumRows();
    void changeNumCols();
    void changeRecalc();
    void changeProt();
    void changeSpecialProtColor();
    void changeSkip();
    void changeStepMacro();
    void changeDebug();

    QCheckBox* gridCheck() const { return gridCheck_; }
    QCheckBox* clearBkgCheck() const { return clearBkg_; }
    QLineEdit* vertText() const { return vertText_; }
    QLineEdit* horText() const { return horText_; }
    QLineEdit* numRowsField() const { return numRows_; }
    QLineEdit* numColsField() const { return numCols_; }
    QCheckBox* globalProt() const { return globalProt_; }
    QCheckBox* colorProt() const { return colorProt_; }
    QCheckBox* skipSwitch() const { return skipSwitch_; }
    QCheckBox* recalcSwitch() const { return recalcSwitch_; }
    QComboBox* colourSwitch() const { return colourSwitch_; }
    TbColorWell* colourWell() const { return colourWell_; }
    QComboBox* stepSwitch() const { return stepSwitch_; }
    QComboBox* debugSwitch() const { return debugSwitch_; }

protected:
    void sheetChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GlobalPanel();
    void apply();
    void showSizes();

    QCheckBox* gridCheck_ = nullptr;
    QCheckBox* clearBkg_ = nullptr;
    QLineEdit* vertText_ = nullptr;
    QLineEdit* horText_ = nullptr;
    QLineEdit* numRows_ = nullptr;
    QLineEdit* numCols_ = nullptr;
    QCheckBox* globalProt_ = nullptr;
    QCheckBox* colorProt_ = nullptr;
    QCheckBox* skipSwitch_ = nullptr;
    QCheckBox* recalcSwitch_ = nullptr;
    QComboBox* colourSwitch_ = nullptr;
    TbColorWell* colourWell_ = nullptr;
    QComboBox* stepSwitch_ = nullptr;
    QComboBox* debugSwitch_ = nullptr;
    QPointer<QWidget> watchedWindow_;
    bool windowOpen_ = false;
    bool loading_ = false;
    GlobalFormat gf_;
};

}  // namespace vorn
