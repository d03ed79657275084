#pragma once
// The Extract Inspector: names, defines, changes, deletes and runs the
// extracts of one workbook, shown in the shared inspector window under
// "Extract Inspector". Its controls are those of "Extract.nib", built in
// code by buildExtractNib. The data, criteria and destination fields are
// filled by range picking (datatools/ui/RangePicking.h).
//
// The panel holds its workbook by a weak handle and its sheet by key: both
// are forgotten when the workbook closes, after which its actions do
// nothing.

#include <QPointer>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

namespace vorn {

class RangePicker;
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

class ExtractInspector {
public:
    static constexpr std::uint32_t kRunTypeWord = 0x05000078u;

    static ExtractInspector& shared();
    static ExtractInspector* existing();
    static void destroyShared();
    ~ExtractInspector();

    void setSheet(Sheet* sheet, WorkbookMgr* mgr);
    void showPanel();

    void add();
    void update();
    void selected();
    void remove();
    // The double click in the list: a run that is not undoable.
    void extract();
    void updateButtons();
    void updateStuff();
    void windowDidResignKey();
    void windowShouldClose();

    const ExtractNib& nib() const { return nib_; }
    RangePicker& picker() const { return *picker_; }
    WorkbookMgr* mgr() const { return mgr_; }
    Sheet* sheet() const;
    std::string selectedName() const;

private:
    ExtractInspector();
    void workbookWillClose(const void* book);

    ExtractNib nib_;
    std::unique_ptr<RangePicker> picker_;
    WorkbookMgr* mgr_ = nullptr;
    std::optional<std::uint16_t> sheetKey_;
    bool windowOpen_ = false;
    bool isEditable_ = false;
};

}  // namespace vorn
