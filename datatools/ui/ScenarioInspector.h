#pragma once
// The Scenario Inspector: names, defines, changes, removes and runs the
// what-if scenarios of one workbook, shown in the shared inspector window
// under "Scenario Inspector". Its controls are those of "Scenario.nib",
// built in code by buildScenarioNib; the table and input fields are filled
// by range picking (datatools/ui/RangePicking.h). Opening and every update
// propose ranges from the sheet's selection.
//
// The workbook is held by a weak handle and the sheet by key; both are
// forgotten when the workbook closes.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace vorn {

class AScenario;
class RangePicker;
class Sheet;
class WorkbookMgr;

struct ScenarioNib {
    QWidget* box = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* table = nullptr;
    QLineEdit* input1 = nullptr;
    QLineEdit* input2 = nullptr;
    QListWidget* scroller = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* changeButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* dragButton = nullptr;
};
ScenarioNib buildScenarioNib();

class ScenarioInspector {
public:
    static constexpr std::uint32_t kRunTypeWord = 0x0500007Cu;

    static ScenarioInspector& shared();
    static ScenarioInspector* existing();
    static void destroyShared();
    ~ScenarioInspector();

    void setSheet(Sheet* sheet, WorkbookMgr* mgr);
    void openPanel();
    void update();
    void hidePanel();

    void add();
    void change();
    void remove();
    void select();
    // The double click in the list.
    void doIt();
    void updateButtons();
    void windowDidResignKey();

    const ScenarioNib& nib() const { return nib_; }
    RangePicker& picker() const { return *picker_; }
    WorkbookMgr* mgr() const { return mgr_; }
    Sheet* sheet() const;
    std::string selectedName() const;

private:
    ScenarioInspector();
    void suckScenarioOff(AScenario& scenario) const;
    void blastScenarioOn(AScenario& scenario);
    void workbookWillClose(const void* book);

    ScenarioNib nib_;
    std::unique_ptr<RangePicker> picker_;
    WorkbookMgr* mgr_ = nullptr;
    std::optional<std::uint16_t> sheetKey_;
    bool windowOpen_ = false;
};

}  // namespace vorn
