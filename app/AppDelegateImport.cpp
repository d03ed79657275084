// Text import: a delimited text file read into the one sheet of a new
// workbook, a block at a time, with its progress shown and the stop keys
// heeded between blocks.
#include "app/AppDelegate.h"

#include "app/ImportProgress.h"
#include "document/RangeText.h"
#include "engine/Sheet.h"
#include "platform/kit/AlertPanel.h"
#include "window/TextDelimiterPanel.h"
#include "window/WorkbookWindow.h"
#include "workbook/WorkbookMgr.h"

#include <filesystem>
#include <memory>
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
    auto sheet = std::make_unique<Sheet>();
    sheet->init();
    TabTextResult result = TabTextResult::Read;
    {
        ImportProgress progress(std::filesystem::path(path).filename().string(), menuWindow());
        result = readTabTextFile(*sheet, path, colDelim, rowDelim,
                                 [&progress](std::uint64_t done, std::uint64_t total) { return progress.step(done, total); });
    }
    if (result == TabTextResult::CannotRead) {
        runAlert("Vorn", "Cannot open " + path);
        return nullptr;
    }
    // Stopped: what was read so far is dropped, and no window opens.
    if (result == TabTextResult::Stopped) return nullptr;
    sheet->setName(std::filesystem::path(path).filename().string().c_str());
    std::vector<std::unique_ptr<Sheet>> sheets;
    sheets.push_back(std::move(sheet));
    // The window registers itself through addBook.
    return new WorkbookWindow(WorkbookMgr::initToSheetList(uniqueBookName(), std::move(sheets)));
}

}  // namespace vorn
