// Saving, loading and reverting a workbook: the order of the workbook file's
// records and the commands around it. The record bodies are in
// WorkbookMgrBookRecords.cpp; a sheet's records are the document layer's.
#include "workbook/WorkbookMgr.h"

#include "document/DocumentSettings.h"
#include "document/MemoryFileSink.h"
#include "platform/foundation/FileIOError.h"
#include "document/SheetRecords.h"
#include "document/VornArchiver.h"
#include "document/VornArchiverDelegate.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/NotificationCenter.h"
#include "workbook/WorkbookAlerts.h"
#include "workbook/WorkbookListener.h"
#include "workbook/WorkbookRecordTypes.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>
#include <vector>

namespace vorn {

namespace {

// Enters each sheet's start offset into its index record.
class IndexPatcher final : public VornArchiverDelegate {
public:
    ByteBuffer updateIndexRecord(ByteBuffer record, std::uint64_t offset) override {
        return WorkbookMgr::updateIndexRecord(std::move(record), offset);
    }
};

std::string lastComponent(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withoutExtension(const std::string& name) {
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

const ByteBuffer& requireBody(const std::optional<ByteBuffer>& body, const char* what) {
    if (!body) throw ArchiveError(std::string("the ") + what + " record is empty");
    return *body;
}

void fileError(const std::string& path, const std::exception& error) {
    std::string message = error.what();
    // The container names the file in its own messages; a damaged body does
    // not know which file it came from.
    if (!dynamic_cast<const FileIOError*>(&error)) message = path + " is damaged: " + message;
    workbookAlert("File IO Error:", message, "OK");
}

}  // namespace

// ---- Saving ----

void WorkbookMgr::writeWorkbook(VornArchiver& archiver) {
    const auto& sheets = document_->sheetList();
    for (int i = 0; i < document_->count(); ++i)
        archiver.writeIndexRecord(_writeSheetIndexRecord(i), recordType(BookRecord::SheetIndex));

    archiver.writeARecord(_writeWorkbookRecord(), recordType(BookRecord::Workbook));
    archiver.writeARecord(_writeWorkbookWindowRecord(), recordType(BookRecord::Window));
    archiver.writeARecord(writeSheetViewRecord(sheetViewRecord), recordType(BookRecord::SheetView));
    for (const auto& button : commandRecords)
        archiver.writeARecord(writeCommandRecord(button), recordType(BookRecord::CommandButton));
    archiver.writeARecord(_writeDisplayFormatTableRecord(), recordType(BookRecord::DisplayFormatTable));
    archiver.writeARecord(_writeAncilliaryDisplayFormatData(), recordType(BookRecord::NumberSeparators));
    archiver.writeARecord(document_->labels.writeLabelRecord(), recordType(BookRecord::NamedRanges));
    archiver.writeARecord(_writeExtractTableRecord(), recordType(BookRecord::Extracts));
    archiver.writeARecord(_writeScenarioTableRecord(), recordType(BookRecord::Scenarios));
    archiver.writeARecord(_writeQueryTableRecord(), recordType(BookRecord::Queries));
    archiver.writeARecord(_writeScriptRecord(), recordType(BookRecord::Scripts));
    archiver.writeARecord(_writeReportTableRecord(), recordType(BookRecord::ReportFormats));

    for (const auto& key : sheets) {
        archiver.writeIndexedRecord({}, recordType(BookRecord::SheetStart));
        SheetRecords::save(*key->getSheet(), archiver);
        archiver.writeARecord({}, recordType(BookRecord::SheetEnd));
    }
    archiver.writeARecord({}, recordType(BookRecord::EndOfFile));
    // After the end record, where every reader stops.
    archiver.writeCheckRecord();
}

ByteBuffer WorkbookMgr::writeWorkbookToMemory() {
    ByteBuffer bytes;
    VornArchiver archiver;
    IndexPatcher patcher;
    archiver.setDelegate(&patcher);
    archiver.openSinkForWriting(std::make_unique<MemoryFileSink>(bytes));
    writeWorkbook(archiver);
    archiver.finishWriteAndClose();
    return bytes;
}

bool WorkbookMgr::save() { return save(vorn::makeBackup != 0); }

bool WorkbookMgr::save(bool makeBackup) {
    const std::string path = document_->pathName;
    const bool wasChanged = document_->hasChanged();
    VornArchiver archiver;
    IndexPatcher patcher;
    archiver.setDelegate(&patcher);
    try {
        if (!archiver.openVornFileForWriting(path, makeBackup)) {
            workbookAlert("Vorn", "Cannot open file " + path);
            return false;
        }
        writeWorkbook(archiver);
        // Only this makes the new file the document; until then the old
        // one is untouched.
        archiver.finishWriteAndClose();
    } catch (const std::exception& error) {
        // Saving each sheet cleared the edited mark; the file on disk is
        // still the old one.
        document_->setChanged(wasChanged);
        fileError(path, error);
        return false;
    }
    document_->setChanged(false);
    return true;
}

bool WorkbookMgr::saveAs(const std::string& path) {
    return saveAs(path, vorn::makeBackup != 0);
}

bool WorkbookMgr::saveAs(const std::string& path, bool makeBackup) {
    const std::string oldPath = document_->pathName;
    const std::string oldName = document_->workbookName;
    const std::string oldTitle = title_;
    const bool hadName = document_->hasName;
    setPathName(path);
    document_->workbookName = withoutExtension(lastComponent(path));
    document_->setChanged(true);
    if (!save(makeBackup)) {
        // The workbook stays what it was: a path it could not write would
        // send the next Save there again, and other workbooks must not
        // relink their formulas to a file that does not exist.
        document_->pathName = oldPath;
        document_->hasName = hadName;
        document_->workbookName = oldName;
        title_ = oldTitle;
        return false;
    }
    // Every window on the workbook shows the new name, in the same form.
    document_->forEachWindow([&path](WorkbookMgr& window) { window.retitle(path); });
    NotificationCenter::defaultCenter().post("VornWorkbookNameChanged", this,
                                             {{"OldName", oldPath}, {"NewName", path}});
    return true;
}

// ---- Loading ----

std::unique_ptr<WorkbookMgr> WorkbookMgr::openWorkbookFile(const std::string& path) {
    VornArchiver archiver;
    std::string whyNot;
    if (!archiver.openVornFileForReading(path, &whyNot)) {
        workbookAlert("Vorn", "Cannot open " + path + (whyNot.empty() ? "" : ": " + whyNot));
        return nullptr;
    }
    try {
        // A file whose bytes changed since it was saved may still load, as
        // other data: the user decides before anything is opened, and
        // Return (the default button) keeps it closed.
        if (archiver.checkFile() == VornArchiver::FileCheck::DoesNotMatch &&
            workbookAlert("Vorn", path + " is damaged: its check does not match", "Cancel", "Open Anyway") !=
                kWorkbookAlertAlternate)
            return nullptr;
        return initAndLoad(archiver, path);
    } catch (const SheetDataNotFound&) {
        workbookAlert(kLoadingSheetTitle, kSheetDataNotFound, "OK");
    } catch (const std::exception& error) {
        fileError(path, error);
    }
    return nullptr;
}

namespace {

// How many of each workbook record a file of this program holds; a file
// with more or fewer has lost or gained a record on the way.
struct ExpectedRecord {
    BookRecord type;
    int count;
};
constexpr ExpectedRecord kBookRecords[] = {
    {BookRecord::Workbook, 1},      {BookRecord::Window, 1},      {BookRecord::SheetView, 1},
    {BookRecord::CommandButton, 2}, {BookRecord::DisplayFormatTable, 1}, {BookRecord::NumberSeparators, 1},
    {BookRecord::NamedRanges, 1},   {BookRecord::Extracts, 1},    {BookRecord::Scenarios, 1},
    {BookRecord::Queries, 1},       {BookRecord::Scripts, 1},     {BookRecord::ReportFormats, 1},
};

bool isSheetRecordType(std::uint32_t type) {
    switch (type) {
    case kSheetRecord: case kGraphRecord: case kRowCellsRecord: case kGlobalFormatRecord: case kFontRecord:
    case kFormatRecord: case kRowSizeRecord: case kColumnSizeRecord: case kRowTableRecord:
    case kRowHeaderRecord: case kPrintSettingsRecord: case kStoreEndRecord: case kSheetEndRecord:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::unique_ptr<WorkbookMgr> WorkbookMgr::initAndLoad(VornArchiver& archiver, const std::string& path) {
    // Everything is built aside and handed out only when the whole file has
    // been read: a damaged file opens nothing.
    auto document = std::make_shared<WorkbookDocument>();
    auto window = std::make_unique<WorkbookMgr>(document);
    std::set<std::uint16_t> keys;
    std::map<std::uint32_t, int> seen;
    std::vector<ByteBuffer> indexRecords;
    std::vector<std::uint64_t> sheetStarts;

    // Told apart before any record is read: the first header of some other
    // kind of file would only read as a damaged record.
    if (!archiver.beginsWithHead())
        throw FileIOError(path + " is not a Vorn workbook: it does not begin with a workbook's head record");
    for (bool done = false; !done;) {
        if (archiver.atEnd()) throw FileIOError(path + " ends before its end record");
        const std::uint64_t at = archiver.currentOffset();
        std::uint32_t type = 0;
        std::optional<ByteBuffer> body = archiver.readARecord(type);
        ++seen[type];
        switch (static_cast<BookRecord>(type)) {
        case BookRecord::Head:
            if (at != 0) throw ArchiveError("a second head record at offset " + std::to_string(at));
            break;
        case BookRecord::SheetIndex:
            indexRecords.push_back(requireBody(body, "sheet index"));
            break;
        case BookRecord::Workbook:
            window->_readWorkbookRecord(requireBody(body, "workbook"), nullptr);
            break;
        case BookRecord::Window:
            window->_readWorkbookWindowRecord(requireBody(body, "window"));
            break;
        case BookRecord::SheetView:
            readSheetViewRecord(requireBody(body, "sheet view"), window->sheetViewRecord);
            break;
        case BookRecord::CommandButton: {
            const CommandRecord record = readCommandRecord(requireBody(body, "command button"));
            // The first is the first button's, every later one the second's.
            window->commandRecords[seen[type] == 1 ? 0 : 1] = record;
            break;
        }
        case BookRecord::DisplayFormatTable:
            window->_readDisplayFormatTableRecord(requireBody(body, "display-format table"));
            break;
        case BookRecord::NumberSeparators:
            window->_readAncilliaryDisplayFormatData(requireBody(body, "number separators"));
            break;
        case BookRecord::NamedRanges:
            document->labels.readLabelRecord(requireBody(body, "named ranges"));
            break;
        case BookRecord::Extracts:
            window->_readExtractTableRecord(requireBody(body, "extracts"));
            break;
        case BookRecord::Scenarios:
            window->_readScenarioTableRecord(requireBody(body, "scenarios"));
            break;
        case BookRecord::Queries:
            window->_readQueryTableRecord(requireBody(body, "queries"));
            break;
        case BookRecord::Scripts:
            window->_readScriptRecord(requireBody(body, "scripts"));
            break;
        case BookRecord::ReportFormats:
            window->_readReportTableRecord(requireBody(body, "report formats"));
            break;
        case BookRecord::SheetStart: {
            sheetStarts.push_back(at);
            std::unique_ptr<Sheet> sheet = SheetRecords::initAndLoad(archiver, window.get(), SheetRecords::CellTexts::WhenJoined);
            const std::uint16_t key = sheet->sheetKey;
            // The key object frees the sheet, also when it is refused here.
            auto keyObject = std::make_shared<SheetKey>(key, std::move(sheet));
            // Labels and references name sheets by key: two sheets with one
            // key would be one sheet to them.
            if (key == 0 || !keys.insert(key).second)
                throw ArchiveError("two sheets of the workbook have the key " + std::to_string(key));
            document->appendLoadedSheet(std::move(keyObject));
            break;
        }
        case BookRecord::EndOfFile:
            done = true;
            break;
        default:
            // A sheet's record outside a sheet means the sheet's start was
            // lost; a record of a type this program does not know is skipped.
            if (isSheetRecordType(type))
                throw ArchiveError("a record of type " + std::to_string(type) + " at offset " +
                                   std::to_string(at) + " outside any sheet");
            break;
        }
    }

    for (const ExpectedRecord& expected : kBookRecords)
        if (seen[recordType(expected.type)] != expected.count)
            throw ArchiveError("the workbook has " + std::to_string(seen[recordType(expected.type)]) +
                               " records of type " + std::to_string(recordType(expected.type)) + " in place of " +
                               std::to_string(expected.count));
    if (document->count() == 0) throw ArchiveError("the workbook holds no sheet");
    // Each sheet has its index record, naming it and where it starts.
    if (indexRecords.size() != static_cast<std::size_t>(document->count()))
        throw ArchiveError(std::to_string(indexRecords.size()) + " sheet index records for " +
                           std::to_string(document->count()) + " sheets");
    for (int i = 0; i < document->count(); ++i) {
        const Sheet* sheet = document->sheetAt(i);
        const std::string name = sheet->name ? *sheet->name : std::string();
        if (_readIndexRecord(indexRecords[static_cast<std::size_t>(i)], name) != sheetStarts[static_cast<std::size_t>(i)])
            throw ArchiveError("the sheet index record of \"" + name + "\" does not point at its sheet");
    }

    // The path the book was opened from, not the one it was last saved
    // under: a copied or moved file must not save over the original.
    window->setPathName(path);
    document->workbookName = lastComponent(path);
    window->title_ = document->workbookName;
    const int index = std::clamp(window->loadedSheetIndex_, 0, document->count() - 1);
    window->selectSheet(index);
    window->setProperMode(1);
    document->setChanged(false);
    return window;
}

// ---- Revert ----

void WorkbookMgr::takeOverLoaded(WorkbookMgr& loaded) {
    // This window's undo history belongs to the contents it replaces.
    undoManager_.emptyManager();
    std::shared_ptr<WorkbookDocument> fresh = loaded.document_;
    document_->detach(this);
    document_ = fresh;
    document_->attach(this);
    shownKey_ = loaded.shownKey_;
    title_ = loaded.title_;
    theMode_ = loaded.theMode_;
    hasTop_ = loaded.hasTop_;
    isTemplate_ = loaded.isTemplate_;
    windowRecord = loaded.windowRecord;
    sheetViewRecord = loaded.sheetViewRecord;
    commandRecords = loaded.commandRecords;
}

bool WorkbookMgr::revertToSaved() {
    if (!document_->hasName) return false;
    if (workbookAlert("Vorn", "You will lose all unsaved changes", "Continue", "Cancel") != kWorkbookAlertDefault)
        return false;
    const std::string path = document_->pathName;
    // Read first, into a controller of its own; only a whole workbook
    // replaces this one's contents.
    std::unique_ptr<WorkbookMgr> loaded = openWorkbookFile(path);
    if (!loaded) return false;
    // Only now, with the question answered and the file read: until here
    // the views go on showing the sheets.
    if (listener_) listener_->workbookWillReload();
    takeOverLoaded(*loaded);
    loaded.reset();  // the sheets now name this window as their owner
    if (listener_) {
        listener_->workbookReloaded();
        listener_->sheetSelected(sheetIndex());
        listener_->workbookChanged(false);
    }
    return true;
}

}  // namespace vorn
