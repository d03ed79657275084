/*
 * Lists the queries of the current workbook and lets the user create, edit, delete and run them.
 * Selecting a name loads the stored query into editedQuery_, and the details window edits that
 * copy through a pointer. Its delegate calls bring changes back: queryDidChange updates the stored
 * entry of the same name, and a rename removes the old entry and adds the copy under the new name.
 * List rebuilds run with signals blocked, so that the selection handler does not reload the copy
 * midway.
 */
#include "datatools/ui/QueryInspector.h"

#include "datatools/WorkbookQuerys.h"
#include "datatools/ui/InspectorPanelSupport.h"
#include "panels/FrontWorkbookCommand.h"
#include "panels/InspectorController.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace vorn {

namespace {

unsigned& defaultNameCounter() {
    static unsigned counter = 0;
    return counter;
}

}  // namespace

std::string createDefaultQueryName() {
    char text[32];
    // The counter moves on with each call, so after a reset the names are UntitledQuery0,
    // UntitledQuery1 and so on.
    std::snprintf(text, sizeof text, "UntitledQuery%u", defaultNameCounter()++);
    return text;
}

void resetDefaultQueryNames() { defaultNameCounter() = 0; }

QueryNib buildQueryNib() {
    QueryNib nib;
    nib.box = new QWidget;
    auto* column = new QVBoxLayout(nib.box);
    nib.queryList = new QListWidget(nib.box);
    nib.queryList->setSelectionMode(QAbstractItemView::SingleSelection);
    column->addWidget(nib.queryList);
    auto* buttons = new QHBoxLayout;
    nib.newButton = new QPushButton(QStringLiteral("New"), nib.box);
    nib.deleteButton = new QPushButton(QStringLiteral("Delete"), nib.box);
    nib.runButton = new QPushButton(QStringLiteral("Run"), nib.box);
    for (QPushButton* b : {nib.newButton, nib.deleteButton, nib.runButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    return nib;
}

QueryInspector::QueryInspector() : nib_(buildQueryNib()), details_(std::make_unique<QueryDetails>()) {
    editedQuery_.init();
    details_->setDelegate(this);
    QObject::connect(nib_.queryList, &QListWidget::itemSelectionChanged, [this] { browserQueryChanged(); });
    QObject::connect(nib_.queryList, &QListWidget::itemDoubleClicked, [this] { showDetailsWindow(); });
    QObject::connect(nib_.newButton, &QPushButton::clicked, [this] { newQuery(); });
    QObject::connect(nib_.deleteButton, &QPushButton::clicked, [this] { deleteQuery(); });
    QObject::connect(nib_.runButton, &QPushButton::clicked, [this] { runQuery(); });
    deferredUpdate_.setSingleShot(true);
    // A rename arrives from inside textShouldEndEditing. The short delay lets that call return
    // before update rereads the fields it is working on.
    deferredUpdate_.setInterval(1);
    QObject::connect(&deferredUpdate_, &QTimer::timeout, [this] { update(); });
    deferredSelection_.setSingleShot(true);
    deferredSelection_.setInterval(100);
    QObject::connect(&deferredSelection_, &QTimer::timeout, [this] { browserQueryChanged(); });
    updateButtons();
}

QueryInspector::~QueryInspector() {
    // Clearing the query ends its edits, which may still call back into this object and write to
    // editedQuery_, so it has to come before the details window and the copy are released.
    details_->changeCurrentQueryTo(nullptr);
    details_.reset();
    editedQuery_.free();
    delete nib_.box;
}

std::string QueryInspector::selectedName() const { return selectedListText(nib_.queryList); }

void QueryInspector::openPanel() {
    InspectorController::shared().showPage(nib_.box, this, "Query Inspector");
    windowOpen_ = true;
}

void QueryInspector::hidePanel() {
    if (windowOpen_) InspectorController::close();
    windowOpen_ = false;
    setSheet(nullptr, nullptr);
    details_->closeDetailsWindow();
}

void QueryInspector::sheetChanged() {
    // A closed workbook, or another one: the list follows.
    if (mgr() == shownMgr_ && mgr()) {
        // The working copy reads and writes its texts against the sheet
        // shown now; the one before may be gone.
        editedQuery_.theSheet = sheet();
        return;
    }
    shownMgr_ = mgr();
    // The working copy must not keep a sheet of a closed workbook.
    if (!mgr()) editedQuery_.theSheet = nullptr;
    reloadList();
    if (mgr() && numQueries(mgr()->document()) > 0) {
        // The signal stays blocked because browserQueryChanged is called below in any case, also
        // when the list is empty and the details must be cleared.
        const QSignalBlocker quiet(nib_.queryList);
        nib_.queryList->setCurrentRow(0);
        nib_.queryList->item(0)->setSelected(true);
    }
    browserQueryChanged();
}

void QueryInspector::reloadList() {
    // Unblocked, clear could report a lost selection and so empty the details window. The
    // selection is lost here; callers that need one set it again.
    const QSignalBlocker quiet(nib_.queryList);
    nib_.queryList->clear();
    if (!mgr()) return;
    const WorkbookDocument& book = mgr()->document();
    // The table's key order, which nameOfQuery also follows, in one walk.
    QStringList names;
    for (const auto& entry : book.tables.queries) names.push_back(QString::fromStdString(entry.first));
    nib_.queryList->addItems(names);
}

void QueryInspector::update() {
    if (!windowOpen_) return;
    reloadList();
    currentQueryChanged();
}

void QueryInspector::sheetNameChanged(const Notification&) { currentQueryChanged(); }

void QueryInspector::updateButtons() {
    const bool selected = !selectedName().empty();
    nib_.deleteButton->setEnabled(selected);
    nib_.runButton->setEnabled(selected);
    nib_.newButton->setEnabled(mgr() != nullptr);
}

void QueryInspector::browserQueryChanged() {
    deferredSelection_.stop();
    const std::string name = selectedName();
    AQuery* stored = !name.empty() && mgr() ? findQuery(mgr()->document(), name) : nullptr;
    if (stored) {
        stored->theSheet = sheet();
        // Edits must end before free and init, since the details window writes into this same
        // object and would otherwise put the old texts into the new query.
        details_->endEditingForCurrentQuery();
        editedQuery_.free();
        editedQuery_.init();
        editedQuery_.init(stored);
        editedQuery_.theSheet = sheet();
        details_->changeCurrentQueryTo(&editedQuery_);
    } else {
        details_->changeCurrentQueryTo(nullptr);
    }
    updateButtons();
}

void QueryInspector::currentQueryChanged() {
    if (details_->currentQuery()) details_->changeCurrentQueryTo(&editedQuery_);
    if (mgr()) {
        // The row is looked up by name because a rebuilt list or a rename can move it.
        const int row = findQueryNum(mgr()->document(), editedQuery_.name);
        const QSignalBlocker quiet(nib_.queryList);
        if (row >= 0 && row < nib_.queryList->count()) {
            nib_.queryList->setCurrentRow(row);
            nib_.queryList->item(row)->setSelected(true);
        }
    }
    updateButtons();
}

void QueryInspector::showDetailsWindow() { details_->showDetailsWindow(); }

void QueryInspector::newQuery() {
    if (!mgr()) return;
    WorkbookDocument& book = mgr()->document();
    // Names already taken are skipped below: with UntitledQuery0 and UntitledQuery1 in the
    // workbook, a fresh counter ends at UntitledQuery2.
    std::string name = createDefaultQueryName();
    details_->endEditingForCurrentQuery();
    editedQuery_.free();
    editedQuery_.init();
    while (findQuery(book, name)) name = createDefaultQueryName();
    editedQuery_.setName(name);
    editedQuery_.theSheet = sheet();
    // The query enters the workbook before it is shown, so that later edits find an entry of that
    // name to update.
    addQuery(book, &editedQuery_);
    details_->changeCurrentQueryTo(&editedQuery_);
    details_->showDetailsWindow();
    reloadList();
    const int row = findQueryNum(book, name);
    {
        const QSignalBlocker quiet(nib_.queryList);
        if (row >= 0) {
            nib_.queryList->setCurrentRow(row);
            nib_.queryList->item(row)->setSelected(true);
        }
    }
    updateButtons();
}

void QueryInspector::deleteQuery() {
    const std::string name = selectedName();
    if (!mgr() || name.empty()) return;
    vorn::deleteQuery(mgr()->document(), name);
    reloadList();
    // Until the timer fires, the details window still shows the deleted query's copy.
    // browserQueryChanged then finds no selection and clears it, unless the user has picked
    // another query by then.
    deferredSelection_.start();
}

void QueryInspector::runQuery() {
    const std::string name = selectedName();
    if (!mgr() || name.empty()) return;
    // The name travels as a property of the sending button, so it must be set before the command
    // goes out.
    nib_.runButton->setProperty("argument", QString::fromStdString(name));
    sendToFrontWorkbook("query:", nib_.runButton);
}

void QueryInspector::queryDidChange(AQuery* query) {
    if (!mgr() || !query) return;
    // The entry is addressed by name, so a rename must not come through here; it has its own two
    // callbacks.
    updateQuery(mgr()->document(), query->name, query);
}

bool QueryInspector::queryNameWillChangeTo(const std::string&, const std::string& newName) {
    return mgr() && !newName.empty() && !findQuery(mgr()->document(), newName);
}

void QueryInspector::queryNameDidChangeTo(const std::string& oldName, const std::string&) {
    if (!mgr()) return;
    vorn::deleteQuery(mgr()->document(), oldName);
    // setName has already run on editedQuery_, so this adds it under the new name.
    addQuery(mgr()->document(), &editedQuery_);
    deferredUpdate_.start();
}

}  // namespace vorn
