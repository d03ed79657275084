#pragma once
// Filling a range field of an inspector by selecting cells on a sheet. The
// field the user began to edit is the picking field. When the inspector
// window stops being the key window while the text selected in that field
// is itself a reference, the selection in the field collapses, the
// workbook's sheet view is told to post its selections, and the next
// "VornSelectionDidChange" replaces the whole field by the sheet's name in
// double quotes, "!" and the selected range. Anything else arms nothing.
// The Extract and the Scenario Inspectors each keep one.

#include "engine/CellAddress.h"

#include <QObject>
#include <QPointer>

#include <string>
#include <vector>

class QLineEdit;

namespace vorn {

class Sheet;
class SheetView;
class WorkbookMgr;
struct Notification;

// The field text of a range: "\"Sheet\"!B2:D20", a single cell as its
// address alone.
std::string sheetRangeText(const Sheet& sheet, CellAddress first, CellAddress last);
// The sheet's current range as that text; "" without a sheet.
std::string currentRangeText(const Sheet* sheet);
// The sheet view of a window open on the workbook; null when none.
SheetView* sheetViewOfWorkbook(const WorkbookMgr* mgr);

class RangePicker : public QObject {
public:
    explicit RangePicker(std::vector<QLineEdit*> fields, QObject* parent = nullptr);
    ~RangePicker() override;

    // The one field being edited; the others are left alone.
    void setPickingField(QLineEdit* field);
    QLineEdit* pickingField() const { return picking_; }
    // Step 2: the window stopped being key.
    void windowDidResignKey(WorkbookMgr* mgr, const Sheet* sheet);
    // Step 3: a selection posted by a sheet view.
    void newSelection(const Notification& note);
    bool armed() const { return armed_; }
    // Stops observing and turns the view's posting off.
    void disarm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QLineEdit*> fields_;
    QLineEdit* picking_ = nullptr;
    QPointer<SheetView> view_;
    bool armed_ = false;
};

}  // namespace vorn
