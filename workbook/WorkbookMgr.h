#pragma once
// The controller of one workbook window: which sheet the window shows, the
// window's own undo history, and the commands on the sheet list and the
// labels. The workbook itself (sheets, labels, display formats, tables) is
// a WorkbookDocument shared by every window on it. This is the window-free
// model; the views attach through a WorkbookListener.
//
// Spread over:
//   WorkbookMgr.cpp                set-up, the sheet shown and the notices
//                                  passed on to the views
//   WorkbookMgrSpreadsheet.cpp     the sheet list commands and navigation
//   WorkbookMgrSheetTabs.cpp       sheet tabs, renaming and relinking
//   WorkbookMgrDoesFileIO.cpp      saving, loading and reverting
//   WorkbookMgrBookRecords.cpp     the bodies of the records of the workbook
//                                  as a whole
//   WorkbookMgrTableRecords.cpp    the workbook's tables of entries
//   WorkbookMgrExternalSheets.cpp  sheets read from closed workbook files
//   WorkbookMgrDoesLabels.cpp      the label commands
//   WorkbookMgrRestoreRange.cpp    range snapshots put back for undo and redo
//   WorkbookMgrRangeCommands.cpp   the range commands that write new cells
//                                  from old ones
//   WorkbookMgrAnalysis.cpp        the regression, inversion and recalculation
//                                  commands
//   WorkbookMgrQuery.cpp           the query command
//   WorkbookMgrFormatCommands.cpp  the format commands and their undo
//   WorkbookMgrEditing.cpp         the editing commands: paste special, copy
//                                  right and down, insert and delete, clear
//                                  and convert case
//   WorkbookMgrGraphs.cpp          the graph commands: charts made and
//                                  removed with undo, the chart tool, the
//                                  graph table, the current range for other
//                                  programs
//   WorkbookMgrMacroSave.cpp       the save a macro asks for

#include "document/SheetViewRecord.h"
#include "engine/CellSearch.h"
#include "engine/Geometry.h"
#include "engine/TbColor.h"
#include "workbook/FormatSnapshot.h"
#include "workbook/CommandRecord.h"
#include "workbook/KeptRecords.h"
#include "workbook/MiscUndoManager.h"
#include "workbook/WorkbookDocument.h"
#include "platform/foundation/NotificationCenter.h"
#include "workbook/WorkbookWindowRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class Cells;
struct GlobalFormat;
class Graph;
class Label;
class LostReferences;
class Pasteboard;
class Sheet;
class VornArchiver;
class WorkbookListener;
class pFont;

class WorkbookMgr {
public:
    // A new workbook with one sheet, "Sheet 1", shown at A1.
    static std::unique_ptr<WorkbookMgr> initNew(const std::string& bookName);
    // A new workbook on ready-made sheets (text import); an empty list
    // gives a workbook with "Sheet 1". A sheet without a key gets one.
    static std::unique_ptr<WorkbookMgr> initToSheetList(const std::string& bookName,
                                                        std::vector<std::unique_ptr<Sheet>> sheets);
    // Another window on this workbook: it shares everything but the undo
    // history and starts on the sheet this window shows. Its title is the
    // workbook name and " - n", n the number of other windows.
    std::unique_ptr<WorkbookMgr> anotherWindow();

    explicit WorkbookMgr(std::shared_ptr<WorkbookDocument> document);
    // Posts "VornWorkbookWillClose" with the workbook as sender.
    ~WorkbookMgr();
    WorkbookMgr(const WorkbookMgr&) = delete;
    WorkbookMgr& operator=(const WorkbookMgr&) = delete;

    // Whether the pointer names a workbook controller that exists now.
    static bool isOpen(const void* book);

    WorkbookDocument& document() const { return *document_; }
    const std::shared_ptr<WorkbookDocument>& sharedDocument() const { return document_; }
    MiscUndoManager& undoMgr() { return undoManager_; }
    const std::string& name() const { return document_->workbookName; }
    const std::string& pathName() const { return document_->pathName; }
    void setPathName(const std::string& path);
    const std::string& windowTitle() const { return title_; }
    bool isCopy() const { return isCopy_; }
    void setListener(WorkbookListener* listener) { listener_ = listener; }
    WorkbookListener* listener() const { return listener_; }

