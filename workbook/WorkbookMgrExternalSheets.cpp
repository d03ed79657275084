// One sheet of a closed workbook file, for a formula of this workbook that
// names it: found through the file's sheet index records, so that only that
// sheet's records are read.
#include "workbook/WorkbookMgr.h"

#include "platform/foundation/FileIOError.h"
#include "document/SheetRecords.h"
#include "document/VornArchiver.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/Log.h"
#include "workbook/WorkbookAlerts.h"
#include "workbook/WorkbookRecordTypes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace vorn {

namespace {

bool isWorkbookFileName(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".vorn3" || extension == ".v3";
}

// The offset of the named sheet's start record from the file's index
// records, which follow its head; 0 when none names it.
std::uint64_t indexedSheetStart(VornArchiver& archiver, const std::string& sheetName) {
    const std::uint32_t indexType = recordType(BookRecord::SheetIndex);
    std::uint32_t type = 0;
    std::optional<ByteBuffer> body;
    do {
        if (archiver.atEnd()) return 0;
        body = archiver.readARecord(type);
    } while (type != indexType);
    for (;;) {
        if (body) {
            if (const std::uint64_t offset = WorkbookMgr::_readIndexRecord(*body, sheetName)) return offset;
        }
        const std::optional<std::uint32_t> next = archiver.peekRecordType();
        if (!next || *next != indexType) return 0;
        body = archiver.readARecord(type);
    }
}

}  // namespace

Sheet* WorkbookMgr::readSheet(const std::string& sheetName, const std::string& book) {
    if (!isWorkbookFileName(book)) return nullptr;
    std::filesystem::path path(book);
    // A relative name is the referring workbook's neighbour, wherever the
    // program was started.
    if (path.is_relative() && document_->hasName && !document_->pathName.empty())
        path = std::filesystem::path(document_->pathName).parent_path() / path;

    VornArchiver archiver;
    if (!archiver.openVornFileForReading(path.string())) {
        workbookAlert("Vorn", "Cannot open " + path.string());
        return nullptr;
    }
    std::unique_ptr<Sheet> sheet;
    try {
        const std::uint64_t start = indexedSheetStart(archiver, sheetName);
        if (start == 0) return nullptr;
        archiver.moveToOffset(start);
        std::uint32_t type = 0;
        archiver.readARecord(type);
        // Anywhere else the records that follow are some other sheet's, or
        // no sheet's at all: loading them would give the wrong sheet.
        if (type != recordType(BookRecord::SheetStart)) {
            vornLog("Difficulty....");
            return nullptr;
        }
        sheet = SheetRecords::initAndLoad(archiver, this, SheetRecords::CellTexts::WhenJoined);
    } catch (const SheetDataNotFound&) {
        workbookAlert(kLoadingSheetTitle, kSheetDataNotFound, "OK");
        return nullptr;
    } catch (const FileIOError& error) {
        workbookAlert("File IO Error:", error.what(), "OK");
        return nullptr;
    } catch (const ArchiveError& error) {
        workbookAlert("File IO Error:", path.string() + " is damaged: " + error.what(), "OK");
        return nullptr;
    }
    // The file's key may be one of this workbook's; the link name tells the
    // sheet apart from this workbook's own sheets.
    const std::uint16_t key = document_->generateNewSheetKey();
    sheet->sheetKey = key;
    Sheet* read = sheet.get();
    auto keyObject = std::make_shared<SheetKey>(key, std::move(sheet));
    keyObject->setLinkName(book + "//" + sheetName);
    document_->appendExternalSheet(std::move(keyObject));
    return read;
}

}  // namespace vorn
