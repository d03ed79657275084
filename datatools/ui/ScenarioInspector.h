#pragma once
// The Scenario Inspector: names, defines, changes, removes and runs the
// what-if scenarios of one workbook, shown in the shared inspector window
// under "Scenario Inspector". Its controls are those of "Scenario.nib",
// built in code by buildScenarioNib; the table and input fields are filled
// by range picking. Opening and every update propose ranges from the
// sheet's selection. The list, the form, the workbook and its sheet are
// those every range list inspector holds (datatools/ui/RangeListInspector.h).

#include "datatools/ui/RangeListInspector.h"
#include "datatools/ui/SharedPanel.h"

#include <cstdint>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace vorn {

class AScenario;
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

class ScenarioInspector : public RangeListInspector, public SharedPanel<ScenarioInspector> {
public:
    static constexpr std::uint32_t kRunTypeWord = 0x0500007Cu;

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
    void updateButtons() override;

    const ScenarioNib& nib() const { return nib_; }

private:
    friend class SharedPanel<ScenarioInspector>;
    ScenarioInspector();
    void suckScenarioOff(AScenario& scenario) const;
    void blastScenarioOn(AScenario& scenario);

    ScenarioNib nib_;
};

}  // namespace vorn
