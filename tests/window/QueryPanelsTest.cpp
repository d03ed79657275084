// The Query Inspector, the query details window and the model browser over
// a document window and the shop database: new and renamed queries,
// attribute lists dragged from the browser, and a run undone.
#include "WindowTestSupport.h"

#include "datatools/AQuery.h"
#include "datatools/DataTools.h"
#include "datatools/QueryInfo.h"
#include "datatools/QueryRunner.h"
#include "datatools/WorkbookQuerys.h"
#include "datatools/ui/DataToolInspectors.h"
#include "datatools/ui/DragWell.h"
#include "datatools/ui/ModelBrowser.h"
#include "datatools/ui/QueryDetails.h"
#include "datatools/ui/QueryInspector.h"
#include "datatools/ui/RowDragTableView.h"
#include "engine/ACell.h"
#include "engine/Sheet.h"
#include "panels/FrontWorkbookCommand.h"
#include "panels/InspectorController.h"
#include "tests/common/LayerGuard.h"
#include "tests/common/ShopDatabase.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QUrl>


#include <filesystem>
#include <memory>

namespace vorn {

namespace {

class QueryPanelsTest : public WindowTest {
    // Being a member, it is built before the constructor body and destroyed after the destructor
    // body, so it outlasts the panels that the destructor takes down.
    LayerGuard<installDatatools, uninstallDatatools> datatools_;

protected:
    // The inspector controller and the default query names are shared by the whole process.
    // Without this reset the names a test expects, such as UntitledQuery0, would depend on the
    // tests run before it.
    QueryPanelsTest() {
        InspectorController::destroyShared();
        resetDefaultQueryNames();
    }
    ~QueryPanelsTest() override {
        destroyDataToolPanels();
        ModelBrowser::setModelFolders({});
        InspectorController::destroyShared();
        // The run test installs a route that captures its local variables by reference, so the
        // route has to be removed before another test can send a command through it.
        setFrontWorkbookCommandRoute(nullptr);
        forgetQueryDataSources();
    }

