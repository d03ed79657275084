// The query command in a document window: the range filled from the shop
// database and put back by Undo Query; the login panel's masked password.
#include "WindowTestSupport.h"

#include "datatools/AQuery.h"
#include "datatools/DataTools.h"
#include "datatools/QueryRunner.h"
#include "datatools/WorkbookQuerys.h"
#include "datatools/ui/LoginPanel.h"
#include "engine/ACell.h"
#include "engine/Sheet.h"
#include "tests/common/LayerGuard.h"
#include "tests/common/ShopDatabase.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>



namespace vorn {

namespace {

// The destructor body runs before the members are destroyed, so the query data sources are
// forgotten while the datatools layer is still installed by its guard.
class QueryWindowTest : public WindowTest {
    LayerGuard<installDatatools, uninstallDatatools> datatools_;

protected:
    ~QueryWindowTest() override { forgetQueryDataSources(); }

    std::string makeShop() { return makeShopIn(dir.path().toStdString()); }
};

TEST_F(QueryWindowTest, TheQueryCommandFillsTheRangeAndUndoQueryPutsItBack) {
    WorkbookWindow* window = newWindow();
    WorkbookMgr& book = window->mgr();
    Sheet& sheet = *book.theSheet();
    // Two cells inside A1:B3 hold values beforehand and A2 stays empty, so the undo has to restore
    // both contents and emptiness.
    sheet.cells.newCell(makeAddress(0, 0))->setString("old");
    sheet.cells.newCell(makeAddress(2, 1))->setNumber(5);

    AQuery q;
    q.init();
    q.theSheet = &sheet;
    q.setName("Parts");
    q.type = AQuery::kRawSQLQuery;
    q.setModelPath(makeShop());
    q.setRange("A1:B3");
    q.setSQL("SELECT name, price FROM item ORDER BY id");
    // The column names take the first row of the range, so A1:B3 holds one heading row and two
    // items: Bolt in row 1, Nut in row 2.
    q.includeColumns = 1;
    q.setLabel("Parts");
    addQuery(book.document(), &q);
    q.free();

    // The query is looked up by its name in the document, after the local AQuery has been freed.
    book.query("Parts");
    QApplication::processEvents();
    EXPECT_EQ(shown(window, 0, 0), "name");
    EXPECT_EQ(shown(window, 1, 0), "Bolt");
    EXPECT_EQ(shown(window, 2, 0), "Nut");
    EXPECT_EQ(shown(window, 2, 1), "0.1");
    EXPECT_TRUE(alerts.alerts().empty());

    EXPECT_TRUE(window->performSelector("undo:", nullptr));
    QApplication::processEvents();
    EXPECT_EQ(shown(window, 0, 0), "old");
    EXPECT_EQ(shown(window, 1, 0), "");
    EXPECT_EQ(shown(window, 2, 1), "5");
}

TEST_F(QueryWindowTest, TheLoginPanelMasksThePassword) {
    bool masked = false;
    // runLoginPanel does not return until the panel closes, so the check is queued beforehand and
    // runs inside the panel's own event loop.
    QTimer::singleShot(0, [&masked] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(w);
            if (!dialog || dialog->objectName() != "LoginPanel") continue;
            auto* password = dialog->findChild<QLineEdit*>("password");
            masked = password && password->echoMode() == QLineEdit::Password;
            if (password) password->setText("secret");
            // Accepting ends the panel; without it the test would wait forever. The user name was
            // not touched, so the one passed in must come back.
            dialog->accept();
        }
    });
    const std::optional<LoginCredentials> answer = runLoginPanel("PostgreSQL", "shop", "clerk");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(masked);
    EXPECT_EQ(answer->userName, "clerk");
    EXPECT_EQ(answer->password, "secret");
}

}  // namespace

}  // namespace vorn
