#pragma once
// The records of one sheet in a record archive: the sheet record (8), then
// its store's records, from the font table (20) to the store's end record
// (33), in the order document/README.md gives. The workbook file brackets
// them with the sheet's start (9) and end (10) records; a memory archive of
// the head, a sheet's records and a record 10 keeps a deleted sheet.
//
// Loading builds a sheet of its own and hands it over only when every record
// of the sheet has been read and checked; a damaged record raises one error
// and the caller gets no sheet. Graph records (12) become the store's graphs,
// in file order.

#include "platform/foundation/ArchiveError.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vorn {

class Cells;
class Sheet;
class VornArchiver;
class WorkbookMgr;

// Record types of a sheet and its store.
enum SheetRecordType : std::uint32_t {
    kSheetStartRecord = 9,
    kSheetEndRecord = 10,
    kSheetRecord = 8,
    kGraphRecord = 12,
    kRowCellsRecord = 16,
    kGlobalFormatRecord = 19,
    kFontRecord = 20,
    kFormatRecord = 23,
    kRowSizeRecord = 24,
    kColumnSizeRecord = 25,
    kRowTableRecord = 26,
    kRowHeaderRecord = 27,
    kPrintSettingsRecord = 28,
    kStoreEndRecord = 33,
};

// The tag kind of one cell inside a record 16.
inline constexpr std::uint32_t kCellRecordPart = 4;

// Never more room than this is set aside from a count read from a file
// (rows, a row's cells) before the records behind it have shown that it
// holds.
inline constexpr std::size_t kTrustedCountReserve = 4096;

// What the caller shows when a sheet's bracket holds no sheet record.
inline constexpr const char* kLoadingSheetTitle = "Loading Sheet:";
inline constexpr const char* kSheetDataNotFound = "Sheet Data Not Found!";

// Raised by initAndLoad when the next record is not a sheet record. That
// record is left unread, for the caller to deal with.
class SheetDataNotFound : public ArchiveError {
public:
    SheetDataNotFound();
    ~SheetDataNotFound() override;
};

struct SheetRecords {
    // Record 8, the store's records, then the sheet is marked unchanged
    // (which clears the workbook's edited mark through the bridge).
    static void save(Sheet& sheet, VornArchiver& archiver);
    // Reads a sheet from the archive, positioned at its record 8 (after the
    // sheet's record 9, or after the head of a memory archive), up to and
    // including its record 10. The sheet comes back with its store sorted
    // and its formula list complete, book (may be null) recorded as its
    // owner, but not yet joined to a workbook (no bridge): the workbook
    // seats it (SheetKey, bridge) and then recalculates. The caller owns
    // the sheet and frees it (SheetKey does). A stored recalculating flag
    // is not taken over.
    // Raises SheetDataNotFound (nothing read) when the next record is not
    // record 8; ArchiveError, naming the sheet, for a damaged sheet; and
    // FileIOError when the file itself cannot be read.
    // A sheet read for a workbook it has not joined yet may leave its cells'
    // texts to be made once it has (Cells::rebuildDisplayStrings), when the
    // workbook's display formats reach it: making them twice costs a tenth
    // of the load.
    enum class CellTexts { AsRead, WhenJoined };
    static std::unique_ptr<Sheet> initAndLoad(VornArchiver& archiver, WorkbookMgr* book,
                                              CellTexts texts = CellTexts::AsRead);

    // The store's records, 20 first and 33 last. A store left out of order
    // is sorted first.
    static void write(Cells& cells, VornArchiver& archiver);
    // Reads a store's records up to and including record 33 into cells,
    // which must have been initialised and belong to a sheet being loaded.
    // On an error the store may hold part of what was read: the caller
    // frees it (initAndLoad does).
    static void read(Cells& cells, VornArchiver& archiver, WorkbookMgr* book);
};

}  // namespace vorn
