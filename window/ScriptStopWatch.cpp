#include "window/ScriptStopWatch.h"

#include "workbook/ScriptHooks.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <chrono>

namespace vorn {

namespace {

// Looking at the input costs an event loop pass; a few looks a second keep
// a macro responsive without slowing its statements.
constexpr auto kLookInterval = std::chrono::milliseconds(50);

class StopKeyFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        bool stop = false;
        const bool drop = dropInputDuringRun(event, stop);
        if (stop) requestScriptStop();
        return drop || QObject::eventFilter(watched, event);
    }
};

void lookAtInput() {
    static auto last = std::chrono::steady_clock::time_point{};
    const auto now = std::chrono::steady_clock::now();
    if (now - last < kLookInterval) return;
    last = now;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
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
        if (isScriptStopKey(key->key(), key->modifiers().testFlag(Qt::ControlModifier))) stop = true;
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

bool isScriptStopKey(int key, bool controlHeld) {
    return key == Qt::Key_Escape || (controlHeld && key == Qt::Key_Period);
}

void installScriptStopWatch() { setScriptStopPoller(lookAtInput); }

}  // namespace vorn
