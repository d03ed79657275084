/*
 * Builds the surroundings a window test runs in, takes them down again, and turns text, tabs and
 * cells into Qt key events and points. The constructor clears the settings and routes alerts and
 * save requests to the fixture; the destructor deletes the kept windows first and only then
 * removes those routes. Windows come in through newWindow or keep, and type and key then act on
 * whichever widget has the focus.
 */
#include "WindowTestSupport.h"

#include "engine/ACell.h"
#include "engine/Sheet.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/VornDefaults.h"
#include "view/InspectorView.h"
#include "view/SheetView.h"
#include "workbook/WorkbookAlerts.h"
#include "workbook/WorkbookMgr.h"

#include "tests/common/QtTestApplication.h"

#include <QApplication>
#include <QTest>

namespace vorn {

namespace {

const auto* const environment = addQtTestApplication<QApplication>("test_window");

}  // namespace

WindowTest::WindowTest() {
    UserDefaults::standard().reset();
    registerVornDefaults();
    setWorkbookAlertHandler([](const std::string& title, const std::string& message, const std::string& defaultButton,
                               const std::string& alternateButton, const std::string& otherButton) {
        return runAlert(title, message, defaultButton, alternateButton, otherButton);
    });
    // The panel captures this fixture, so the destructor has to replace it before the fixture is
    // gone.
    WorkbookWindow::setSavePanel([this](WorkbookWindow&) {
        ++savePanelAsked;
        return savePanelAnswer;
    });
}

WindowTest::~WindowTest() {
    // Second windows first: each goes before the window it was opened from.
    while (!windows.empty()) windows.pop_back();
    WorkbookWindow::setSavePanel({});
    setWorkbookAlertHandler({});
    UserDefaults::standard().reset();
}

WorkbookWindow* WindowTest::newWindow(const std::string& name) {
    WorkbookWindow* window = keep(WorkbookWindow::initNew(name));
    activate(window);
    return window;
}

WorkbookWindow* WindowTest::keep(WorkbookWindow* window) {
    // The fixture owns the window from here. A null is passed back unstored, so a test can keep a
    // failed open and assert on the result.
    if (window) windows.emplace_back(window);
    return window;
}

void WindowTest::activate(WorkbookWindow* window) {
    window->show();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    QApplication::processEvents();
}

QWidget* WindowTest::focused(WorkbookWindow* fallback) {
    QWidget* widget = QApplication::focusWidget();
    if (widget) return widget;
    return fallback ? static_cast<QWidget*>(fallback->sheetView()) : nullptr;
}

void WindowTest::type(const char* text) {
    // The focus is looked up for each character because typing can move it from the sheet view to
    // the entry field.
    for (const char* c = text; *c; ++c) QTest::keyClick(focused(), *c);
}

void WindowTest::key(Qt::Key k, Qt::KeyboardModifiers modifiers) { QTest::keyClick(focused(), k, modifiers); }

QPoint WindowTest::onTab(WorkbookWindow* window, int i) {
    const InspectorView* tabs = window->tabView();
    // With tabs 80 wide, tab 1 gives x = 80 + 40 = 120, the middle of the tab.
    return QPoint(static_cast<int>(i * tabs->tabWidth() + tabs->tabWidth() / 2), tabs->height() - 15);
}

QPoint WindowTest::onCell(WorkbookWindow* window, std::uint32_t row, std::uint32_t column) {
    VRect r;
    window->sheetView()->sheet()->getRectForCell(&r, makeAddress(row, column));
    return QPoint(int(r.x + r.width / 2), int(r.y + r.height / 2));
}

std::string WindowTest::shown(WorkbookWindow* window, std::uint32_t row, std::uint32_t column) {
    ACell* cell = window->sheetView()->sheet()->cells.findCell(makeAddress(row, column));
    // A missing cell and one without a display string both read as empty.
    return cell && cell->displayString() ? cell->displayString() : "";
}

std::string WindowTest::entry(WorkbookWindow* window, std::uint32_t row, std::uint32_t column) {
    return window->sheetView()->sheet()->getCellString(makeAddress(row, column));
}

}  // namespace vorn
