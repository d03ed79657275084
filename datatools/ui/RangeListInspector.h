#pragma once
// What the Extract and the Scenario Inspectors hold alike: the list of a
// workbook's named entries over a form of a name and three range fields
// filled by range picking (datatools/ui/RangePicking.h), over a row of
// four buttons, the last of which runs the selected entry through the
// front workbook; and the workbook with its sheet, kept by key. Both are
// forgotten when the workbook closes, after which the panel's actions do
// nothing. Each inspector names its own fields and buttons and says when
// its form is complete.

#include "datatools/ui/InspectorPanelSupport.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vorn {

class RangePicker;
class Sheet;
class WorkbookMgr;

// How an inspector reaches its workbook's entries.
struct WorkbookEntries {
    int (*count)(WorkbookMgr& book) = nullptr;
    const std::string* (*nameAt)(WorkbookMgr& book, int index) = nullptr;
    void (*run)(WorkbookMgr& book, const std::string& name) = nullptr;
};

class RangeListInspector {
public:
    virtual ~RangeListInspector();
    RangeListInspector(const RangeListInspector&) = delete;
    RangeListInspector& operator=(const RangeListInspector&) = delete;

    virtual void updateButtons() = 0;
    void windowDidResignKey();

    RangePicker& picker() const { return *picker_; }
    WorkbookMgr* mgr() const { return mgr_; }
    Sheet* sheet() const;
    std::string selectedName() const;

protected:
    // Takes the form's widgets; fields[1..3] are the range fields and
    // buttons[3] the run button, which a double click in the list runs too.
    RangeListInspector(const ListFormNib& form, WorkbookEntries entries);

    const ListFormNib& form() const { return form_; }
    // Holds the sheet by key; true when the workbook is another one.
    bool holdSheet(Sheet* sheet, WorkbookMgr* mgr);
    // Shows the form in the shared inspector window under title; current
    // finds the live panel for the window's one watcher, marked by
    // watcherProperty.
    void showInInspector(const char* title, const char* watcherProperty, RangeListInspector* (*current)());
    // Fills the list with the workbook's entries, selecting the one named
    // select if any, without signalling; then updates the buttons.
    void refreshList(const std::string& select);
    // Sets the run button for a complete form and a selected entry, or
    // gives it idleTitle, and enables Add for a form with a name. True
    // when an entry is selected.
    bool updateRunAndAdd(bool complete, std::uint32_t typeWord, const char* command, const char* idleTitle);
    // Runs the selected entry on the sheet, when the run button allows it.
    void runSelected();

    std::unique_ptr<RangePicker> picker_;
    WorkbookMgr* mgr_ = nullptr;
    std::optional<std::uint16_t> sheetKey_;
    bool windowOpen_ = false;

private:
    void workbookWillClose(const void* book);

    ListFormNib form_;
    WorkbookEntries entries_;
};

}  // namespace vorn
