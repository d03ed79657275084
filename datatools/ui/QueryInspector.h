#pragma once
// The Query Inspector ("Query.nib", built in code): lists the queries of
// the front workbook, makes new ones, deletes and runs the selected one,
// and hands a working copy of the selected query to the query details
// window, whose delegate it is. Every edit there replaces the workbook's
// stored query at once. It follows the front workbook and sheet as the
// other inspector panels do (panels/BasicTool.h), so it forgets a workbook
// when it closes.

#include "datatools/AQuery.h"
#include "datatools/ui/QueryDetails.h"
#include "datatools/ui/SharedPanel.h"
#include "panels/BasicTool.h"

#include <QTimer>

#include <memory>
#include <string>

class QListWidget;
class QPushButton;
class QWidget;

namespace vorn {

struct QueryNib {
    QWidget* box = nullptr;
    QListWidget* queryList = nullptr;
    QPushButton* newButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* runButton = nullptr;
};
QueryNib buildQueryNib();

// "UntitledQuery%u" with a counter of the program run, from 0 on.
std::string createDefaultQueryName();
// Tests start the counter again.
void resetDefaultQueryNames();

class QueryInspector : public BasicTool, public QueryDetailsDelegate, public SharedPanel<QueryInspector> {
public:
    static QueryInspector& queryInspector() { return shared(); }
    ~QueryInspector() override;

    void openPanel();
    void hidePanel();
    void update();
    void reloadList();

    void browserQueryChanged();
    void currentQueryChanged();
    void updateButtons();
    void showDetailsWindow();
    void newQuery();
    void deleteQuery();
    void runQuery();

    void queryDidChange(AQuery* query) override;
    bool queryNameWillChangeTo(const std::string& oldName, const std::string& newName) override;
    void queryNameDidChangeTo(const std::string& oldName, const std::string& newName) override;
    void sheetNameChanged(const Notification& note) override;

    const QueryNib& nib() const { return nib_; }
    QueryDetails& details() const { return *details_; }
    AQuery& editedQuery() { return editedQuery_; }
    std::string selectedName() const;

protected:
    void sheetChanged() override;

private:
    friend class SharedPanel<QueryInspector>;
    QueryInspector();

    QueryNib nib_;
    std::unique_ptr<QueryDetails> details_;
    AQuery editedQuery_;
    WorkbookMgr* shownMgr_ = nullptr;
    bool windowOpen_ = false;
    QTimer deferredUpdate_;
    QTimer deferredSelection_;
};

}  // namespace vorn