    std::string makeShop() { return makeShopIn(dir.path().toStdString()); }
    // Puts a query into the document directly, without the panels. The local query is freed after
    // addQuery and the document still finds the query by name later, so the document does not
    // depend on this object.
    static void addStoredQuery(WorkbookMgr& book, const std::string& name, const std::string& sql = {},
                               const std::string& model = {}, const std::string& range = {}) {
        AQuery q;
        q.init();
        q.theSheet = book.theSheet();
        q.setName(name);
        // The SQL text decides the type: without text the query is a simple one, with text a raw
        // SQL one.
        q.type = sql.empty() ? AQuery::kSimpleQuery : AQuery::kRawSQLQuery;
        q.setModelPath(model);
        if (!range.empty()) q.setRange(range);
        q.setSQL(sql);
        addQuery(book.document(), &q);
        q.free();
    }
    // Goes through the command by its name, which also ties the inspector to the window's
    // workbook, and then hands out the shared instance. The reference is good until the fixture's
    // destructor destroys the panels.
    static QueryInspector& openInspector(WorkbookWindow* window) {
        EXPECT_TRUE(performDataToolInspectorCommand("queryInspector:", &window->mgr()));
        return QueryInspector::queryInspector();
    }
    static bool rename(QueryDetails& details, const char* name) {
        QLineEdit* field = details.controls().queryName;
        field->setText(name);
        // QLineEdit::setText clears the modified flag, so the flag is set afterwards to make the
        // text look typed by the user. The result is false when the name is refused and the field
        // stays in editing.
        field->setModified(true);
        return details.textShouldEndEditing(field);
    }
    static std::vector<std::string> listed(const QListWidget* list) {
        std::vector<std::string> names;
        for (int i = 0; i < list->count(); ++i) names.push_back(list->item(i)->text().toStdString());
        return names;
    }
    // The browser's drag data for the entity (and attribute, when given).
    static std::unique_ptr<QMimeData> browserDrag(const std::string& entity, int attribute = -1) {
        // The columns are selected from left to right, because the choice in one column fills the
        // next: model, entity, attribute. The first model listed is used, so a test needs the
        // wanted model in that place.
        ModelBrowser& browser = ModelBrowser::shared();
        browser.column(0)->item(0)->setSelected(true);
        const auto found = browser.column(1)->findItems(QString::fromStdString(entity), Qt::MatchExactly);
        // A fatal ASSERT cannot be used in a function that returns a value, so a missing entity is
        // reported here and given back as nullptr, which the caller has to check.
        EXPECT_EQ(found.size(), 1);
        if (found.isEmpty()) return nullptr;
        found.front()->setSelected(true);
        // The default of -1 selects no attribute, and the drag then carries the whole entity.
        if (attribute >= 0) browser.column(2)->item(attribute)->setSelected(true);
        return std::unique_ptr<QMimeData>(browser.dragWell()->makeMimeData());
    }
};

}  // namespace

TEST_F(QueryPanelsTest, NewQueriesTakeTheFreeDefaultNamesAndUsedNamesAreRefused) {
    WorkbookWindow* window = newWindow();
    WorkbookMgr& book = window->mgr();
    // Occupies number 1 in advance. The first new query then takes UntitledQuery0, and the second
    // skips the used name and takes UntitledQuery2.
    addStoredQuery(book, "UntitledQuery1");
    QueryInspector& panel = openInspector(window);
    EXPECT_EQ(InspectorController::inspectorWindow()->windowTitle(), QStringLiteral("Query Inspector"));
    EXPECT_EQ(listed(panel.nib().queryList), std::vector<std::string>{"UntitledQuery1"});
    EXPECT_TRUE(panel.nib().runButton->isEnabled());

    panel.nib().newButton->click();
    EXPECT_EQ(panel.selectedName(), "UntitledQuery0");
    EXPECT_TRUE(book.document().hasChanged());
    panel.nib().newButton->click();
    EXPECT_EQ(panel.selectedName(), "UntitledQuery2");
    QueryDetails& details = panel.details();
    // The details window works on the inspector's own edited query, not on a copy, so an edit made
    // there shows in editedQuery() without being carried over.
    ASSERT_EQ(details.currentQuery(), &panel.editedQuery());
    EXPECT_TRUE(details.window()->isVisible());
    EXPECT_EQ(details.controls().queryName->text(), QStringLiteral("UntitledQuery2"));

    // Any used name, its own included, keeps the field in editing.
    EXPECT_FALSE(rename(details, "UntitledQuery1"));
    EXPECT_FALSE(rename(details, "UntitledQuery2"));
    EXPECT_EQ(panel.editedQuery().name, "UntitledQuery2");
    EXPECT_TRUE(rename(details, "Parts"));
    // The list follows a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.selectedName() == "Parts"; }, 10000));
    // UntitledQuery0, UntitledQuery1 and Parts: the rename replaced the stored UntitledQuery2 and
    // did not add a fourth query beside it.
    EXPECT_EQ(numQueries(book.document()), 3);
    EXPECT_NE(findQuery(book.document(), "Parts"), nullptr);
    EXPECT_EQ(findQuery(book.document(), "UntitledQuery2"), nullptr);
    EXPECT_EQ(panel.selectedName(), "Parts");

    // An edit of the working copy reaches the workbook at once.
    QLineEdit* label = details.controls().rangeName;
    label->setText("Result");
    label->setModified(true);
    EXPECT_TRUE(details.textShouldEndEditing(label));
    EXPECT_EQ(findQuery(book.document(), "Parts")->label, "Result");
    QLineEdit* range = details.controls().range;
    range->setText(QString(891, QLatin1Char('A')));
    range->setModified(true);
    EXPECT_FALSE(details.textShouldEndEditing(range));

    // The range field still holds the refused text at this point, and the deletion goes through
    // all the same.
    panel.nib().deleteButton->click();
    EXPECT_EQ(findQuery(book.document(), "Parts"), nullptr);
    // The workbook loses the query at once, but the details window is emptied later from the event
    // loop, so the test has to wait for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return details.currentQuery() == nullptr; }, 10000));
    EXPECT_FALSE(panel.nib().deleteButton->isEnabled());
}

TEST_F(QueryPanelsTest, ClosingTheWorkbookEmptiesTheQueryInspector) {
    WorkbookWindow* window = newWindow();
    addStoredQuery(window->mgr(), "q");
    QueryInspector& panel = openInspector(window);
    ASSERT_NE(panel.details().currentQuery(), nullptr);
    // Closes the window together with its workbook, so the window pointer must not be used from
    // here on. The panel is shared and lives on.
    windows.clear();
    EXPECT_EQ(panel.mgr(), nullptr);
    EXPECT_EQ(panel.nib().queryList->count(), 0);
    EXPECT_EQ(panel.details().currentQuery(), nullptr);
    // With no workbook left, a new query and a run have nothing to work on; both have to return
    // quietly and leave the list empty.
    panel.nib().newButton->click();
    panel.runQuery();
    EXPECT_EQ(panel.nib().queryList->count(), 0);
}

TEST_F(QueryPanelsTest, AttributeListsDraggedFromTheModelBrowserFillTheTable) {
    const std::string model = makeShop();
    // The folder is set before the browser is first asked for, and the model made above is the one
    // model in it, so column 0 has a single entry.
    ModelBrowser::setModelFolders({dir.path().toStdString()});
    WorkbookWindow* window = newWindow();
    WorkbookMgr& book = window->mgr();
    QueryInspector& panel = openInspector(window);
    panel.nib().newButton->click();
    QueryDetails& details = panel.details();
    DragWell* well = details.controls().attributesWell;
    ModelBrowser& browser = ModelBrowser::shared();
    ASSERT_EQ(browser.column(0)->count(), 1);
    EXPECT_EQ(browser.column(0)->item(0)->text(), QStringLiteral("Shop"));
    browser.column(0)->item(0)->setSelected(true);
    EXPECT_EQ(browser.modelPathText()->text().toStdString(), model);
    // With just a model selected the well offers the model file itself. Once an entity is selected
    // as well, the drag carries an attribute list instead.
    EXPECT_EQ(browser.dragWell()->filenames(), std::vector<std::string>{model});

    std::unique_ptr<QMimeData> items = browserDrag("Item");
    ASSERT_TRUE(items);
    EXPECT_TRUE(items->hasFormat(QStringLiteral("application/x-vorn-VornQueryInfoPasteboardType")));
    // The list ends with a NUL byte that belongs to the data; a list that arrives without its last
    // byte is refused.
    EXPECT_TRUE(items->data(QStringLiteral("application/x-vorn-VornQueryInfoPasteboardType")).endsWith('\0'));
    ASSERT_TRUE(well->takeDrop(items.get()));
    QueryInfoTableModel& table = details.attributes();
    // The entity has ten attributes, one row for each. Column 0 holds the name, column 1 the value
    // class and column 2 the condition.
    ASSERT_EQ(table.rowCount(), 10);
    EXPECT_EQ(table.index(3, 0).data().toString(), QStringLiteral("price"));
    EXPECT_EQ(table.index(3, 1).data().toString(), QStringLiteral("NSNumber"));
    EXPECT_EQ(details.controls().attributesEntity->text(), QStringLiteral("Item"));
    EXPECT_EQ(details.controls().attributesModel->text(), QStringLiteral("Shop"));
    const AQuery* stored = findQuery(book.document(), "UntitledQuery0");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->modelPath, model);
    QueryInfo storedList;
    // The drop has to reach the workbook's stored query and not just the table, so the stored text
    // is parsed again and its attributes are counted.
    storedList.loadFromDataStream(stored->attributes);
    EXPECT_EQ(storedList.attributes().size(), 10u);