    // While set, sheets cannot be added or removed.
    void setFormulaEditMode(bool editing) { formulaEditMode_ = editing; }
    bool formulaEditMode() const { return formulaEditMode_; }

    // The sheet this window shows and its position.
    Sheet* theSheet() const;
    int sheetIndex() const;
    // The shown sheet's sheet-wide settings; null without a sheet.
    GlobalFormat* globalFormat() const;

    // Keys and lookups.
    std::uint16_t generateNewSheetKey() { return document_->generateNewSheetKey(); }
    Cells* getCellsForKey(std::uint16_t key) const { return document_->getCellsForKey(key); }
    Sheet* getSheetForKey(std::uint16_t key) const { return document_->getSheetForKey(key); }
    const char* getNameForKey(std::uint16_t key) const { return document_->getNameForKey(key); }
    bool hasSheetWithName(const std::string& name) const { return document_->hasSheetWithName(name); }
    Sheet* sheetWithName(const std::string& name) const { return document_->sheetWithName(name); }

    // Sheet list commands.
    // Shows the sheet at the position and recalculates it; a position
    // outside the list is ignored.
    void selectSheet(int position);
    // A new empty sheet after the current one, shown and undoable.
    void addSheet();
    // Removes the current sheet, undoably; refused (with an alert) for the
    // last sheet of the workbook or while a formula is being edited.
    void removeSheet();
    // Puts a removed sheet back at the position and shows it, recording its
    // removal as the reverse.
    void restoreSheet(std::shared_ptr<SheetKey> key, int position);
    // Shows the sheet with the key and selects start..end on it; nothing for
    // a key not in the list.
    void setRange(CellAddress start, CellAddress end, std::uint16_t key);
    // Goes to a reference (on the current sheet, or on the sheet its quoted
    // name gives), a label, or a chart or picture of the current sheet by
    // name; false when the text is none of these.
    bool doGotoCell(const std::string& text);

    // Range snapshots (document/RangeSnapshot.h). Puts the snapshot back
    // into start..end of the sheet with the key (nothing for a key no sheet
    // has), first filing, under the two names, the same call with what it
    // overwrites and the selection the view has now; then redraws the range,
    // shows the sheet at index (none for -1) and selects selStart..selEnd.
    void restoreRange(CellAddress start, CellAddress end, std::uint16_t key, CellAddress selStart,
                      CellAddress selEnd, int index, const ByteBuffer& snapshot, const std::string& undoName,
                      const std::string& redoName);
    // What a command calls before it changes start..end of the sheet: files
    // under the two names the restore of the range's present contents, with
    // the view's present selection, and the shown sheet kept.
    void recordRangeUndo(Sheet& sheet, CellAddress start, CellAddress end, const std::string& undoName,
                         const std::string& redoName);
    // The view's selection, or the shown sheet's current range without a
    // view.
    void getCurrentRange(CellAddress& start, CellAddress& end) const;

