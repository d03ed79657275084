#pragma once
// Where the file dialogs of a workbook (Save As, Import, Export) start: in
// the folder of the workbook's file, or in the home folder for a workbook
// never saved, and when there is no workbook. Never the folder the program
// was started from, unless the workbook's file lies there.

#include <filesystem>

namespace vorn {

class WorkbookMgr;
class WorkbookWindow;

std::filesystem::path fileDialogFolder(const WorkbookMgr* book);
// Save As: the workbook's own path, or its title in the home folder.
std::filesystem::path fileDialogSavePath(const WorkbookMgr& book);
// The folder for a dialog shown over the window: that window's workbook,
// else the front workbook's.
std::filesystem::path fileDialogFolderFor(const WorkbookWindow* window);

}  // namespace vorn
