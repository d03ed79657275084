#pragma once
// The Extract Inspector: names, defines, changes, deletes and runs the
// extracts of one workbook, shown in the shared inspector window under
// "Extract Inspector". Its controls are those of "Extract.nib", built in
// code by buildExtractNib. The data, criteria and destination fields are
// filled by range picking; the list, the form, the workbook and its sheet
// are those every range list inspector holds (datatools/ui/RangeListInspector.h).

#include "datatools/ui/RangeListInspector.h"
#include "datatools/ui/SharedPanel.h"

#include <cstdint>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace vorn {

class Sheet;
class WorkbookMgr;

struct ExtractNib {
    QWidget* box = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* dataRange = nullptr;
    QLineEdit* criteriaRange = nullptr;
    QLineEdit* destRange = nullptr;
    QListWidget* scroller = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* updateButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* extractButton = nullptr;
};
ExtractNib buildExtractNib();

class ExtractInspector : public RangeListInspector, public SharedPanel<ExtractInspector> {
public:
    static constexpr std::uint32_t kRunTypeWord = 0x05000078u;

    void setSheet(Sheet* sheet, WorkbookMgr* mgr);
    void showPanel();

    void add();
    void update();
    void selected();
    void remove();
    // The double click in the list: a run that is not undoable.
    void extract();
    void updateButtons() override;
    void updateStuff();
    void windowShouldClose();

    const ExtractNib& nib() const { return nib_; }

private:
    friend class SharedPanel<ExtractInspector>;
    ExtractInspector();

    ExtractNib nib_;
    bool isEditable_ = false;
};

}  // namespace vorn
