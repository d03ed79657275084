#pragma once
// The Label Inspector ("LabelPanel.nib"), a page of the shared inspector
// window: the labels (named ranges) of a workbook, with a name field, an
// address field, a grow switch and Add, Update, Delete and Go To. The
// address field can be filled by pointing: with a reference selected in it,
// the user clicks into the workbook window and drags a range, and the
// picked range replaces the text.
//
// The panel keeps its workbook and the sheet's key through BasicTool, never
// a pointer across a close: once the workbook closes or the sheet goes, the
// actions that need a sheet do nothing.

#include "engine/CellAddress.h"
#include "panels/BasicTool.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vorn {

class SheetView;

// The reference text the panel writes: "\"sheet\"!A1" for one cell (or a
// second corner of no cell), "\"sheet\"!A1:B3" for a range; without a sheet
// name (a sheet that is gone) the range alone.
std::string labelReferenceText(const std::string* sheetName, CellAddress first, CellAddress second);

class LabelPanel : public QWidget, public BasicTool {
public:
    // The shared panel, made on first use, shown in the inspector window.
    static LabelPanel& openPanel();
    // Made on first use, then handed the sheet and workbook.
    static LabelPanel& setSheetAndMgr(Sheet* sheet, WorkbookMgr* mgr);
    static LabelPanel* existing();
    static void reloadShared();
    static void hidePanel();
    // For tests: drops the shared panel.
    static void destroyShared();

    ~LabelPanel() override;

    void showInInspector();
    void reload();
    void close();

    // The buttons' actions.
    void addName();
    void updateName();
    void deleteName();
    void gotoRange();
    void doubleGoto();
    // A label chosen in the list.
    void selectedACell();
    void updateButtons();
    // The inspector window stopped being the key window: starts range
    // picking when a reference is selected in the remembered field.
    void windowDidResignKey();
    bool isPicking() const { return hasNote_; }

    QListWidget* scroller() const { return scroller_; }
    QLineEdit* nameField() const { return nameField_; }
    QLineEdit* addressField() const { return addressField_; }
    QCheckBox* growSwitch() const { return growSwitch_; }
    QPushButton* addButton() const { return addButton_; }
    QPushButton* updateButton() const { return updateButton_; }
    QPushButton* deleteButton() const { return deleteButton_; }
    QPushButton* gotoButton() const { return gotoButton_; }

    void sheetNameChanged(const Notification& note) override;

protected:
    void sheetChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LabelPanel();
    void resetFields();
    void reloadList();
    std::string sheetNameOf(std::uint16_t key) const;
    // The address field read as a reference on the panel's sheet: the
    // corners in order and the sheet key; none (after the "Label Error"
    // alert when asked) when it is not one.
    struct Reference {
        CellAddress first;
        CellAddress second;
        std::uint16_t key = 0;
    };
    std::optional<Reference> readAddress(bool alert) const;
    std::string selectedLabel() const;
    void loadLabel(const std::string& name);
    void newSelection(const Notification& note);
    void stopPicking();

    QListWidget* scroller_ = nullptr;
    QLineEdit* nameField_ = nullptr;
    QLineEdit* addressField_ = nullptr;
    QCheckBox* growSwitch_ = nullptr;
    QPushButton* addButton_ = nullptr;
    QPushButton* updateButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* gotoButton_ = nullptr;
    bool windowOpen_ = false;
    bool hasNote_ = false;
    // The workbook whose fields are shown; compared only, never followed.
    const WorkbookMgr* shownBook_ = nullptr;
    // The field being edited that may receive a picked range.
    QPointer<QLineEdit> rememberedField_;
    QPointer<SheetView> pickingView_;
    QPointer<QWidget> watchedWindow_;
};

}  // namespace vorn
