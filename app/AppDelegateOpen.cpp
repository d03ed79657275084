// New and Open: a new untitled workbook, and workbook files chosen in the
// Open panel, each loaded into a window of its own; Excel files are walked
// and what they hold is told.
#include "app/AppDelegate.h"

#include "app/AppSettings.h"
#include "app/OpenFileTypes.h"
#include "document/WorkbookExcelStuff.h"
#include "macro/MacroStarter.h"
#include "platform/kit/AlertPanel.h"
#include "workbook/WorkbookMgr.h"
#include "window/WorkbookWindow.h"

#include <QFileDialog>
#include <QStringList>

#include <filesystem>
#include <system_error>

namespace vorn {

namespace {

std::vector<std::string> fileDialogOpenPanel() {
    QStringList patterns;
    for (std::string_view extension : openPanelExtensions())
        patterns << QStringLiteral("*.") + QString::fromUtf8(extension.data(), qsizetype(extension.size()));
    const QString filter = QStringLiteral("Vorn workbooks (%1);;Excel workbooks (*.xls *.XLS);;All files (*)").arg(patterns.join(QLatin1Char(' ')));
    const QStringList chosen = QFileDialog::getOpenFileNames(nullptr, QStringLiteral("Open"), QString(), filter);
    std::vector<std::string> paths;
    for (const QString& path : chosen) paths.push_back(path.toStdString());
    return paths;
}

AppDelegate::OpenPanel& openPanel() {
    static AppDelegate::OpenPanel panel = fileDialogOpenPanel;
    return panel;
}

// One spelling of a file's path for comparing: absolute, without "." and
// ".." parts and, as far as the file exists, with links resolved.
std::filesystem::path comparablePath(const std::string& path) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    if (!error) return canonical;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal();
}

}  // namespace

void AppDelegate::setOpenPanel(OpenPanel panel) { openPanel() = panel ? std::move(panel) : fileDialogOpenPanel; }

WorkbookWindow* AppDelegate::newDocument() {
    // The window registers itself through addBook.
    return WorkbookWindow::initNew(uniqueBookName());
}

void AppDelegate::open() {
    const std::vector<std::string> paths = openPanel()();
    if (!paths.empty()) openFiles(paths);
}

void AppDelegate::openFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        // A second load of an open file would make two workbooks of one
        // file, each saving over the other.
        if (WorkbookWindow* open = windowForPath(path)) {
            open->show();
            open->raise();
            open->activateWindow();
            continue;
        }
        const OpenFileType type = openFileTypeOf(path);
        if (type.kind == OpenFileKind::unreadable) {
            runAlert("Vorn", unreadableFileMessage(path, type));
            continue;
        }
        if (type.kind == OpenFileKind::excel) {
            openExcelFile(path);
            continue;
        }
        openVornFile(path);
    }
}

void AppDelegate::openExcelFile(const std::string& path) {
    // The reader imports no cells: the user is told what the file holds, and
    // no workbook is made of it.
    try {
        runAlert(kExcelConversionTitle, excelConversionMessage(path, initAndLoadExcel(path)));
    } catch (const ExcelError& error) {
        runAlert(kExcelConversionTitle, error.what());
    }
}

WorkbookWindow* AppDelegate::openVornFile(const std::string& path) {
    // The loader tells the user itself when the file cannot be read; the
    // window registers itself through addBook.
    WorkbookWindow* window = WorkbookWindow::openWorkbookFile(path);
    if (window && autoExecuteMacros) runMarkedMacros(window->mgr().document(), *window->mgr().theSheet(), false);
    return window;
}

void AppDelegate::workbookWillClose(WorkbookWindow* window) {
    if (window && autoExecuteMacros && window->mgr().theSheet())
        runMarkedMacros(window->mgr().document(), *window->mgr().theSheet(), true);
}

WorkbookWindow* AppDelegate::windowForPath(const std::string& path) const {
    const std::filesystem::path wanted = comparablePath(path);
    for (WorkbookWindow* window : openSheets_) {
        const WorkbookMgr& mgr = window->mgr();
        // A workbook never saved has its title for a path, not a file.
        if (!mgr.document().hasName || mgr.pathName().empty()) continue;
        if (comparablePath(mgr.pathName()) == wanted) return window;
    }
    return nullptr;
}

}  // namespace vorn
