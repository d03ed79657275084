/*
 * Checks that a command survives being dragged, dropped, stored and clicked, and that damaged or
 * unknown input does not disturb what a button already holds. A command is a type word plus an
 * action name and sometimes an argument; the low bits of the word give an id that selects icon and
 * help, and the top byte carries flags such as the route. The first fixture swaps the
 * application's command routes for recorders, so a click ends up as an entry in a list. The second
 * swaps the drag starter, so a Ctrl press on a matrix cell yields a recorded payload. Both
 * replacements are global and hold a pointer to the fixture, so each destructor takes its own out
 * again.
 */
#include "platform/foundation/TypedArchiver.h"
#include "platform/kit/TestAlertResponder.h"
#include "support/CommandRoutes.h"
#include "support/ResourceManager.h"
#include "support/TbMatrix.h"
#include "support/VornCommandButton.h"
#include "support/VornCommandCell.h"

#include <gtest/gtest.h>

#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <limits>
#include <vector>

namespace vorn {

namespace {

constexpr std::uint32_t kSaveCommand = 0x0100001D;  // id 29, to the front workbook
constexpr std::uint32_t kPrintReport = 0x050000CB;  // id 203, with an argument

struct Sent {
    std::string route;
    std::string name;
    // Compared only for identity, to tell which button sent the command; never dereferenced later.
    QObject* sender;
    // Read from the sender at the moment of sending, so a later setSendArg does not alter an entry
    // already recorded.
    std::optional<std::string> argument;
};

// Records what reaches each route, as the application would perform it.
class CommandButtonTest : public ::testing::Test {
protected:
    CommandButtonTest() {
        setCommandRoutes({[this](const std::string& name, QObject* sender) {
                              sent.push_back({"front", name, sender, commandArgumentOf(sender)});
                              return true;
                          },
                          [this](const std::string& name, QObject* sender) {
                              sent.push_back({"first", name, sender, commandArgumentOf(sender)});
                              return true;
                          }});
        button.resize(72, 35);
    }
    // The lambdas capture this, so they must be gone before the members they write to are
    // destroyed.
    ~CommandButtonTest() override { setCommandRoutes({}); }

    // Builds the payload through a real cell, so drop tests use the same encoding that a drag from
    // a cell produces.
    static std::unique_ptr<QMimeData> dragOf(std::uint32_t type, const char* action,
                                             std::optional<std::string> argument = std::nullopt) {
        VornCommandCell cell("Title");
        cell.setType(type, action, std::move(argument));
        return cell.mimeData();
    }

    std::vector<Sent> sent;
    TestAlertResponder alerts{AlertDefaultReturn};
    VornCommandButton button;
};

TEST_F(CommandButtonTest, AnEmptyButtonTakesADropWithoutAsking) {
    int changes = 0;
    button.setCommandChanged([&] { ++changes; });
    ASSERT_TRUE(button.performCommandDrop(*dragOf(kSaveCommand, "save:")));
    EXPECT_TRUE(alerts.alerts().empty());
    EXPECT_EQ(button.tag(), kSaveCommand);
    // The tag is also readable as a Qt property, and the two must stay in step.
    EXPECT_EQ(button.property("tag").toUInt(), kSaveCommand);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Save the current worksheet"));
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(changes, 1);
    button.click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, "front");
    EXPECT_EQ(sent[0].name, "save:");
    EXPECT_EQ(sent[0].sender, &button);
}

TEST_F(CommandButtonTest, AFullButtonAsksAndCancelKeepsItsCommand) {
    button.setType(kSaveCommand, "save:");
    alerts.setAnswer(AlertAlternateReturn);
    // This word has no flag in its top byte, unlike 0x0100001D. That difference is why the
    // accepted command later arrives by the "first" route and not "front".
    EXPECT_FALSE(button.performCommandDrop(*dragOf(0x0000001E, "saveAs:")));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].title, "Vorn");
    EXPECT_EQ(alerts.alerts()[0].message, "Overwrite this function?");
    EXPECT_EQ(alerts.alerts()[0].defaultButton, "OK");
    EXPECT_EQ(alerts.alerts()[0].alternateButton, "Cancel");
    // After Cancel the old action must still be in place, not just the old tag.
    EXPECT_EQ(button.command().sendAction(), "save:");

    alerts.setAnswer(AlertDefaultReturn);
    EXPECT_TRUE(button.performCommandDrop(*dragOf(0x0000001E, "saveAs:")));
    EXPECT_EQ(button.tag(), 0x1Eu);
    button.click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, "first");
    EXPECT_EQ(sent[0].name, "saveAs:");
}

