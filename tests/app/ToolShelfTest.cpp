// Tool shelves: what a slot keeps of a drop and offers again, the picture's
// place, the grid on resizing, clicks, and where a dragged-out slot goes.
#include "app/toolbar/RyShelf2.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "support/CommandRoutes.h"

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// Makes the data a command cell offers when dragged, so a slot sees the same formats as in a real
// drag.
std::unique_ptr<QMimeData> commandDrop(std::uint32_t type, const char* action) {
    VornCommandCell cell("Title");
    cell.setType(type, action);
    return cell.mimeData();
}

QPoint centreOf(int row, int column) { return RyShelf2::slotRect(row, column).center(); }

class ToolShelfTest : public ::testing::Test {
protected:
    ToolShelfTest() {
        // Both routes record the name and answer true, so a click that reports false was turned
        // down before reaching them.
        setCommandRoutes({[this](const std::string& name, QObject*) {
                              sent.push_back(name);
                              return true;
                          },
                          [this](const std::string& name, QObject*) {
                              sent.push_back(name);
                              return true;
                          }});
    }
    ~ToolShelfTest() override {
        // The routes capture this fixture and a drag starter captures a test's locals, so both are
        // cleared before they could be called on dead objects.
        setCommandRoutes({});
        setShelfDragStarter({});
    }

    std::vector<std::string> sent;
};

TEST_F(ToolShelfTest, MultiTypeDropIsOfferedAgainWithTheSameBytes) {
    QMimeData drop;
    // The length is given because the first byte is zero and would otherwise end the data at once.
    const QByteArray cells("\x00\x01\xff\x7f", 4);
    drop.setData(QStringLiteral("application/x-vorn-TbCellType"), cells);
    drop.setText(QStringLiteral("12\t13"));
    drop.setData(QStringLiteral("application/x-color"), QByteArray("\xff\xff\x00\x00\x00\x00\xff\xff", 8));
    RyShelf2Item slot;
    ASSERT_TRUE(slot.takeDrop(drop));
    // A full slot without a command has tag 0, while an empty one has -1.
    EXPECT_EQ(slot.tag(), 0);
    const std::unique_ptr<QMimeData> again = slot.mimeData();
    // Compares the list of formats, so their order has to survive too.
    EXPECT_EQ(again->formats(), drop.formats());
    for (const QString& format : drop.formats()) EXPECT_EQ(again->data(format), drop.data(format)) << format.toStdString();

    // The same after a round trip through the slot's archive.
    RyShelf2Item read = slot;
    TypedArchiver out;
    slot.encode(out);
    const ByteBuffer bytes = out.takeData();
    TypedUnarchiver in(bytes);
    read.decode(in);
    for (const QString& format : drop.formats()) EXPECT_EQ(read.mimeData()->data(format), drop.data(format));
}

