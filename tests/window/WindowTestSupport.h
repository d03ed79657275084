#pragma once
// The document window tests: fresh settings, alerts answered by a test
// responder (the workbook's own alerts too), a save panel that answers what
// the test says, a temporary folder, and the windows a test opens, closed
// and deleted at its end.

#include "platform/kit/TestAlertResponder.h"
#include "window/WorkbookWindow.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class ACell;

class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    // A new workbook's window, shown and active.
    WorkbookWindow* newWindow(const std::string& name = "Book");
    // Takes a window made elsewhere (a second window, an opened file) into
    // the test's keeping.
    WorkbookWindow* keep(WorkbookWindow* window);
    static void activate(WorkbookWindow* window);

    // Keys go where a user's keys go: to the focus widget.
    static void type(const char* text);
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QWidget* focused(WorkbookWindow* fallback = nullptr);
    // A point on tab i of the window's tab view, in its coordinates.
    static QPoint onTab(WorkbookWindow* window, int i);
    // The middle of a cell of the shown sheet, in the sheet view.
    static QPoint onCell(WorkbookWindow* window, std::uint32_t row, std::uint32_t column);
    static std::string shown(WorkbookWindow* window, std::uint32_t row, std::uint32_t column);
    static std::string entry(WorkbookWindow* window, std::uint32_t row, std::uint32_t column);
    std::string path(const char* name) const { return dir.filePath(QString::fromUtf8(name)).toStdString(); }

    TestAlertResponder alerts{AlertDefaultReturn};
    std::optional<std::string> savePanelAnswer;
    int savePanelAsked = 0;
    QTemporaryDir dir;
    std::vector<std::unique_ptr<WorkbookWindow>> windows;
};

}  // namespace vorn
