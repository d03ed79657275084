#pragma once
// The base of the inspector panels that follow the front workbook. It
// observes "VornDidChangeSheet" and "VornDidChangeWorkbook" (both hand the
// panel the sheet named under "NewSheet" and the posting workbook) and
// "VornSheetNameChanged", and stops observing when it goes.
//
// A panel outlives the workbooks and sheets it is shown, so it keeps the
// workbook and the sheet's key, never a sheet pointer: sheet() looks the key
// up each time and is null once the sheet is removed, and the workbook is
// forgotten when it closes. A notification from a workbook that is no
// longer open is ignored; one without "NewSheet" leaves the panel with the
// workbook and no sheet, and its actions then do nothing.

#include "platform/foundation/NotificationCenter.h"

#include <cstdint>
#include <optional>

namespace vorn {

class Sheet;
class WorkbookMgr;

class BasicTool {
public:
    BasicTool();
    virtual ~BasicTool();
    BasicTool(const BasicTool&) = delete;
    BasicTool& operator=(const BasicTool&) = delete;

    // Keeps the workbook and the sheet's key (none without a sheet), then
    // lets the panel reload through sheetChanged.
    void setSheet(Sheet* sheet, WorkbookMgr* mgr);
    void activeSheetChanged(const Notification& note);
    virtual void sheetNameChanged(const Notification& note);

    WorkbookMgr* mgr() const { return mgr_; }
    // Null without a workbook, without a sheet, or once the sheet is gone.
    Sheet* sheet() const;

protected:
    // What a panel does when its sheet or workbook changes; nothing here.
    virtual void sheetChanged() {}

private:
    void workbookWillClose(const Notification& note);

    WorkbookMgr* mgr_ = nullptr;
    std::optional<std::uint16_t> sheetKey_;
};

}  // namespace vorn
