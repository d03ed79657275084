// Starting a workbook's macros from the window: the macro key with the keys
// X11 really sends, the window showing what a macro changed, during its run
// and at its end, and the trace panel's break keys. The consent asked on
// opening a file is in AutoExecuteTest.
#include "tests/app/AppTestSupport.h"

#include "engine/ACell.h"
#include "engine/Sheet.h"
#include "macro/AScript.h"
#include "macro/MacroTrace.h"
#include "macro/Script.h"
#include "macro/ui/DebugPanel.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"
#include "workbook/ScriptHooks.h"
#include "workbook/WorkbookMgr.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>

namespace vorn {

namespace {

// Counts the paintings of a widget; calls back on each.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget, std::function<void()> onPaint = {}) : onPaint_(std::move(onPaint)) {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (onPaint_) onPaint_();
        }
        return false;
    }

private:
    std::function<void()> onPaint_;
};

class MacroStartsTest : public AppFixture {
protected:
    ~MacroStartsTest() override {
        setMacroTracing(false);
        DebugPanel::setModalRunner(nullptr);
    }
    static void add(WorkbookMgr& book, const std::string& name, const std::string& text, int autoExecute = 0) {
        AScript macro;
        macro.setName(name);
        macro.setText(text);
        macro.autoExecute = autoExecute;
        Script::of(book.document()).addScript(macro);
    }
    static const ACell* cellAt(WorkbookWindow* window, std::uint32_t row, std::uint32_t column) {
        return window->theSheet()->cells.findCell(makeAddress(row, column));
    }
    static double number(WorkbookWindow* window, std::uint32_t row, std::uint32_t column) {
        const ACell* cell = cellAt(window, row, column);
        return cell && cell->value().type == kValueNumber ? cell->value().number : -1;
    }
    static std::string shown(WorkbookWindow* window, std::uint32_t row, std::uint32_t column) {
        const ACell* cell = cellAt(window, row, column);
        return cell && cell->displayString() ? cell->displayString() : "";
    }
    // A key press as the X server hands it to the program: the key, its
    // modifiers and the text it makes, given to the focused widget.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers, const char* text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::sendKeyEvent(QTest::Press, target, key, QString::fromLatin1(text), modifiers);
        QTest::sendKeyEvent(QTest::Release, target, key, QString::fromLatin1(text), modifiers);
    }
    WorkbookWindow* focusedWorkbook() {
        WorkbookWindow* window = newWorkbook();
        if (!window) return nullptr;
        window->activateWindow();
        window->sheetView()->setFocus();
        settle();
        return window;
    }
};

TEST_F(MacroStartsTest, TheMacroKeyTakesTheKeysX11Sends) {
    WorkbookWindow* window = focusedWorkbook();
    ASSERT_NE(window, nullptr);
    add(window->mgr(), "\\j", "A1 := A1 + 1");
    struct Case {
        Qt::KeyboardModifiers modifiers;
        const char* text;
        bool runs;
    };
    // Ctrl+Alt+J comes as a line feed; Super+J as its letter. Ctrl alone is
    // the Command key, not the macro key.
    const Case cases[] = {
        {Qt::ControlModifier | Qt::AltModifier, "\n", true},
        {Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, "\n", true},
        {Qt::MetaModifier, "j", true},
        {Qt::MetaModifier | Qt::ShiftModifier, "J", true},
        {Qt::ControlModifier, "\n", false},
    };
    int runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "modifiers " << int(c.modifiers));
        PaintWatch paints(window->sheetView());
        press(Qt::Key_J, c.modifiers, c.text);
        settle();
        if (c.runs) ++runs;
        EXPECT_EQ(number(window, 0, 0), runs > 0 ? runs : -1);
        // What the macro changed is on the screen without a click.
        if (c.runs) {
            EXPECT_EQ(shown(window, 0, 0), std::to_string(runs));
            EXPECT_GT(paints.paints, 0);
        }
    }
    EXPECT_TRUE(alerts.alerts().empty());
}

// A long macro shows what it has changed while it runs: the window is drawn
// again with A1 set before the loop after it has ended, which a paint then
// ends by asking the run to stop.
TEST_F(MacroStartsTest, TheWindowShowsALongMacrosChangesWhileItRuns) {
    WorkbookWindow* window = focusedWorkbook();
    ASSERT_NE(window, nullptr);
    add(window->mgr(), "\\l", "A1 := 1\n?n := 0\nwhile ?n < 1000000\n?n := ?n + 1\nend");
    bool seen = false;
    PaintWatch paints(window->sheetView(), [&] {
        if (scriptIsRunning() && shown(window, 0, 0) == "1") {
            seen = true;
            requestScriptStop();
        }
    });
    press(Qt::Key_L, Qt::MetaModifier, "l");
    settle();
    EXPECT_TRUE(seen);
    // Stopped by the paint.
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_NE(alerts.alerts()[0].message.find("!BREAK"), std::string::npos) << alerts.alerts()[0].message;
}

// The trace panel waits in its own modal run; Escape and Ctrl+. stop the
// macro there too, and its help names the macro keys.
TEST_F(MacroStartsTest, TheBreakKeysStopATracedMacro) {
    WorkbookWindow* window = focusedWorkbook();
    ASSERT_NE(window, nullptr);
    add(window->mgr(), "M", "A1 := 7");
    setMacroTracing(true);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
    };
    for (const Case& c :
         {Case{Qt::Key_Escape, Qt::NoModifier, "\x1b"}, Case{Qt::Key_Period, Qt::ControlModifier, "."}}) {
        SCOPED_TRACE(c.key);
        alerts.clear();
        // Pressed while the panel waits; should the key not stop, Continue
        // ends the wait and the macro runs to its end.
        bool pressed = false;
        QTimer waiting;
        QObject::connect(&waiting, &QTimer::timeout, [&] {
            DebugPanel* panel = DebugPanel::existing();
            if (!panel || !panel->isVisible() || !panel->continueButton()->isEnabled()) return;
            if (pressed) return panel->continueButton()->click();
            pressed = true;
            QWidget* target = panel->focusWidget() ? panel->focusWidget() : panel;
            for (const QTest::KeyAction action : {QTest::Press, QTest::Release})
                QTest::sendKeyEvent(action, target, c.key, QString::fromLatin1(c.text), c.modifiers);
        });
        waiting.start(0);
        EXPECT_FALSE(window->theSheet()->runScript("M", 1));
        waiting.stop();
        EXPECT_TRUE(pressed);
        EXPECT_EQ(number(window, 0, 0), -1);
        ASSERT_EQ(alerts.alerts().size(), 1u);
        EXPECT_NE(alerts.alerts()[0].message.find("!BREAK"), std::string::npos) << alerts.alerts()[0].message;
    }
    DebugPanel* panel = DebugPanel::existing();
    ASSERT_NE(panel, nullptr);
    const QString help = panel->helpLabel()->text();
    EXPECT_TRUE(help.contains(QStringLiteral("Ctrl+Alt"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("Super"))) << help.toStdString();
}

}  // namespace

}  // namespace vorn
