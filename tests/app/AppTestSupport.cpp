/*
 * Starts, restarts and tears down the application around each test, and gives tests short ways to
 * drive its menus. Settings are prepared first, since the delegate is launched over them;
 * relaunch() can then be called again to start a new delegate on the same settings. Helpers that
 * trigger commands settle the event queue before returning, so a test can check results at once.
 */
#include "AppTestSupport.h"

#include "engine/CellAddress.h"
#include "engine/Sheet.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/QSettingsDefaultsBackend.h"
#include "platform/kit/VornDefaults.h"
#include "window/WorkbookWindow.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

namespace vorn {

AppFixture::AppFixture() : iniPath(folder.filePath(QStringLiteral("Vorn.ini"))) {
    startSettings();
    relaunch();
}

// The delegate goes first and its deferred deletions are run before the shared state it may use is
// cleared. The panel hooks and the defaults are static, so they would otherwise reach the next
// test.
AppFixture::~AppFixture() {
    delegate.reset();
    settle();
    WorkbookWindow::setSavePanel({});
    AppDelegate::setOpenPanel({});
    UserDefaults::standard().reset();
}

void AppFixture::startSettings() {
    UserDefaults& defaults = UserDefaults::standard();
    defaults.reset();
    registerVornDefaults(defaults);
    defaults.setBackend(std::make_shared<QSettingsDefaultsBackend>(iniPath));
}

void AppFixture::relaunch() {
    // Reset explicitly, because assigning the new delegate directly would construct it while the
    // old one was still alive.
    delegate.reset();
    settle();
    delegate = std::make_unique<AppDelegate>(&UserDefaults::standard());
    delegate->launch();
    settle();
}

void AppFixture::settle() {
    QApplication::processEvents();
    // processEvents() alone may leave deferred deletions waiting, so they are sent by hand; the
    // second pass handles whatever the destructors posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// A failed assertion leaves only this helper, and the calling test goes on.
void AppFixture::menuCommand(const char* name) {
    QAction* item = delegate->mainMenu().itemFor(name);
    ASSERT_NE(item, nullptr) << name;
    ASSERT_TRUE(item->isEnabled()) << name;
    item->trigger();
    settle();
}

std::string AppFixture::pathIn(const std::string& name) const {
    return folder.filePath(QString::fromStdString(name)).toStdString();
}

WorkbookWindow* AppFixture::newWorkbook() {
    delegate->mainMenu().itemFor("newDocument:")->trigger();
    settle();
    return delegate->openSheets().empty() ? nullptr : delegate->openSheets().back();
}

void AppFixture::editA1(WorkbookWindow* window, const char* text) {
    window->theSheet()->enterCellString(text, makeAddress(0, 0), 0, nullptr, nullptr);
}

QAction* AppFixture::menuItem(WorkbookWindow* window, const QString& menuTitle, const QString& itemTitle) {
    for (QAction* top : window->menuBar()->actions()) {
        if (top->text() != menuTitle || !top->menu()) continue;
        for (QAction* entry : top->menu()->actions())
            if (entry->text() == itemTitle) return entry;
    }
    return nullptr;
}

}  // namespace vorn
