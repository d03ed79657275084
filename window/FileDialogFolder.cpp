/*
 * Works out a starting folder in steps: the given window or the front one leads to a workbook, the
 * workbook to its saved path, and that path to its folder. A step that yields nothing falls back
 * to the home folder.
 */
#include "window/FileDialogFolder.h"

#include "window/WorkbookWindow.h"
#include "workbook/WorkbookDocument.h"
#include "workbook/WorkbookMgr.h"

#include <QDir>

namespace vorn {

namespace fs = std::filesystem;

namespace {

fs::path homeFolder() { return fs::path(QDir::homePath().toStdString()); }

// The workbook's file as an absolute path, or none for a workbook never saved.
fs::path savedPath(const WorkbookMgr& book) {
    // A path alone is not enough: without hasName the workbook counts as never saved.
    if (!book.document().hasName || book.pathName().empty()) return {};
    std::error_code error;
    fs::path path = fs::absolute(book.pathName(), error);
    return error ? fs::path() : path;
}

}  // namespace

fs::path fileDialogFolder(const WorkbookMgr* book) {
    if (book) {
        const fs::path path = savedPath(*book);
        std::error_code error;
        // Checked on disk, so a folder removed since the last save also leads home.
        if (!path.empty() && fs::is_directory(path.parent_path(), error)) return path.parent_path();
    }
    return homeFolder();
}

fs::path fileDialogSavePath(const WorkbookMgr& book) {
    // Only the file name is kept, so it can be joined to the home folder when its own folder is
    // gone.
    const fs::path name = fs::path(book.pathName()).filename();
    const fs::path folder = fileDialogFolder(&book);
    return name.empty() ? folder : folder / name;
}

fs::path fileDialogFolderFor(const WorkbookWindow* window) {
    if (!window) window = WorkbookWindow::frontWorkbook();
    return fileDialogFolder(window ? &window->mgr() : nullptr);
}

}  // namespace vorn
