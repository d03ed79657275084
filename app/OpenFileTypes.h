#pragma once
// What the Open command does with a chosen file, by its extension, whatever
// its letter case: a workbook of this program is loaded; an Excel workbook
// is walked by the Excel reader, which tells what it holds; the spreadsheet
// files of other programs that the Open panel once listed are refused with a
// message that names their kind, since nothing here reads them; any other
// file is tried as a workbook, so a workbook renamed by hand still opens.

#include <span>
#include <string>
#include <string_view>

namespace vorn {

enum class OpenFileKind { workbook, excel, unreadable };

struct OpenFileType {
    OpenFileKind kind;
    // For an unreadable file, what kind of file it is ("Excel workbooks").
    std::string kindName;
};

// The kind of file at path, from its extension.
OpenFileType openFileTypeOf(std::string_view path);

// The extensions the Open panel offers (the workbook files and their
// backups), without the dot.
std::span<const std::string_view> openPanelExtensions();

// The message of the alert that refuses a file: it names the file and its
// kind.
std::string unreadableFileMessage(std::string_view path, const OpenFileType& type);

}  // namespace vorn