    // Range commands on the view's selection (and its current cell), each
    // undoable under its own name; the undo entry is filed before the
    // command runs, also when it then changes nothing.
    // Sorts by the Sort panel's answer ("Undo Sort Range").
    void sortRange();
    // Totals of the kind (autosum kinds 0-6) beside the block ("Undo Smart
    // Formula").
    void autosum(int kind);
    // The label table at the selection's first cell ("Undo Label Table").
    void insertLabelTable();
    // A copy of the current cell in every cell of the selection ("Undo Fill
    // With Cell").
    void fillWithCell();
    // Smart fill of the selection from the current cell in the mode ("Undo
    // Fill Smart").
    void fillSmart(int mode);
    // Labels named by the texts of the selection for the cells beside them
    // (direction 0 right, 1 below, 2 left, 3 above); undone by deleting
    // them.
    void createLabelRange(int direction);
    void createLabelRangeFrom(CellAddress first, CellAddress last, int direction);
    void deleteLabelRangeFrom(CellAddress first, CellAddress last, int direction);
    // Clears the current cell, redrawing and recalculating; not undoable.
    void blankCell();
    // The selection's formulas become their values ("Undo Convert Formula").
    void convertFormulaToValue();
    // Mode 0: numbers become their shown texts ("Undo Convert Num To Str");
    // any other mode: texts become the numbers in them ("Undo Convert Str To
    // Num").
    void convertNumStr(int mode);
    // The sheet's transpose of the selection ("Undo Transpose"); the sheet
    // keeps the cells where they are.
    void transpose();
    // The move action, kept for the tool bars and buttons that name it: it
    // does nothing.
    void move() {}
    // Analysis commands on the current range, undoable. Regression: the
    // columns but the last two are the variables, the last but one the
    // values fitted, and the last receives the intercept and coefficients;
    // fewer than three columns only beep. Invert Matrix: of n rows and 2n
    // columns, the left half inverted into the right; any other shape only
    // beeps. A fit or inversion that fails shows "Bad regression".
    void doRegression();
    void invertMatrix();
    // The current sheet recalculated in full, or only its current range.
    void doRecalc();
    void recalcRange();
    // The undoable query command (workbook/QueryCommand.h): resolves the
    // named query's destination against the shown sheet, files the range's
    // restore under "Undo Query" / "Redo Query", clears the range without
    // report and runs the query on the destination sheet's store. A
    // destination that does not resolve (no label, no sheet of its key)
    // keeps and clears nothing: the run on the shown sheet's store tells it.
    void query(const std::string& name);
    // Format commands on the selection of the sheet shown, each undoable
    // (WorkbookMgrFormatCommands.cpp). Wrap and underline toggle from the
    // current cell; alignment 5 is wrapRange. A style, alignment or display
    // format that does not exist beeps and changes nothing. Sizes, hiding
    // and showing take rows for non-zero, else columns.
    void wrapRange();
    void setUnderline();
    void styleFontRange(int style);
    void alignRange(int alignment);
    void rangeDisplayFormat(int code);
    void setToDefaults();
    void bestSize(int rows);
    void resetColumnSize();
    void resetRowSize();
    void hideStuff(int rows);
    void showStuff(int rows);
    // Outline borders: kind 0 none, 1 thin, 2 thick.
    void outlineBorder(int kind);
    // The font on the selection ("Undo Set Font").
    void changeFont(const pFont& font);
    // Dropped fonts, colours and patterns on start..end: the old values are
    // recorded, the range changed, then the undo filed. A value the cells
    // cannot take beeps and changes nothing.
    void dropFont(CellAddress start, CellAddress end, const pFont& font);
    void dropColor(CellAddress start, CellAddress end, ColorWord color, bool background);
    void dropPattern(CellAddress start, CellAddress end, int pattern, bool background);
    // Replays of the undo records on the sheet with the key (nothing for a
    // key no sheet has, whichever sheet the window shows); each files its
    // own way back under the same names.
    void restoreFormats(const FormatSnapshot& snapshot, std::uint16_t key, const std::string& undoName,
                        const std::string& redoName);
    void setSizes(std::uint16_t key, const ByteBuffer& sizes, const std::string& undoName,
                  const std::string& redoName);
    enum class AttributeRecord { fonts, colors, borders };
    void replayAttributes(AttributeRecord kind, std::uint16_t key, const ByteBuffer& record,
                          const std::string& undoName, const std::string& redoName);
    // The next (forward) or previous match of the text from the current
    // cell: scope 0 the whole sheet, otherwise the selection (a single cell
    // meaning the whole sheet). Beeps and answers the no-cell address when
    // nothing but the current cell matches.
    CellAddress find(const std::string& text, int scope, const CellSearch& how);

    // Editing commands on the view's selection, each undoable (but paste
    // formats) under its own name, the undo filed before the work.
    // Paste special from the general pasteboard's cell archive; the
    // operation is a PasteOperation (document/RangePaste.h).
    void pasteValue();
    void pasteAdd(int operation);
    void pasteFormat();
    // The first column (row) of the selection into its other columns
    // (rows); nothing for a selection one column (row) wide.
    void copyRight();
    void copyDown();
    // Room made at the selection: whole columns (rows) move right (down) and
    // the sheet grows by them; a block moves the cells of its rows right.
    // Refused with a beep when the cells would be pushed past the last
    // column (row). Undone by deleteCells.
    void insertCells();
    // The selection's cells removed and those behind moved in; nothing on a
    // protected sheet. Undone by insertCells and the cells put back.
    void deleteCells();
    // Pastes a range snapshot at the view's selection; files nothing.
    void restoreRange(const ByteBuffer& snapshot);
    enum ClearKind : int {
        kClearFormat,
        kClearData,
        kClearNumericInput,
        kClearStringInput,
        kClearFormulaValues,
    };
    void clearCommand(int which);
    // The selection's constant strings in upper (0), lower (1) or title
    // case (2).
    void convertCase(int mode);

