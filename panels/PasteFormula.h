#pragma once
// The Formula Builder ("FormulaBuilder.nib"): the names of the formula
// language by category, in their plain or "@" form, with a one-line
// description of the chosen name, and a text in which the user composes a
// formula: a double click inserts a name, the buttons insert operators or
// placeholders, and cells selected on a sheet while the text is a formula
// insert a full reference. "Use" enters the formula's first line into the
// current cell of the workbook that opened the panel.
//
// The panel keeps that workbook until it closes (then "Use" beeps), never
// a pointer past its close. The display texts and descriptions come from
// the string tables "FormulaNames" and "FormulaDescriptions", read on the
// first opening; a missing or damaged table leaves names as they stand
// and descriptions empty.

#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace vorn {

class Sheet;
class TbEditView;
class WorkbookMgr;

class PasteFormula : public QWidget {
public:
    // Made on first use; the first opening reads the tables.
    static PasteFormula& openPanel();
    static PasteFormula* existing();
    static void setSheetInBook(Sheet* sheet, WorkbookMgr* book);
    static void destroyShared();

    ~PasteFormula() override;

    void setSheet(Sheet* sheet, WorkbookMgr* book);
    WorkbookMgr* book() const { return wrkbookMgr_; }

    // The panel's actions.
    void lotusOrExcel();
    void changeList();
    void selectedItem();
    void pasteItem();
    void addToFormula(QPushButton* button);
    void useFormula();
    void cancel();

    // Whether the composed text is a formula; when it is, the workbook's
    // entry field hears that the builder is editing.
    bool editingAFormula();
    void insertInFormula(const std::string& text);

    int type() const { return type_; }
    QComboBox* typeMenu() const { return typeMenu_; }
    QListWidget* functionTypes() const { return functionTypes_; }
    QListWidget* list() const { return list_; }
    QTextEdit* exampleView() const { return exampleView_; }
    QPlainTextEdit* formulaText() const { return formulaText_; }
    const std::vector<QPushButton*>& buttonRow() const { return buttons_; }
    QPushButton* useButton() const { return useButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }

private:
    PasteFormula();
    void firstOpening();
    void reloadNames();
    void tellEntryField(bool editing);
    TbEditView* entryField() const;
    void newSelection(const void* sender, const std::string& range);
    void workbookWillClose(const void* book);

    QComboBox* typeMenu_ = nullptr;
    QListWidget* functionTypes_ = nullptr;
    QListWidget* list_ = nullptr;
    QTextEdit* exampleView_ = nullptr;
    QPlainTextEdit* formulaText_ = nullptr;
    std::vector<QPushButton*> buttons_;
    QPushButton* useButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    std::map<std::string, std::string> nameStrings_;
    std::map<std::string, std::string> aboutStrings_;
    std::vector<std::string> names_;
    WorkbookMgr* wrkbookMgr_ = nullptr;
    int type_ = 0;
    bool isLotus_ = true;
    bool hasOpened_ = false;
    bool isEditing_ = false;
    bool toldEditing_ = false;
};

}  // namespace vorn
