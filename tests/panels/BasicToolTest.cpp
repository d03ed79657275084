// Panels that follow the front workbook forget workbooks that close and
// sheets that go, and ignore notifications they cannot trust.
#include "panels/BasicTool.h"

#include "engine/Sheet.h"
#include "workbook/SheetKey.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"

#include <gtest/gtest.h>

namespace vorn {

namespace {

// Counts the calls of the two hooks, so that a test can tell a notification that was acted on from
// one that was ignored.
class CountingTool : public BasicTool {
public:
    int changes = 0;
    int renames = 0;
    void sheetNameChanged(const Notification&) override { ++renames; }

protected:
    void sheetChanged() override { ++changes; }
};

// The key stays owned by the document's list, and the position, counted from 0, must exist.
const SheetKey* keyAt(WorkbookMgr& book, int position) {
    return book.document().sheetList()[static_cast<std::size_t>(position)].get();
}

}  // namespace

// The tool is never handed the workbook: it has to pick up the book and its second sheet from the
// notifications that these calls post.
TEST(BasicTool, FollowsTheNotifiedSheetAndForgetsAClosedWorkbook) {
    CountingTool tool;
    auto book = WorkbookMgr::initNew("Book");
    book->addSheet();
    book->selectSheet(1);
    EXPECT_EQ(tool.mgr(), book.get());
    EXPECT_EQ(tool.sheet(), keyAt(*book, 1)->getSheet());
    NotificationCenter::defaultCenter().post("VornSheetNameChanged", book.get());
    EXPECT_EQ(tool.renames, 1);
    book.reset();
    EXPECT_EQ(tool.mgr(), nullptr);
    EXPECT_EQ(tool.sheet(), nullptr);
}

TEST(BasicTool, ARemovedSheetIsNoLongerHandedOut) {
    CountingTool tool;
    auto book = WorkbookMgr::initNew("Book");
    book->addSheet();
    tool.setSheet(keyAt(*book, 1)->getSheet(), book.get());
    ASSERT_NE(tool.sheet(), nullptr);
    // Holding the key keeps it alive after the removal, so the tool has to let go of the sheet
    // when it leaves the list and not just when the key is destroyed.
    std::shared_ptr<SheetKey> removed = book->document().removeSheetAt(1);
    EXPECT_EQ(tool.sheet(), nullptr);
    removed.reset();
    EXPECT_EQ(tool.sheet(), nullptr);
    EXPECT_EQ(tool.mgr(), book.get());
}

TEST(BasicTool, IgnoresAClosedWorkbookAndHasNoSheetWithoutNewSheet) {
    CountingTool tool;
    auto book = WorkbookMgr::initNew("Book");
    // Keeps only the address of a workbook that is already destroyed; it is compared and must not
    // be followed.
    const void* gone = nullptr;
    {
        auto closed = WorkbookMgr::initNew("Closed");
        gone = closed.get();
    }
    // Puts the tool back on the open book, since creating the other one may have moved it, before
    // the changes are counted.
    tool.setSheet(keyAt(*book, 0)->getSheet(), book.get());
    const int before = tool.changes;
    // The sheet in the notification is valid, so it is the closed workbook alone that must cause
    // it to be ignored.
    NotificationCenter::defaultCenter().post("VornDidChangeWorkbook", gone, {{"NewSheet", keyAt(*book, 0)}});
    EXPECT_EQ(tool.changes, before);
    EXPECT_EQ(tool.mgr(), book.get());
    // Without a NewSheet entry the workbook is kept, but the tool has no sheet rather than the
    // previous one.
    NotificationCenter::defaultCenter().post("VornDidChangeWorkbook", book.get());
    EXPECT_EQ(tool.mgr(), book.get());
    EXPECT_EQ(tool.sheet(), nullptr);
}

// The tool goes before the workbook does. There is no value to compare: the test passes if the
// later notification does not reach the destroyed tool and crash.
TEST(BasicTool, StopsObservingWhenItGoes) {
    auto book = WorkbookMgr::initNew("Book");
    {
        CountingTool tool;
    }
    book->addSheet();  // posts to the centre; a stale observer would be called
    SUCCEED();
}

}  // namespace vorn
