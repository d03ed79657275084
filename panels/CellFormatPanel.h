#pragma once
// The cell format inspector: three views in the shared inspector window
// (style, border, display format) that edit a working copy of the current
// cell's format, shown at once on a sample cell; Apply writes it over the
// range with undo, Make Default over the sheet's default format with undo.
// It also sets row and column sizes of the range (without undo), and runs
// the modal Sort panel for the sort command.
//
//   CellFormatPanel.cpp         making the panel, loading, showing, views
//   CellFormatPanelActions.cpp  the actions that edit, apply and size
//   CellFormatPanelSort.cpp     the Sort panel
//
// The sample cell belongs to a store of the panel's own, whose entry 0 is
// the working format, so a preview never adds a cell or a format to the
// sheet's store. Like every panel the inspector keeps the sheet's key, not
// a sheet pointer.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/Format.h"
#include "engine/Geometry.h"
#include "engine/NamedFormat.h"
#include "panels/BasicTool.h"
#include "platform/foundation/NotificationCenter.h"
#include "workbook/SortPanel.h"

#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDialog;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QButtonGroup;

namespace vorn {

class AlignmentButton;
class BorderButton;
class CellPreviewer;
class DisplayFormatController;
class FontWell;
class TbColorWell;

class CellFormatPanel : public BasicTool, public SortPanel {
public:
    // The shared panel, made on first use.
    static CellFormatPanel& cellFormatInspector();
    static CellFormatPanel* existing();
    // For tests: drops the shared panel.
    static void destroyShared();
    // Makes the shared panel and routes the sheet view's loads and the
    // sort command to it.
    static void install();

    CellFormatPanel();
    ~CellFormatPanel() override;

    CellFormatPanel* openFormatPanel();
    CellFormatPanel* setFormat(const Format& format, CellAddress ad1, CellAddress ad2, Sheet& sheet);
    void redraw();
    void deactivate() { isActive_ = false; }
    bool isActive() const;
    void styleInspector();
    void borderInspector();
    void displayFormatInspector();

    // Actions.
    void apply();
    void makeDefaultFormat();
    void cancel() { redraw(); }
    void makeDefault();
    // The working format becomes that of the row of the named formats;
    // a row outside the list changes nothing.
    void useNamedFormat(int row);
    void setColour(int index);
    // The colour well's colour, by the colour being edited: the background
    // (which turns it on), the text or the alternate (negative) colour.
    void changeBkgColor(ColorWord color);
    void setPanelTextColor(ColorWord color);
    void setAltColor(ColorWord color);
    void setBorders();
    void setBorderFormat(int index);
    void setBaseAndAlign(int tag);
    void quickBorderOutline();
    void quickBorderTopBottom();
    void quickBorderLeftRight();
    void outlineSelection();
    void setColSize(int points);
    void setRowSize(int points);

    // Runs the Sort panel modally: prepareSort, the dialog's loop, then
    // sortResult (none unless confirmed).
    std::optional<SortRequest> sortPanel(Sheet& sheet, CellAddress start, CellAddress end) override;
    // The fields for a run on the range: kept from the last run on the same
    // sheet and range, else reset with key 1 at the upper-left cell.
    void prepareSort(Sheet& sheet, CellAddress start, CellAddress end);
    std::optional<SortRequest> sortResult() const;

    // What tests and the views look at.
    const Format& theFormat() const { return theFormat_; }
    Format& workingFormat() { return theFormat_; }
    const ACell& sampleCell() const { return sampleCell_; }
    bool isOutline() const { return isOutline_; }
    QWidget* view() const { return view_; }
    QWidget* currentSubview() const;
    QWidget* styleView() const { return styleView_; }
    QWidget* borderView() const { return borderView_; }
    DisplayFormatController* displayFormatController() const { return displayPage_; }
    QComboBox* borderMenu() const { return borderMenu_; }
    QComboBox* modeButton() const { return modeButton_; }
    BorderButton* borderButton() const { return myBorders_; }
    AlignmentButton* alignmentButton() const { return alignButton_; }
    QCheckBox* smartButton() const { return smartButton_; }
    QCheckBox* wrapButton() const { return wrapButton_; }
    QComboBox* underlineMenu() const { return myUnderline_; }
    QListWidget* namedFormatBrowser() const { return namedFormatBrowser_; }
    const std::vector<NamedFormat>& namedFormatList() const { return namedFormatList_; }
    QDialog* sortDialog() const { return sortDialog_; }
    QLineEdit* keyField(int i) const { return keys_[static_cast<std::size_t>(i)]; }
    QLineEdit* sortRangeField() const { return sortRangeField_; }
    QCheckBox* hasTitlesSwitch() const { return hasTitles_; }
    QButtonGroup* sortByGroup() const { return sortBy_; }
    QButtonGroup* orderGroup(int i) const { return orders_[static_cast<std::size_t>(i)]; }
    void sortOk();
    void sortCancel();

protected:
    // The workbook's current sheet changed, or its workbook closed: the
    // panel reloads on the new sheet, or lets go of the old one.
    void sheetChanged() override;

private:
    void buildViews();
    QWidget* buildStyleView();
    QWidget* buildBorderView();
    void buildSortPanel();
    void loadControls();
    void loadNamedFormats(const std::vector<NamedFormat>& list);
    void showView(QWidget* subview, const char* title);
    void syncSample();
    void redisplayPreview();
    int quickLineKind();
    void quickBorder(int top, int bottom, int left, int right);

    QWidget* view_ = nullptr;
    QStackedWidget* viewPlace_ = nullptr;
    QWidget* styleView_ = nullptr;
    QWidget* borderView_ = nullptr;
    DisplayFormatController* displayPage_ = nullptr;
    CellPreviewer* cellPreview_ = nullptr;
    QComboBox* colourSwitch_ = nullptr;
    TbColorWell* colourWell1_ = nullptr;
    QCheckBox* myHasBkg_ = nullptr;
    QComboBox* myUnderline_ = nullptr;
    AlignmentButton* alignButton_ = nullptr;
    QCheckBox* smartButton_ = nullptr;
    QCheckBox* wrapButton_ = nullptr;
    FontWell* fontWell_ = nullptr;
    QComboBox* modeButton_ = nullptr;
    BorderButton* myBorders_ = nullptr;
    QComboBox* borderMenu_ = nullptr;
    TbColorWell* myBorderColour_ = nullptr;
    QLineEdit* rowSize_ = nullptr;
    QLineEdit* colSize_ = nullptr;
    QListWidget* namedFormatBrowser_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    std::vector<NamedFormat> namedFormatList_;

    QDialog* sortDialog_ = nullptr;
    QLineEdit* sortRangeField_ = nullptr;
    std::array<QLineEdit*, 3> keys_{};
    std::array<QButtonGroup*, 3> orders_{};
    QButtonGroup* sortBy_ = nullptr;
    QCheckBox* hasTitles_ = nullptr;
    std::optional<std::uint16_t> lastSheetKey_;
    const WorkbookMgr* lastBook_ = nullptr;
    CellAddress lastUl_ = CellAddress::none();
    CellAddress lastLr_ = CellAddress::none();
    bool flag_ = false;

    CellAddress ad1_ = CellAddress::none();
    CellAddress ad2_ = CellAddress::none();
    Format theFormat_;
    Cells previewStore_;
    ACell sampleCell_;
    VRect cellRect_;
    bool isShowing_ = false;
    bool isActive_ = false;
    bool isOutline_ = false;
    bool loading_ = false;
    bool inLoad_ = false;
    NotificationObserver inspectorChanged_;
};

}  // namespace vorn