TEST_F(ToolShelfTest, CommandDropsBlankAndOutsideTheTable) {
    RyShelf2Item slot;
    // A blank command is refused, and the refusal leaves the slot empty.
    EXPECT_FALSE(slot.takeDrop(*commandDrop(kBlankCommandBit, "")));
    EXPECT_FALSE(slot.hasContents());
    EXPECT_EQ(slot.tag(), -1);

    ASSERT_TRUE(slot.takeDrop(*commandDrop(47 | kVariableTargetBit, "doRecalc:")));
    // The tag is the whole type, with the target bit still in it.
    EXPECT_EQ(slot.tag(), long(47 | kVariableTargetBit));
    EXPECT_TRUE(slot.performClick(nullptr));
    EXPECT_EQ(sent, std::vector<std::string>{"doRecalc:"});

    // A name from outside the command table is kept but sends nothing.
    RyShelf2Item stranger;
    // Taking the drop and running it are separate decisions: the unknown action is stored, but the
    // count of sent names stays at one.
    ASSERT_TRUE(stranger.takeDrop(*commandDrop(47, "deleteEverything:")));
    EXPECT_FALSE(stranger.performClick(nullptr));
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(ToolShelfTest, HugeDropsAreKeptButNotDecoded) {
    QMimeData drop;
    // 20 MiB, or 20,971,520 bytes, offered as a PNG. The slot must return all of them yet show a
    // picture it did not decode from them.
    QByteArray huge(20 * 1024 * 1024, '\x89');
    drop.setData(QStringLiteral("image/png"), huge);
    RyShelf2Item slot;
    ASSERT_TRUE(slot.takeDrop(drop));
    EXPECT_EQ(*slot.getRepForType(QStringLiteral("image/png")), huge);
    EXPECT_FALSE(slot.image().isNull());  // the plain data mark
}

TEST_F(ToolShelfTest, PicturesAreScaledIntoTheSlot) {
    const QRect slot(73, 63, kShelfSlotWidth, kShelfSlotHeight);
    // Width and height are limited separately, to 68 and 48, so proportions are not kept: 100 by
    // 100 becomes 68 by 48.
    EXPECT_EQ(RyShelf2Item::pictureRect(QSize(100, 100), slot), QRect(73, 63, 68, 48));
    // A small picture keeps its size and is centred: (68 - 20) / 2 = 24 across and (58 - 20) / 2 =
    // 19 down.
    EXPECT_EQ(RyShelf2Item::pictureRect(QSize(20, 20), slot), QRect(73 + 24, 63 + 19, 20, 20));
    // Only the height is too large, so the width stays 30, centred at (68 - 30) / 2 = 19, and the
    // picture starts at the slot's top.
    EXPECT_EQ(RyShelf2Item::pictureRect(QSize(30, 60), slot), QRect(73 + 19, 63, 30, 48));
}

TEST_F(ToolShelfTest, GrowingRenewsTheGridShrinkingKeepsIt) {
    // Slots repeat every 73 by 63 with a gap of 5, so 6 columns need 6 * 73 - 5 = 433 and 5 rows
    // need 5 * 63 - 5 = 310.
    RyShelf2 shelf(ToolShelfGrid::empty(5, 6), QRect(0, 0, 433, 310));
    shelf.setFrame(QRect(0, 0, 430, 200));
    EXPECT_EQ(shelf.columns(), 6);
    EXPECT_EQ(shelf.rows(), 5);  // neither wider nor taller than before
    // Wider than before, so both counts are worked out anew by whole division: 600 / 73 gives 8
    // and 310 / 63 gives 4. The fifth row goes even though the height would just hold it.
    shelf.setFrame(QRect(0, 0, 600, 310));
    EXPECT_EQ(shelf.columns(), 8);
    EXPECT_EQ(shelf.rows(), 4);
    shelf.setFrame(QRect(0, 0, 440, 100));
    EXPECT_EQ(shelf.columns(), 8);
    RyShelf2 other(ToolShelfGrid::empty(1, 1), QRect(0, 0, 10, 10));
    other.setFrame(QRect(0, 0, 440, 310));
    EXPECT_EQ(other.columns(), 6);
    EXPECT_EQ(other.rows(), 4);
    // The shelf shrinks to fit its slots exactly, here 433 by 247 out of the 440 by 310 asked for.
    EXPECT_EQ(other.size(), QSize(6 * 73 - 5, 4 * 63 - 5));

    // A full slot keeps its row and column when the grid renews.
    other.slot(3, 5).takeDrop(*commandDrop(47, "doRecalc:"));
    other.setFrame(QRect(0, 0, 450, 320));
    // Height 70 has room for one row only, but the full slot in row 3 holds the grid at four.
    other.setFrame(QRect(0, 0, 800, 70));
    EXPECT_EQ(other.rows(), 4);
    EXPECT_TRUE(other.slot(3, 5).hasContents());
}

// Sends single events so a test can choose their exact order. A release reports no buttons, since
// Qt gives the state after the event, while the button that caused it is still the left one.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST_F(ToolShelfTest, DoubleClickOnACommandSlotRunsItOnce) {
    RyShelf2 shelf(2, 2);
    shelf.slot(0, 1).takeDrop(*commandDrop(47, "doRecalc:"));
    shelf.show();
    const QPoint at = centreOf(0, 1);
    using E = QEvent;
    // The two orders a platform delivers a double click in.
    const std::vector<std::vector<E::Type>> sequences{
        {E::MouseButtonPress, E::MouseButtonRelease, E::MouseButtonPress, E::MouseButtonDblClick, E::MouseButtonRelease},
        {E::MouseButtonPress, E::MouseButtonRelease, E::MouseButtonDblClick, E::MouseButtonRelease}};
    // Each sequence may add only one entry, although both contain two releases.
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        for (E::Type type : sequences[i]) sendMouse(&shelf, type, at);
        EXPECT_EQ(sent.size(), i + 1);
    }
    // A plain click afterwards still runs the command, so nothing of the double click lingers.
    QTest::mouseClick(&shelf, Qt::LeftButton, {}, at);
    EXPECT_EQ(sent.size(), 3u);
    // An empty slot runs nothing.
    QTest::mouseClick(&shelf, Qt::LeftButton, {}, centreOf(1, 1));
    EXPECT_EQ(sent.size(), 3u);
}