TEST_F(CommandButtonTest, ABlankCommandEmptiesTheButton) {
    button.setType(kSaveCommand, "save:");
    button.performCommandDrop(*dragOf(kSaveCommand, "save:"));
    ASSERT_FALSE(button.icon().isNull());
    // A blank command travels with the word 0x08000000, as the matrix tests show, but the button
    // stores 0 after taking it, so it counts as empty again.
    ASSERT_TRUE(button.performCommandDrop(*VornCommandCell::blankCommand().mimeData()));
    EXPECT_EQ(button.tag(), 0u);
    EXPECT_EQ(button.property("tag").toUInt(), 0u);
    EXPECT_TRUE(button.icon().isNull());
    EXPECT_TRUE(button.toolTip().isEmpty());
    button.click();
    EXPECT_TRUE(sent.empty());
    const CommandRecord record = button.writeCommandRecord();
    EXPECT_EQ(record.type, 0u);
    EXPECT_TRUE(record.action.empty());
}

TEST_F(CommandButtonTest, ACommandWithAnArgumentSendsItsArgument) {
    ASSERT_TRUE(button.performCommandDrop(*dragOf(kPrintReport, "doPrintReport:", "Quarterly")));
    button.click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "doPrintReport:");
    EXPECT_EQ(sent[0].argument, "Quarterly");
    // A run button with nothing chosen sends nothing.
    button.setSendArg(std::nullopt);
    // The command still needs an argument, so the click is dropped instead of being sent without
    // one; the count stays at 1.
    button.click();
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(CommandButtonTest, ARecordedCommandStillReachesTheFrontWorkbook) {
    button.setGeometry(10, 6, 72, 35);
    button.setType(kSaveCommand, "save:");
    const ByteBuffer bytes = writeCommandRecord(button.writeCommandRecord());

    VornCommandButton restored;
    restored.readCommandRecord(readCommandRecord(bytes));
    EXPECT_EQ(restored.geometry(), QRect(10, 6, 72, 35));
    EXPECT_FALSE(restored.icon().isNull());
    // Comparing the written bytes covers the whole record, including fields this test does not
    // name.
    EXPECT_EQ(writeCommandRecord(restored.writeCommandRecord()), bytes);
    restored.click();
    // Only the restored button was clicked, so a single entry shows that the route came from the
    // stored type word.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].route, "front");
    EXPECT_EQ(sent[0].sender, &restored);
}

TEST_F(CommandButtonTest, ACommandOutsideTheTableIsInertButKept) {
    // One character past the limit, the shortest name that is too long.
    const std::string overlong(kMaxCommandNameLength + 1, 'a');
    for (const std::string& name : {std::string("deleteAllFiles:"), std::string(), overlong}) {
        CommandRecord record;
        record.frame = {10, 6, 72, 35};
        record.type = kSaveCommand;
        record.action = name;
        button.readCommandRecord(record);
        // The icon follows the type word, so it appears even though the action name cannot be
        // performed.
        EXPECT_FALSE(button.icon().isNull()) << name;
        button.click();
        EXPECT_TRUE(sent.empty()) << name;
        // An unperformable command must be written back unchanged, or loading and saving would
        // lose it.
        EXPECT_EQ(writeCommandRecord(button.writeCommandRecord()), writeCommandRecord(record)) << name;
    }
}

TEST_F(CommandButtonTest, AFrameThatCannotPlaceTheButtonKeepsItsPlace) {
    button.setGeometry(100, 6, 72, 35);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In turn: not a number, a negative origin, a width far beyond int, and an empty size.
    // Converting NaN or 1e30 to int is undefined in C++, so such values have to be rejected before
    // any conversion.
    for (const std::array<float, 4>& frame :
         {std::array<float, 4>{nan, 0, 72, 35}, {-5, 6, 72, 35}, {10, 6, 1e30f, 35}, {0, 0, 0, 0}}) {
        CommandRecord record;
        record.frame = frame;
        button.readCommandRecord(record);
        EXPECT_EQ(button.geometry(), QRect(100, 6, 72, 35));
    }
}

TEST_F(CommandButtonTest, IdsPastTheTableHaveNoIconOrHelp) {
    button.setType(0, {});
    ASSERT_TRUE(button.performCommandDrop(*dragOf(0x010000E8, "save:")));  // id 232
    EXPECT_TRUE(button.icon().isNull());
    EXPECT_TRUE(button.toolTip().isEmpty());
    // 0xE8 is 232 here too; a different top byte does not give the id any help.
    EXPECT_EQ(ResourceManager::shared().getHelp(0x080000E8), nullptr);
}

