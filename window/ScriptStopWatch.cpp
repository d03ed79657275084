#include "window/ScriptStopWatch.h"

#include "platform/kit/BreakKeys.h"
#include "view/SheetView.h"
#include "window/WorkbookWindow.h"
#include "workbook/ScriptHooks.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

#include <chrono>

namespace vorn {

namespace {

// Looking at the input costs an event loop pass; a few looks a second keep
// a macro responsive without slowing its statements.
constexpr auto kLookInterval = std::chrono::milliseconds(50);
// What the macro changed is shown a few times a second; the sheet is drawn
// whole each time, so more often would slow a long run.
constexpr auto kRepaintInterval = std::chrono::milliseconds(200);

class StopKeyFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        bool stop = false;
        const bool drop = dropInputDuringRun(event, stop);
        if (stop) requestScriptStop();
        return drop || QObject::eventFilter(watched, event);
    }
};

// A macro's commands change cells without telling the windows (its end
// does); every workbook window is redrawn, whichever sheets the run reaches.
void repaintWorkbookWindows() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<WorkbookWindow*>(widget); window && window->sheetView())
            window->sheetView()->update();
}

void lookAtInput() {
    static auto last = std::chrono::steady_clock::time_point{};
    static auto lastRepaint = std::chrono::steady_clock::time_point{};
    const auto now = std::chrono::steady_clock::now();
    if (now - last < kLookInterval) return;
    last = now;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (now - lastRepaint >= kRepaintInterval) {
        lastRepaint = now;
        repaintWorkbookWindows();
    }
    StopKeyFilter filter;
    app->installEventFilter(&filter);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(&filter);
}

}  // namespace

bool dropInputDuringRun(const QEvent* event, bool& stop) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (isBreakKey(key->key(), key->modifiers().testFlag(Qt::ControlModifier))) stop = true;
        return true;
    }
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::Drop: return true;
    default: return false;
    }
}

void installScriptStopWatch() { setScriptStopPoller(lookAtInput); }

}  // namespace vorn
