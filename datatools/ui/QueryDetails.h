#pragma once
// The window in which the user edits one query ("QueryDetails.nib", built
// in code, its frame kept under "QueryDetails"): the type, the model file,
// the entity's attributes with one condition per attribute (simple
// queries), the SQL text (raw SQL queries) and where and how the result
// lands (name, range, label, options). It edits the Query Inspector's
// working copy in place and tells its delegate after every change.
//
// Sections by tag: 0 model file, 1 attributes, 2 qualifier, 3 SQL, 4 sheet,
// 5 empty. A simple query shows the buttons of 0, 1, 2 and 4, a raw SQL
// query those of 0, 3 and 4. Attribute lists arrive by drag from the model
// browser into the attributes well; the query's qualifier is only ever the
// printed form of what the qualifier parser read from the conditions.
// QueryDetailsFields.cpp ends the edits of the text fields.

#include "datatools/ui/QueryInfoTableModel.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace vorn {

struct AQuery;
class DragWell;
class RowDragTableView;

class QueryDetailsDelegate {
public:
    virtual ~QueryDetailsDelegate();
    virtual void queryDidChange(AQuery* query) = 0;
    virtual bool queryNameWillChangeTo(const std::string& oldName, const std::string& newName) = 0;
    virtual void queryNameDidChangeTo(const std::string& oldName, const std::string& newName) = 0;
};

class QueryDetails {
public:
    static constexpr const char* kQueryInfoType = "VornQueryInfoPasteboardType";

    QueryDetails();
    ~QueryDetails();
    QueryDetails(const QueryDetails&) = delete;
    QueryDetails& operator=(const QueryDetails&) = delete;

    void setDelegate(QueryDetailsDelegate* delegate) { delegate_ = delegate; }
    AQuery* currentQuery() const { return currentQuery_; }
    void changeCurrentQueryTo(AQuery* query);
    void showDetailsWindow();
    void closeDetailsWindow();
    void endEditingForCurrentQuery();

    // Actions of the controls.
    void queryTypeChanged();
    void setDetailsBox(int tag);
    void modelFileWellChanged();
    // False when the drop was refused or aborted (nothing changed).
    bool attributesWellChanged();
    void removeAttributes();
    void optionChanged();
    // Ending the edit of a text field; false keeps it in editing.
    bool textShouldEndEditing(QWidget* field);

    QWidget* window() const { return window_; }
    int shownSection() const;
    // The tags of the section buttons shown.
    std::vector<int> shownButtons() const;

    struct Controls {
        QComboBox* queryType = nullptr;
        QStackedWidget* sections = nullptr;
        DragWell* modelFileWell = nullptr;
        QLineEdit* modelFileText = nullptr;
        RowDragTableView* attributesTable = nullptr;
        DragWell* attributesWell = nullptr;
        QLabel* attributesEntity = nullptr;
        QLabel* attributesModel = nullptr;
        QPushButton* removeAttributes = nullptr;
        QPlainTextEdit* qualifierText = nullptr;
        QPlainTextEdit* sqlText = nullptr;
        QLineEdit* queryName = nullptr;
        QLineEdit* range = nullptr;
        QLineEdit* rangeName = nullptr;
        QCheckBox* includeTitles = nullptr;
        QCheckBox* dialogErrors = nullptr;
        QCheckBox* placeErrors = nullptr;
        QCheckBox* beforeRecalc = nullptr;
        QCheckBox* commonStyle = nullptr;
        QSpinBox* rowHeight = nullptr;
    };
    const Controls& controls() const { return c_; }
    QueryInfoTableModel& attributes() const { return *model_; }

private:
    void build();
    void readQueryDetails(AQuery* query);
    void setEmptyQuery();
    void setUpDisplayForQueryType(int type);
    void showButtons(const std::vector<int>& tags);
    void readAttributes(const QueryInfo& info);
    bool qualifierEdited(int row, const QString& text);
    void attributesTableEdited();
    void informDelegateQueryChanged();

    QPointer<QWidget> window_;
    Controls c_;
    QueryInfoTableModel* model_ = nullptr;
    QButtonGroup* sectionButtons_ = nullptr;
    std::map<int, QAbstractButton*> buttonsByTag_;
    AQuery* currentQuery_ = nullptr;
    QueryDetailsDelegate* delegate_ = nullptr;
    bool reading_ = false;
};

// Whether the details window takes the path as a model file: a model
// extension, or a SQLite database.
bool isModelFileName(const std::string& path);
// The last component of the path without its extension.
std::string modelNameOf(const std::string& path);

}  // namespace vorn