    // Labels.
    Label& getLabels() const { return document_->labels; }
    int findLabelNamed(const std::string& name, CellAddress& first, CellAddress& last, std::uint16_t& sheet,
                       int& grow) const;
    int findLabelNamed(const std::string& name, CellAddress& first, CellAddress& last,
                       std::uint16_t& sheet) const;
    int numberOfLabels() const;
    const std::string* labelAt(int index) const;
    void deleteLabel(const std::string& name);
    const std::string* getLabelForRange(CellAddress first, CellAddress last, std::uint16_t sheet,
                                        int& grow) const;
    // Every name is accepted.
    int checkLabels(const std::string& name) const;
    int addLabel(const std::string& name, CellAddress first, CellAddress last, std::uint16_t sheet, int grow);
    int changeLabel(const std::string& name, CellAddress first, CellAddress last, std::uint16_t sheet, int grow);
    // Asks first; undoable.
    void deleteAllLabels();
    // Reads the labels back from a snapshot of deleteAllLabels; false, with
    // the table unchanged, when the snapshot is damaged.
    bool restoreAllLabels(const ByteBuffer& snapshot, const std::string& undoName, const std::string& redoName);

    // The workbook file (see document/README.md). Failures are told through
    // the workbook alerts and answered false (or null); nothing is half done:
    // a failed save leaves the old file whole, a failed load builds nothing,
    // a failed revert leaves the workbook as it was.
    //
    // Opens the workbook file at path in a new window. Its path is the path
    // it was opened from, whatever path the file holds. A file whose check
    // does not match asks first ("Open Anyway", "Cancel").
    static std::unique_ptr<WorkbookMgr> openWorkbookFile(const std::string& path);
    // The same from an archive opened for reading at its start; raises
    // FileIOError or ArchiveError for a damaged file.
    static std::unique_ptr<WorkbookMgr> initAndLoad(VornArchiver& archiver, const std::string& path);
    // Writes the workbook to its path; the old file is kept as "path~" when
    // makeBackup is on (the form without it follows the "makeBackup"
    // setting as launch read it).
    bool save();
    bool save(bool makeBackup);
    // Names the workbook after path (telling every workbook that the old name
    // now goes by the new one) and saves it there.
    bool saveAs(const std::string& path);
    bool saveAs(const std::string& path, bool makeBackup);
    // The Save a macro asks for: through the window when one listens, else
    // saveFromMacro (WorkbookMgrMacroSave.cpp).
    bool saveForMacro();
    // To the workbook's path; false for a workbook never named.
    bool saveFromMacro();
    // Asks first, then reads the saved file again in place of the workbook's
    // contents. Nothing happens for a workbook never saved.
    bool revertToSaved();

    // The sheet of that name (exactly, case and all) from the workbook file
    // book names, a workbook that is not open (WorkbookMgrExternalSheets.cpp):
    // only "Vorn3" and "V3" files are read, a relative path from this
    // workbook's folder, through the file's sheet index so that only that
    // sheet's records are read. The sheet joins this workbook's external
    // sheets under a fresh key and the link name "book//sheet". Null when the
    // file has no such sheet; a file that cannot be opened or is damaged is
    // told through the workbook alerts and gives null too.
    Sheet* readSheet(const std::string& sheetName, const std::string& book);

    // Every record of the workbook, in file order, then the check record,
    // into an archive opened for writing (save opens the file and finishes
    // it).
    void writeWorkbook(VornArchiver& archiver);
    // The bytes a save writes, check included, made in memory (a file to
    // compare or to read again).
    ByteBuffer writeWorkbookToMemory();