    // A condition typed for price becomes the query's qualifier.
    EXPECT_TRUE(table.setData(table.index(3, 2), QStringLiteral("> 1"), Qt::EditRole));
    // The attribute name and the condition are joined, so "price" and "> 1" give "price > 1". A
    // text that adds a second statement is refused, and both the qualifier and the cell keep the
    // earlier condition.
    EXPECT_FALSE(table.setData(table.index(3, 2), QStringLiteral("> 1; DELETE FROM item"), Qt::EditRole));
    EXPECT_EQ(findQuery(book.document(), "UntitledQuery0")->qualifier, "price > 1");
    EXPECT_EQ(table.index(3, 2).data().toString(), QStringLiteral("> 1"));

    // More of the same entity are appended without a question.
    std::unique_ptr<QMimeData> price = browserDrag("Item", 3);
    ASSERT_TRUE(well->takeDrop(price.get()));
    // Ten rows and one more make 11, although price is already in row 3: an attribute that is
    // dropped again is appended and not merged.
    EXPECT_EQ(table.rowCount(), 11);
    EXPECT_TRUE(alerts.alerts().empty());

    // Another entity asks first; Abort keeps everything.
    std::unique_ptr<QMimeData> depts = browserDrag("Dept");
    // The answer is queued before the drop, because the question is asked and answered inside
    // takeDrop.
    alerts.queueAnswer(AlertAlternateReturn);
    // The result is true although the user aborted: it tells that the well took the drop, not that
    // the table changed.
    EXPECT_TRUE(well->takeDrop(depts.get()));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, "Alert");
    EXPECT_EQ(alerts.alerts()[0].message, "Remove attributes for entity [Item]?");
    EXPECT_EQ(table.rowCount(), 11);
    EXPECT_EQ(details.controls().attributesEntity->text(), QStringLiteral("Item"));
    alerts.queueAnswer(AlertDefaultReturn);
    well->takeDrop(depts.get());
    // The 11 rows of Item are gone and the two attributes of Dept stand in their place, not after
    // them.
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(details.controls().attributesEntity->text(), QStringLiteral("Dept"));
}