// Drags out of a shelf: the starter stands in for the platform's drag,
// dropping the data where the case says and answering how the drag ended.
struct DragCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool dropOnOther;      // dropped on a slot of the other shelf
    bool dropOnSame;       // dropped on another slot of the same shelf
    bool knowsEndPoint;    // the platform can tell what lies at the end
    bool endOverWindow;    // the end point lies over one of our windows
    // The expected outcome: whether the slot dragged from is still full at the end.
    bool sourceKept;
};

class ShelfDragTest : public ToolShelfTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ShelfDragTest, DraggedSlotEndsWhereItShould) {
    const DragCase& c = GetParam();
    RyShelf2 shelf(2, 2);
    RyShelf2 other(2, 2);
    QMimeData drop;
    drop.setText(QStringLiteral("parked"));
    shelf.slot(0, 0).takeDrop(drop);
    shelf.show();
    other.show();
    // Moved away so that the two shelves do not lie over each other on the screen.
    other.move(500, 500);
    // Stands in for the whole drag: it drops the data before returning, so by the time the shelf
    // decides about its slot the target is already filled.
    setShelfDragStarter([&](RyShelf2* source, std::unique_ptr<QMimeData> data, const QImage&) {
        ShelfDragEnd end;
        if (c.dropOnSame && source->dropAt(centreOf(1, 1), *data, source)) end.action = Qt::MoveAction;
        if (c.dropOnOther && other.dropAt(centreOf(0, 1), *data, source)) end.action = Qt::CopyAction;
        // Without a known end the point stays unset. Otherwise it is just inside the other shelf
        // or far off any screen.
        if (c.knowsEndPoint) end.endPoint = c.endOverWindow ? other.mapToGlobal(QPoint(2, 2)) : QPoint(-30000, -30000);
        return end;
    });
    QTest::mousePress(&shelf, Qt::LeftButton, {}, centreOf(0, 0));
    // The pointer has to travel some way from the press before it counts as a drag; 30 pixels each
    // way is enough.
    QTest::mouseMove(&shelf, centreOf(0, 0) + QPoint(30, 30));
    QTest::mouseRelease(&shelf, Qt::LeftButton, {}, centreOf(0, 0) + QPoint(30, 30));
    EXPECT_EQ(shelf.slot(0, 0).hasContents(), c.sourceKept);
    if (c.dropOnSame) {
        EXPECT_EQ(*shelf.slot(1, 1).getRepForType(QStringLiteral("text/plain")), QByteArray("parked"));
    }
    if (c.dropOnOther) {
        EXPECT_EQ(*other.slot(0, 1).getRepForType(QStringLiteral("text/plain")), QByteArray("parked"));
    }
}

// The source slot is emptied in two cases: a move within its shelf, and a release known to be
// outside our windows. A copy, a refusal over our window or an unknown end keeps it, so doubt
// never loses contents.
INSTANTIATE_TEST_SUITE_P(
    Ends, ShelfDragTest,
    ::testing::Values(DragCase{"MoveWithinTheShelf", false, true, true, true, false},
                      DragCase{"CopyToTheOtherShelf", true, false, true, true, true},
                      DragCase{"ReleasedOutsideEveryWindow", false, false, true, false, false},
                      DragCase{"RefusedOverOurWindow", false, false, true, true, true},
                      DragCase{"PlatformCannotTell", false, false, false, false, true}),
    [](const ::testing::TestParamInfo<DragCase>& param) { return std::string(param.param.name); });

TEST_F(ToolShelfTest, DropsOnlyOnEmptySlots) {
    RyShelf2 shelf(1, 2);
    QMimeData text;
    text.setText(QStringLiteral("a"));
    EXPECT_TRUE(shelf.dropAt(centreOf(0, 0), text, nullptr));
    EXPECT_FALSE(shelf.dropAt(centreOf(0, 0), text, nullptr));
    // The first slot covers x 0 to 67 and the next starts at 73, so 70 falls in the gap.
    EXPECT_FALSE(shelf.dropAt(QPoint(70, 10), text, nullptr));  // between slots
    QMimeData nothing;
    nothing.setData(QStringLiteral("application/x-unknown"), "x");
    // A type the slot does not know is no reason to fill it: the drop is refused and the slot
    // stays empty.
    EXPECT_FALSE(shelf.dropAt(centreOf(0, 1), nothing, nullptr));
    EXPECT_FALSE(shelf.slot(0, 1).hasContents());
}

}  // namespace
}  // namespace vorn