    // The records the workbook writes itself.
    ByteBuffer _writeSheetIndexRecord(int index) const;
    // The offset of the sheet's start record when the index record is that
    // sheet's (same name, exactly), else 0.
    static std::uint64_t _readIndexRecord(const ByteBuffer& body, const std::string& sheetName);
    // The index record with the offset entered; same length as the one given.
    static ByteBuffer updateIndexRecord(ByteBuffer record, std::uint64_t offset);
    ByteBuffer _writeWorkbookRecord() const;
    void _readWorkbookRecord(const ByteBuffer& body, char* protect);
    ByteBuffer _writeWorkbookWindowRecord() const { return windowRecord.write(); }
    void _readWorkbookWindowRecord(const ByteBuffer& body) { windowRecord = WorkbookWindowRecord::read(body); }
    ByteBuffer _writeDisplayFormatTableRecord() const;
    void _readDisplayFormatTableRecord(const ByteBuffer& body);
    ByteBuffer _writeAncilliaryDisplayFormatData() const;
    void _readAncilliaryDisplayFormatData(const ByteBuffer& body);
    // The workbook's tables (WorkbookMgrTableRecords.cpp): a count, then one
    // tagged part per entry, each entry read and written by the owner that
    // registered for the record (workbook/RecordOwners.h) or kept as bytes.
    // A count that the body cannot hold, a part of another kind, or parts
    // beyond the count are damage (ArchiveError).
    ByteBuffer _writeExtractTableRecord() const;
    void _readExtractTableRecord(const ByteBuffer& body);
    ByteBuffer _writeScenarioTableRecord() const;
    void _readScenarioTableRecord(const ByteBuffer& body);
    ByteBuffer _writeQueryTableRecord() const;
    void _readQueryTableRecord(const ByteBuffer& body);
    // Room for report formats, their count, then the entries; a count above
    // the room grows the room to it.
    ByteBuffer _writeReportTableRecord() const;
    void _readReportTableRecord(const ByteBuffer& body);
    // The scripts record, through its owner or kept as read.
    ByteBuffer _writeScriptRecord() const;
    void _readScriptRecord(const ByteBuffer& body);

    // The input mode: 0 edits in the cell, others in the entry field.
    int inputMode() const { return theMode_; }
    void setProperMode(int mode) { theMode_ = mode; }
    bool hasTop() const { return hasTop_; }
    void setHasTop(bool shown) { hasTop_ = shown; }
    bool isTemplate() const { return isTemplate_; }

    // Window state that the document window fills before a save and applies
    // after a load; a load keeps what the file held.
    WorkbookWindowRecord windowRecord;
    SheetViewRecord sheetViewRecord;
    // The two command buttons', as the buttons last stored them or the file
    // held them.
    std::array<CommandRecord, 2> commandRecords;

    // Notices from the workbook, passed to the listener.
    void noteSheetChanged(std::uint16_t key);
    void noteRedrawAll(std::uint16_t key);
    void noteRedrawRect(std::uint16_t key, const VRect& rect);
    void noteRedrawRange(std::uint16_t key, CellAddress start, CellAddress end);
    void noteUpdateLayers(std::uint16_t key, int layers);
    void noteSheetChangedSize(std::uint16_t key);
    void noteSheetInserted(int position);
    void noteSheetRemoved(int position, std::uint16_t key);
    void noteWorkbookChanged(bool changed);

    // Sheet tabs, renaming and relinking.
    // The user has finished editing the name on tab `index` (the tab view
    // already shows it). Only the current sheet's tab may be renamed; bytes
    // that are not UTF-8 are mended first, and the name must be neither
    // empty, nor too long for a formula, nor another sheet's: otherwise an
    // alert says why and the tab shows the sheet's name again. A new name goes to
    // every window's tab; the report print ranges and every formula of the
    // workbook that names the sheet follow it; "VornSheetNameChanged" is
    // posted. Renaming keeps no undo. True when the sheet took the name.
    bool nameChangedAt(int index, const std::string& editedName);
    // The same rename of the sheet at the index whichever sheet is shown, as
    // a macro's NAMESHEET( and SAVE( ask for it.
    bool renameSheetAt(int index, const std::string& editedName);
    // This window's tab at the index shows the name.
    void updateTabName(const std::string& name, int index);
    // Another workbook was saved under a new path ("VornWorkbookNameChanged",
    // "OldName" and "NewName" the paths): formulas of this workbook that
    // name it by its old path name the new one. A workbook's own save, from
    // any of its windows, is ignored.
    void changeLinked(const Notification& notification);