TEST_F(CommandButtonTest, BadDragDataIsRefused) {
    const ByteBuffer good = [] {
        VornCommandCell cell("Save");
        cell.setType(kSaveCommand, "save:");
        return cell.dragData();
    }();
    // Establishes that the undamaged bytes decode, so the refusals below come from the damage.
    ASSERT_TRUE(VornCommandCell::fromDragData(good));
    ByteBuffer truncated = good;
    truncated.resize(truncated.size() - 3);
    ByteBuffer trailing = good;
    {
        // A complete save command followed by one string too many. The save word calls for no
        // argument, so "extra" is left over and the data is refused.
        TypedArchiver out;
        out.encodeString("Save");
        out.encodeUInt(kSaveCommand);
        out.encodeString("save:");
        out.encodeString("extra");
        trailing = out.takeData();
    }
    TypedArchiver font;  // a font's drag data under our name
    font.encodeString("Helvetica");
    font.encodeDouble(12.0);
    // The opposite case: the word calls for an argument, but the data ends after the action name.
    TypedArchiver noArgument;
    noArgument.encodeString("Print");
    noArgument.encodeUInt(kPrintReport);
    noArgument.encodeString("doPrintReport:");
    TypedArchiver zero;
    zero.encodeString("");
    zero.encodeUInt(0);
    zero.encodeString("");
    const std::pair<const char*, ByteBuffer> cases[] = {
        {"truncated", truncated}, {"trailing values", trailing},     {"another type", font.takeData()},
        {"empty", ByteBuffer{}},  {"no argument", noArgument.takeData()}, {"type word 0", zero.takeData()},
    };
    // The button starts full, so a payload accepted by mistake would show up as an alert or a
    // changed tag.
    button.setType(kSaveCommand, "save:");
    for (const auto& [what, bytes] : cases) {
        EXPECT_FALSE(VornCommandCell::fromDragData(bytes)) << what;
        QMimeData data;
        data.setData(QString::fromLatin1(commandMimeType()),
                     QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        EXPECT_FALSE(button.performCommandDrop(data)) << what;
        EXPECT_EQ(button.tag(), kSaveCommand) << what;
    }
    // Plain text that happens to equal an action name is not a command; the payload must come
    // under the command type.
    QMimeData text;
    text.setText(QStringLiteral("save:"));
    EXPECT_FALSE(button.performCommandDrop(text));
    // Data is checked before the user is asked, so a bad drop never raises the overwrite question.
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(CommandButtonTest, DragDataCarriesTheCommandAndItsNameAsText) {
    // The non-ASCII letter checks that the argument's encoding survives the round trip.
    const auto data = dragOf(kPrintReport, "doPrintReport:", "Q1 é");
    EXPECT_EQ(data->text(), QStringLiteral("doPrintReport:"));
    EXPECT_TRUE(data->hasFormat(QStringLiteral("application/x-vorn-VornCommandType")));
    const std::optional<VornCommandCell> cell = VornCommandCell::fromMimeData(*data);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->title(), "Title");
    EXPECT_EQ(cell->tag(), kPrintReport);
    EXPECT_EQ(cell->sendAction(), "doPrintReport:");
    EXPECT_EQ(cell->sendArg(), "Q1 é");
}

TEST_F(CommandButtonTest, SetTitleShortensWhatDoesNotFit) {
    const QFontMetricsF metrics(button.font());
    // The title needs its own width plus 15 pixels. The cast drops any fraction, so 16 are added:
    // an advance of 30.7 gives 30 + 16 = 46, enough for 45.7.
    button.resize(int(metrics.horizontalAdvance(QStringLiteral("Print"))) + 16, 35);
    button.setTitle(QStringLiteral("Print"));
    EXPECT_EQ(button.text(), QStringLiteral("Print"));
    button.setTitle(QStringLiteral("Print Report"));
    EXPECT_TRUE(button.text().endsWith(QStringLiteral("...")));
    const QString kept = button.text().chopped(3);
    EXPECT_TRUE(QStringLiteral("Print Report").startsWith(kept));
    // The bound applies to the kept letters alone; the three dots are not counted in it.
    EXPECT_LE(metrics.horizontalAdvance(kept) + 15, button.width());
    // Narrower than the 15 pixel margin, so no letter fits and only the dots remain.
    button.resize(5, 35);
    button.setTitle(QStringLiteral("Print"));
    EXPECT_EQ(button.text(), QStringLiteral("..."));
}

// ---- The matrix ----

struct Drag {
    // Empty if the payload handed to the drag starter did not decode as a command.
    std::optional<VornCommandCell> command;
    QSize imageSize;
};

class TbMatrixTest : public ::testing::Test {
protected:
    TbMatrixTest() {
        // Stands in for a real drag, which would block in its own event loop until the drop. It
        // also checks on every drag that the image is held at its centre.
        setCommandDragStarter([this](QWidget*, std::unique_ptr<QMimeData> data, const QImage& image, QPoint hotSpot) {
            drags.push_back({VornCommandCell::fromMimeData(*data), image.size()});
            EXPECT_EQ(hotSpot, QPoint(image.width() / 2, image.height() / 2));
        });
        // Tests address cells by position: 0 has no command, 1 saves, 2 has id 232 without icon or
        // help, and 3 has id 223, which has help.
        for (std::uint32_t tag : {0u, kSaveCommand, 0x010000E8u, 0x010000DFu}) {
            // The matrix owns the cell as its Qt parent; the vector only borrows the pointer.
            auto* cell = new QToolButton(&matrix);
            cell->setCheckable(true);
            cell->setGeometry(int(cells.size()) * 40, 0, 40, 40);
            VornCommandCell command("Cell");
            command.setType(tag, "save:");
            matrix.addCell(cell, command);
            cells.push_back(cell);
        }
        matrix.resize(160, 40);
        matrix.show();
    }
    ~TbMatrixTest() override { setCommandDragStarter(nullptr); }

    // Events go to the cell, a plain QToolButton, so a drag can only start if the matrix watches
    // its cells. The point is the centre of a 40 by 40 cell, and the release completes an ordinary
    // click.
    void press(int cell, Qt::KeyboardModifiers modifiers) {
        QTest::mousePress(cells[std::size_t(cell)], Qt::LeftButton, modifiers, QPoint(20, 20));
        QTest::mouseRelease(cells[std::size_t(cell)], Qt::LeftButton, modifiers, QPoint(20, 20));
    }

    TbMatrix matrix;
    std::vector<QToolButton*> cells;
    std::vector<Drag> drags;
};

TEST_F(TbMatrixTest, ACtrlPressDragsTheCellsCommandWithItsIcon) {
    press(1, Qt::ControlModifier);
    ASSERT_EQ(drags.size(), 1u);
    ASSERT_TRUE(drags[0].command);
    EXPECT_EQ(drags[0].command->tag(), kSaveCommand);
    EXPECT_EQ(drags[0].command->sendAction(), "save:");
    EXPECT_EQ(drags[0].command->title(), "Cell");
    EXPECT_FALSE(drags[0].imageSize.isEmpty());
    // The press that starts a drag must not also toggle the cell.
    EXPECT_FALSE(cells[1]->isChecked());
}

TEST_F(TbMatrixTest, ACtrlPressOnATagZeroCellNeitherDragsNorSelects) {
    press(0, Qt::ControlModifier);
    EXPECT_TRUE(drags.empty());
    EXPECT_FALSE(cells[0]->isChecked());
    // The same cell does select on a plain press, so it was the modifier that held it back above.
    press(0, Qt::NoModifier);
    EXPECT_TRUE(cells[0]->isChecked());
}

TEST_F(TbMatrixTest, ACtrlMetaDragMakesABlankCommand) {
    // Either extra modifier replaces the cell's own save command with a blank one, which empties
    // the button it is dropped on.
    for (Qt::KeyboardModifiers keys : {Qt::ControlModifier | Qt::MetaModifier, Qt::ControlModifier | Qt::AltModifier}) {
        drags.clear();
        press(1, keys);
        ASSERT_EQ(drags.size(), 1u);
        ASSERT_TRUE(drags[0].command);
        EXPECT_TRUE(drags[0].command->isBlank());
        EXPECT_EQ(drags[0].command->tag(), 0x08000000u);
    }
}

TEST_F(TbMatrixTest, ACellWithoutAnyImageStartsNoDrag) {
    press(2, Qt::ControlModifier);
    EXPECT_TRUE(drags.empty());
    // With an image of its own it drags that.
    VornCommandCell command("Cell");
    command.setType(0x010000E8u, "save:");
    // The pixels are left uninitialized, since only the size is compared.
    command.setImage(QImage(24, 20, QImage::Format_ARGB32));
    matrix.setCommandOfCell(cells[2], command);
    press(2, Qt::ControlModifier);
    ASSERT_EQ(drags.size(), 1u);
    EXPECT_EQ(drags[0].imageSize, QSize(24, 20));
}

TEST_F(TbMatrixTest, TheTipOfAWordWithFlagBitsIsTheHelpOfItsId) {
    EXPECT_EQ(matrix.toolTipForCell(cells[3]), QStringLiteral("Cell Format Inspector"));
    EXPECT_EQ(cells[3]->toolTip(), QStringLiteral("Cell Format Inspector"));
    // 0x0D0000DF and the cell's 0x010000DF differ only in the top byte; both keep id 0xDF, which
    // is 223, and so share one tip.
    EXPECT_EQ(TbMatrix::toolTipForTag(0x0D0000DFu), QStringLiteral("Cell Format Inspector"));
    EXPECT_TRUE(TbMatrix::toolTipForTag(0x08000000u).isEmpty());
    EXPECT_TRUE(matrix.toolTipForCell(cells[2]).isEmpty());
}

}  // namespace

}  // namespace vorn