TEST_F(QueryPanelsTest, DropsThatAreNoWholeAttributeListChangeNothing) {
    WorkbookWindow* window = newWindow();
    QueryInspector& panel = openInspector(window);
    panel.nib().newButton->click();
    QueryDetails& details = panel.details();
    // Builds a list that is well formed, so that the last entry below differs from good data by
    // its missing last byte alone.
    QueryDragInfo info;
    info.setModelPath("/elsewhere/Other.eomodeld");
    info.setEntity("Thing", {"{name = a; valueClassName = NSString; }"});
    const std::string good = info.pasteboardData();
    // In order: nothing but a terminator, a byte that is not valid UTF-8, text that is no list,
    // and good data cut short by one byte. The lengths are given explicitly because a QByteArray
    // made from a C string would stop at the first NUL.
    const QByteArray bad[] = {
        QByteArray("\0", 1),
        QByteArray("{EntityKey = \"\xff\"; }\0", 21),
        QByteArray("not a list\0", 11),
        QByteArray(good.data(), qsizetype(good.size() - 1)),
    };
    const QString type = DragWell::mimeTypeFor(QueryDetails::kQueryInfoType);
    for (const QByteArray& bytes : bad) {
        QMimeData data;
        data.setData(type, bytes);
        // The result is left unchecked, since the well may take a drop whose content the details
        // window then rejects. What counts is the state afterwards.
        details.controls().attributesWell->takeDrop(&data);
        EXPECT_EQ(details.attributes().rowCount(), 0);
        // The new query starts with an empty model path and attribute list, so a model path set
        // before the list was found to be bad would show up here.
        EXPECT_EQ(panel.editedQuery().modelPath, "");
        EXPECT_EQ(panel.editedQuery().attributes, "");
    }
    EXPECT_TRUE(alerts.alerts().empty());
    // A file dropped on the attributes well is no attribute list either.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.txt"))});
    // The well itself takes the file, hence true, but no attribute comes of it.
    EXPECT_TRUE(details.controls().attributesWell->takeDrop(&files));
    EXPECT_EQ(details.attributes().rowCount(), 0);
}

TEST_F(QueryPanelsTest, TheSectionsFollowTheQueryType) {
    WorkbookWindow* window = newWindow();
    addStoredQuery(window->mgr(), "sql", "SELECT 1");
    QueryInspector& panel = openInspector(window);
    QueryDetails& details = panel.details();
    // A raw SQL query offers the sections 0, 3 and 4; a simple one offers 0, 1, 2 and 4.
    EXPECT_EQ(details.shownButtons(), (std::vector<int>{0, 3, 4}));
    details.setDetailsBox(3);
    EXPECT_EQ(details.shownSection(), 3);
    details.controls().queryType->setCurrentIndex(0);
    details.queryTypeChanged();
    EXPECT_EQ(details.shownButtons(), (std::vector<int>{0, 1, 2, 4}));
    // Section 3 was open and is not offered for a simple query, so the window moves to section 4
    // and does not go on showing a section without a button.
    EXPECT_EQ(details.shownSection(), 4);
    EXPECT_EQ(findQuery(window->mgr().document(), "sql")->type, AQuery::kSimpleQuery);
    // A number that matches no offered section is ignored, and section 4 stays open.
    details.setDetailsBox(9);
    EXPECT_EQ(details.shownSection(), 4);
    // A model path of another kind, or of no file, stays in editing.
    QLineEdit* modelField = details.controls().modelFileText;
    for (const char* text : {"/tmp/model.txt", "/no/such/Shop.eomodeld"}) {
        modelField->setText(text);
        modelField->setModified(true);
        EXPECT_FALSE(details.textShouldEndEditing(modelField)) << text;
        // The refusal holds the field in editing, but the text is stored in the workbook's query
        // even so. A stored model path can therefore name a file that does not exist.
        EXPECT_EQ(findQuery(window->mgr().document(), "sql")->modelPath, text);
    }
}

