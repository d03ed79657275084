// Text import: a delimited text file read into the one sheet of a new
// workbook.
#include "app/AppDelegate.h"

#include "document/RangeText.h"
#include "engine/Sheet.h"
#include "platform/kit/AlertPanel.h"
#include "window/TextDelimiterPanel.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

namespace vorn {

WorkbookWindow* AppDelegate::importTabText() {
    const std::optional<DelimitedFileChoice> choice =
        runDelimitedTextPanel(DelimitedPanelKind::Import, menuWindow());
    if (!choice || choice->path.empty()) return nullptr;
    return importTabTextFile(choice->path, choice->colDelim, choice->rowDelim);
}

WorkbookWindow* AppDelegate::importTabTextFile(const std::string& path, const std::string& colDelim,
                                               const std::string& rowDelim) {
    std::error_code error;
    std::ifstream file;
    if (std::filesystem::is_regular_file(path, error)) file.open(path, std::ios::binary);
    if (!file) {
        runAlert("Vorn", "Cannot open " + path);
        return nullptr;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) {
        runAlert("Vorn", "Cannot open " + path);
        return nullptr;
    }

    auto sheet = std::make_unique<Sheet>();
    sheet->init();
    readTabText(*sheet, bytes.str(), colDelim, rowDelim);
    sheet->setName(std::filesystem::path(path).filename().string().c_str());
    std::vector<std::unique_ptr<Sheet>> sheets;
    sheets.push_back(std::move(sheet));
    // The window registers itself through addBook.
    return new WorkbookWindow(WorkbookMgr::initToSheetList(uniqueBookName(), std::move(sheets)));
}

}  // namespace vorn