    // ---- Graphs of the current sheet (WorkbookMgrGraphs.cpp) -------------
    // A graph made with undo and selected in the view; its number, or -1
    // when none is made (a one-cell range beeps).
    int createGraphAt(const VRect& frame, int type, CellAddress start, CellAddress end);
    // Removes the graph with undo; the undo brings the whole graph back from
    // its record: names, titles, colours, fonts, a shape's or image's content.
    // Nothing for a number the sheet has not.
    void clearGraphNumber(int number, CellAddress start, CellAddress end);
    // The chart tool: a chart of that type over the current range, in the
    // visible area inset by 40 (all of it when that leaves less than 40).
    // The new graph's number, or -1.
    int createBarGraph(int type);
    // The undo targets of the two, on the sheet with that key.
    void clearGraphOnSheet(std::uint16_t key, int number, CellAddress start, CellAddress end);
    int restoreGraph(std::uint16_t key, const ByteBuffer& record, CellAddress start, CellAddress end);
    // The graph's frame redrawn at once in the view.
    WorkbookMgr* displayGraph(int number);
    // The graph table keyed by number (the wrappers never own their graph).
    int numberOfGraphs() const;
    Graph* findGraph(int number) const;
    int getNumberOfGraph(int number) const;
    VRect getRectForGraph(int number) const;
    Graph* newGraphAt(const VPoint&, Sheet*) { return nullptr; }
    void clearGraph(int number);
    // Reading and writing the current range for other programs.
    static bool validRequestorForTypes(const std::string& sendType, const std::string& returnType);
    bool readSelectionFromPasteboard(Pasteboard& board);
    bool writeSelectionToPasteboard(Pasteboard& board, const std::vector<std::string>& types);

private:
    void show(int position);
    bool formatCommand(const char* undoName, const char* redoName,
                       const std::function<void(Sheet&, CellAddress, CellAddress)>& work);
    void sizeCommand(int rows, const char* undoName, const char* redoName,
                     const std::function<void(Sheet&, CellAddress, CellAddress)>& work);
    void hideOrShow(int rows, bool hide);
    void fileAttributeUndo(AttributeRecord kind, std::uint16_t key, ByteBuffer record, const std::string& undoName,
                           const std::string& redoName);
    void sortedSelection(CellAddress& start, CellAddress& end) const;
    // A range command that changes the cells of the sorted selection in
    // place, undoable under the two names.
    void convertCommand(const char* undoName, const char* redoName,
                        void (Sheet::*operation)(CellAddress, CellAddress));
    // Files the restore of start..end as it is now, selecting it again.
    void fileRangeUndo(Sheet& sheet, CellAddress start, CellAddress end, const std::string& undoName,
                       const std::string& redoName);
    void selectWithCell(CellAddress start, CellAddress end, CellAddress cell);
    void copyAcross(bool right);
    void finishStructureChange(Sheet& sheet, bool wholeLines);
    // What an insert or delete moves. Read from the sheet's extent when the
    // command is given, and kept by its undo and redo: the extent may have
    // grown since (a selection past the edge grows it, and no undo shrinks
    // it until the whole group is undone), and whole rows taken back as a
    // block would leave the cells right of the old edge where they were.
    enum class StructureKind { kColumns, kRows, kBlock };
    static StructureKind structureKindOf(Sheet& sheet, CellAddress s, CellAddress e);
    void insertCellsAs(CellAddress s, CellAddress e, StructureKind kind);
    void deleteCellsAs(CellAddress s, CellAddress e, StructureKind kind);
    // The last record of an insert's or delete's undo: the formulas the move
    // rewrote, and the sheet's extent, as they were before it.
    UndoRecord giveBackRecord(Sheet& sheet, std::shared_ptr<LostReferences> lost);
    void takeOverLoaded(WorkbookMgr& loaded);
    // Titles the window after the workbook's new path, a second window with
    // its number after it, and tells the window.
    void retitle(const std::string& path);

    std::shared_ptr<WorkbookDocument> document_;
    MiscUndoManager undoManager_;  // after document_: its records hold sheets of the document
    WorkbookListener* listener_ = nullptr;
    std::uint16_t shownKey_ = 0;
    std::string title_;
    bool isCopy_ = false;
    // A second window's number, shown after the workbook's name.
    int copyNumber_ = 0;
    bool formulaEditMode_ = false;
    int theMode_ = 1;
    int loadedSheetIndex_ = 0;
    bool hasTop_ = false;
    bool isTemplate_ = false;

    // Sheet tabs, renaming and relinking.
    void observeWorkbookRenames();
    void refuseSheetName(int index, const std::string& title, const std::string& message);
    NotificationObserver workbookRenames_;  // last: it goes first
};

}  // namespace vorn