TEST_F(QueryPanelsTest, RunFillsTheRangeFromTheDatabaseAndUndoQueryRestoresIt) {
    WorkbookWindow* window = newWindow();
    WorkbookMgr& book = window->mgr();
    // Gives A1 a value before the run, so that the undo has something to bring back.
    book.theSheet()->cells.newCell(makeAddress(0, 0))->setString("old");
    addStoredQuery(book, "Parts", "SELECT name, price FROM item ORDER BY id", makeShop(), "A1:B3");
    QueryInspector& panel = openInspector(window);
    ASSERT_EQ(panel.selectedName(), "Parts");
    std::vector<std::string> sent;
    // Notes each command with its argument before passing it on to the window. The query's name
    // travels as the "argument" property of the sender, which makes the entry "query: Parts".
    setFrontWorkbookCommandRoute([&](const std::string& name, QObject* sender) {
        sent.push_back(name + " " + sender->property("argument").toString().toStdString());
        return window->performSelector(name, sender);
    });
    panel.nib().runButton->click();
    // Gives queued events their turn before the results are read.
    QApplication::processEvents();
    EXPECT_EQ(sent, std::vector<std::string>{"query: Parts"});
    EXPECT_EQ(shown(window, 0, 0), "Bolt");
    EXPECT_EQ(book.undoMgr().undoName(), "Undo Query");
    EXPECT_TRUE(window->performSelector("undo:", nullptr));
    QApplication::processEvents();
    EXPECT_EQ(shown(window, 0, 0), "old");
    // A2 was empty before the query ran, so the undo has to clear the cells it filled as well as
    // restore A1.
    EXPECT_EQ(shown(window, 1, 0), "");
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(QueryPanelsTest, TheModelBrowserTakesModelFilesAndApplicationsDroppedOnItsWell) {
    const std::string model = makeShop();
    std::filesystem::create_directories(path("Tool.app/Resources"));
    // The model is a folder and not a single file, so the copy has to be recursive.
    std::filesystem::copy(model, path("Tool.app/Resources/Inside.eomodeld"), std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(path("empty"));
    // An empty model folder makes the browser start without models, so whatever it lists later
    // came from the drop.
    ModelBrowser::setModelFolders({path("empty")});
    ModelBrowser& browser = ModelBrowser::shared();
    EXPECT_EQ(browser.column(0)->count(), 0);
    QMimeData drop;
    // The application comes first and adds the model found in its Resources. The plain model
    // folder then stops the drop, so the second mention of the application adds no further entry.
    drop.setUrls({QUrl::fromLocalFile(QString::fromStdString(path("Tool.app"))),
                  QUrl::fromLocalFile(QString::fromStdString(model)),
                  QUrl::fromLocalFile(QString::fromStdString(path("Tool.app")))});
    EXPECT_TRUE(browser.dragWell()->takeDrop(&drop));
    // The folder model ends the drop; what came before it stays.
    EXPECT_EQ(browser.modelPaths(), std::vector<std::string>{path("Tool.app/Resources/Inside.eomodeld")});
    ASSERT_EQ(browser.column(0)->count(), 1);
    EXPECT_EQ(browser.column(0)->item(0)->text(), QStringLiteral("Inside"));
    browser.column(0)->item(0)->setSelected(true);
    EXPECT_EQ(browser.column(1)->count(), 2);
}

TEST(RowDragTableViewTest, MetaDraggingARowExchangesItWithTheRowItIsDroppedOn) {
    struct Case {
        int from;
        int toRow;  // where the mouse is released; 9: far below the last row
        std::vector<std::string> rows;
        // The row selected after the drop, or -1 when no row is selected.
        int selected;
    };
    // Dropping exchanges two rows and leaves the others in place: row 0 dropped on row 3 turns a b
    // c d e into d b c a e, where a move would give b c d a e. Positions beyond either end count
    // as the last or the first row, and a row dropped on itself changes nothing and selects
    // nothing.
    const Case cases[] = {
        {0, 3, {"d", "b", "c", "a", "e"}, 3},
        {1, 9, {"a", "e", "c", "d", "b"}, 4},
        {4, -9, {"e", "b", "c", "d", "a"}, 0},
        {2, 2, {"a", "b", "c", "d", "e"}, -1},
    };
    for (const Case& c : cases) {
        QStandardItemModel model(5, 2);
        // Column 0 gets a letter and column 1 the starting row number, so the pair shows whether a
        // whole row travelled. The model owns the items, and it is declared before the view so
        // that it outlives it.
        for (int r = 0; r < 5; ++r) {
            model.setItem(r, 0, new QStandardItem(QString(QChar('a' + r))));
            model.setItem(r, 1, new QStandardItem(QString::number(r)));
        }
        RowDragTableView view;
        view.setModel(&model);
        // selectedRows() reports a row when it is selected in every column, so whole rows have to
        // be selected.
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.resize(300, 300);
        view.show();
        QWidget* port = view.viewport();
        const auto at = [&](int row) {
            // Rows from 5 up map to y 290, near the bottom of the 300 pixel view; negative rows
            // map to its top edge; any other row maps to its middle.
            const int y = row >= 5 ? 290 : row < 0 ? 0 : view.rowViewportPosition(row) + view.rowHeight(row) / 2;
            return QPoint(40, y);
        };
        QTest::mousePress(port, Qt::LeftButton, Qt::MetaModifier, at(c.from));
        // The press alone lifts the row, before the mouse has moved.
        EXPECT_EQ(view.liftedRow(), c.from);
        EXPECT_EQ(view.paintedLiftedRow(), c.from);
        EXPECT_TRUE(view.dragWindow()->isVisible());
        // The mouse also moves sideways, from x 40 to x 200, and the target row still follows from
        // y alone.
        QTest::mouseMove(port, QPoint(200, at(c.toRow).y()));
        QTest::mouseRelease(port, Qt::LeftButton, Qt::MetaModifier, QPoint(200, at(c.toRow).y()));
        std::vector<std::string> rows;
        for (int r = 0; r < 5; ++r) rows.push_back(model.item(r, 0)->text().toStdString());
        EXPECT_EQ(rows, c.rows) << c.from << " to " << c.toRow;
        // The second column travelled with the first.
        EXPECT_EQ(model.item(c.selected < 0 ? 2 : c.selected, 1)->text(),
                  QString::number(c.selected < 0 ? 2 : c.from));
        const QModelIndexList selected = view.selectionModel()->selectedRows();
        std::vector<int> selectedRows;
        for (const QModelIndex& index : selected) selectedRows.push_back(index.row());
        EXPECT_EQ(selectedRows, c.selected < 0 ? std::vector<int>{} : std::vector<int>{c.selected});
        // The lifted row is painted back whether or not rows changed.
        EXPECT_EQ(view.liftedRow(), -1);
        EXPECT_EQ(view.paintedLiftedRow(), -1);
        EXPECT_FALSE(view.dragWindow()->isVisible());
    }
}

TEST(RowDragTableViewTest, APlainClickOrAOneRowTableSelectsAsUsual) {
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("only")));
    RowDragTableView view;
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.resize(200, 200);
    view.show();
    const QPoint onRow(20, view.rowViewportPosition(0) + 3);
    // A table of one row has no other row to exchange with, so even a Meta click lifts nothing and
    // selects the row in the usual way.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::MetaModifier, onRow);
    EXPECT_EQ(view.liftedRow(), -1);
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 1);
    // With a second row an exchange becomes possible, so the next click shows that without a
    // modifier a row is still just selected.
    model.appendRow(new QStandardItem(QStringLiteral("second")));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(20, view.rowViewportPosition(1) + 3));
    EXPECT_EQ(view.liftedRow(), -1);
    ASSERT_EQ(view.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(view.selectionModel()->selectedRows()[0].row(), 1);
    // Ctrl+Alt stands for Control as Meta does.
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, onRow);
    EXPECT_EQ(view.liftedRow(), 0);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, onRow);
    EXPECT_EQ(view.liftedRow(), -1);
    // The row was pressed and released at the same place, so the order of the rows stays as it
    // was.
    EXPECT_EQ(model.item(0)->text(), QStringLiteral("only"));
}

}  // namespace vorn
