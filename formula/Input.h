#pragma once
// What the user typed into a cell, with the compiled program of that text
// when it is a formula. Every cell embeds one; a macro statement adopts a
// program it does not own.
//
// Input is a plain record, like Value: cells are moved bit for bit inside
// their row arrays, so it has no destructor. Whoever holds an Input that owns
// something ends it with free(). The text and the program are held by this
// Input when its freeString or freeFormula flag is set, and borrowed
// otherwise (a packed text block, a macro's program). Held texts and
// programs may be shared with other Inputs that hold the same
// (formula/InputSharing.h): none is ever changed in place except through
// writableProgram. A Value that shares the text (a constant string cell)
// only borrows it and never frees it.
//
// Spread over:
//   Input.cpp        set-up and teardown, the text and the program and who
//                    owns them, compiling, copies and moves
//   InputRecord.cpp  the input's record in the file
//   InputOffset.cpp  the references of the program moved for a move, copy,
//                    insertion or deletion of cells
//   InputRedo.cpp    the text rebuilt from the program's references
//   InputRelink.cpp  formulas relinked after a rename

#include "engine/CellAddress.h"
#include "formula/CompileError.h"
#include "platform/foundation/ByteBuffer.h"
#include "platform/foundation/Zone.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vorn {

class TypedArchiver;

class Cells;

struct Input {
    // Bits of `flags`, from the lowest: 11 bits without meaning, then
    // externalRef, internalRef, redoInput, freeFormula, freeString, and
    // formulaLen in the top 16 bits.
    static constexpr std::uint32_t kExternalRef = 1u << 11;
    static constexpr std::uint32_t kInternalRef = 1u << 12;
    static constexpr std::uint32_t kRedoInput = 1u << 13;
    static constexpr std::uint32_t kFreeFormula = 1u << 14;
    static constexpr std::uint32_t kFreeString = 1u << 15;
    static constexpr int kFormulaLenShift = 16;

    // The fields are ordered so that the record packs without holes and
    // whether there is a program is read first (a cell holds one Input, and
    // a walk over a range asks every cell). Every zone is the default heap,
    // so the zone is not kept in the record.
    std::uint32_t flags = 0;
    // Set when a record's program was refused (see readInputRecord); the
    // cell compiles the text again. Cleared by parseRpn and free.
    bool programRejected = false;
    // Where the held text and program were offered to equal ones entered
    // later (formula/InputSharing.h); kept with the blocks they name.
    std::uint8_t textTicket = 0;
    std::uint16_t programTicket = 0;
    std::uint8_t* rpnStack = nullptr;  // the compiled program, or null
    // The entered text, or null. While the cell store keeps the text packed
    // in a shared block this holds the offset in that block instead (see
    // moveStringTo and reconnect).
    char* theString = nullptr;
    Cells* myCells = nullptr;

    // The zone of the text and the program.
    Zone* myZone() const { return defaultZone(); }

    // No text, no program, on the store.
    void init(Cells* cells);
    // Frees what is owned; clears both pointers, formulaLen, the redo and
    // ownership flags.
    void free();

    // Owns a copy of text (null: no text); the program is gone until parseRpn.
    void setString(const char* text);
    // Compiles the text in formula mode against myCells (no text compiles as
    // the empty text) and owns the program. Returns 1, or 0 on a compile
    // error with the span in the outs (when both are given) and the old
    // program already freed; error (when given) receives the message too.
    int parseRpn(int* errStart, int* errEnd, CompileError* error = nullptr);

    // The text to show and edit: rebuilt from the program first when
    // reference upkeep changed the program; "" when there is none.
    const char* getString();
    // Rebuilds the text from the program after reference upkeep changed it
    // and compiles it again; returns what parseRpn returns. A rebuilt text
    // that does not compile leaves no program, and the cell holding this
    // Input leaves its store's formula list showing the formula error.
    int redoInput();

    // Reference upkeep. Each changes the program in place and marks the
    // text to be rebuilt when it is next read; none does anything without a
    // program. key 0 means any sheet; another key must be this Input's own
    // sheet's. Operands followed by the sheet-link operator (references into
    // another sheet) move only with withLinks.
    // A move or copy of the formula by the offsets: relative parts move,
    // absolute ones only inside c1..c2 (c1 no cell: never).
    void offsetBy(int dRow, int dCol, CellAddress c1, CellAddress c2, std::uint16_t key, int withLinks);
    // Cells of c1..c2 moved by the offsets: references to them follow, with
    // their absolute parts. Returns whether anything moved.
    bool offsetInRangeBy(CellAddress c1, CellAddress c2, std::uint16_t key, int dRow, int dCol, int withLinks);
    // c1..c2 grew by one row: ranges over exactly its rows grow with it.
    bool growRange(CellAddress c1, CellAddress c2, std::uint16_t key);

    // After a rename: replaces every occurrence of oldName that names the
    // sheet or workbook of a reference (a quoted sheet name, or a workbook
    // path in brackets, as the formula writes them; see Relink.h) by
    // newName and compiles the text again. Returns 1 when the text changed;
    // a rewrite that would not compile is dropped and the formula kept.
    int updateIfLinked(const char* oldName, const char* newName);

    // Replaces this content by a copy of other's: the whole flags word, the
    // text when other owns one, the program when there is one (held again
    // when other holds it, else copied).
    void copyFrom(const Input* other);
    // The program's bytes, for a change in place: a held program is copied
    // first when another Input holds it too; a borrowed one is the lender's.
    // Null without a program.
    std::uint8_t* writableProgram();
    // Whether another Input holds this one's program too.
    bool programShared() const;
    // Takes over other's flags, text and program; other keeps its pointers
    // but no longer owns them. This Input's own content is not freed: grab
    // only into an empty Input.
    void grabFrom(Input* other);
    // Frees what is owned and borrows block (len bytes, not owned); no text.
    // A length outside 1..65535 leaves no program.
    void setRpn(std::uint8_t* block, int len);

    // Copies the text and its terminator to block+offset, frees an owned
    // text, and keeps the offset in theString (-1 for no text). Returns the
    // offset just past what was copied.
    int moveStringTo(char* block, int offset);
    // Turns a packed offset back into a pointer into base (-1 gives null).
    void reconnect(char* base);

    // The Input record: "i" 1 when the Input owns its text, else 0; then the
    // encoded text when 1; "i" formulaLen; then, when it is not 0, a data
    // object of the program's bytes and "i" the redo bit.
    ByteBuffer writeInputRecord();
    // The same fields, into a stream being written (a part of a cell record).
    void writeInputFields(TypedArchiver& archiver);
    // The fields of an Input that owns that text (none when null) and has
    // no program, without making one.
    static void writeTextOnlyFields(TypedArchiver& archiver, const char* text);
    // Replaces the content by the record's. A damaged record raises
    // ArchiveError and leaves no text and no program. A record whose program
    // fails validation keeps its text without a program and sets
    // programRejected, so that the cell compiles the text again; without a
    // text to compile such a record is damaged.
    void readInputRecord(ByteView record);
    // The two halves of that: the record's fields, each checked, with the
    // program a view into the record (good as long as it is kept)...
    struct ZoneBlockFree {
        void operator()(void* block) const { zoneFree(defaultZone(), block); }
    };
    struct StoredFields {
        bool withText = false;
        std::string text;
        ByteView program;
        bool redo = false;
        bool rejected = false;
        // The blocks the content keeps of the text and the program, when
        // made ahead (makeBlocks) for takeStoredFields to take.
        std::unique_ptr<char, ZoneBlockFree> textBlock;
        std::unique_ptr<std::uint8_t, ZoneBlockFree> programBlock;
    };
    static StoredFields decodeInputRecord(ByteView record);
    // Makes those blocks; safe on any thread, so that a sheet's load makes
    // them beside the thread that takes the cells in.
    static void makeBlocks(StoredFields& fields);
    // ...and the content made from them, into an empty Input; the blocks
    // made ahead are its own now.
    void takeStoredFields(StoredFields& fields);
    // An Input with a program but formulaLen 0 is emptied; otherwise the
    // program hook runs (mode 0 before writing, 1 after writing or reading).
    void fixStack(int mode);

    int formulaLen() const { return static_cast<int>(flags >> kFormulaLenShift); }
    bool ownsString() const { return (flags & kFreeString) != 0; }
    bool ownsFormula() const { return (flags & kFreeFormula) != 0; }
    bool needsRedo() const { return (flags & kRedoInput) != 0; }
    void setNeedsRedo(bool on) { setFlag(kRedoInput, on); }
    bool hasProgram() const { return rpnStack != nullptr && formulaLen() != 0; }

private:
    void setFlag(std::uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
    void setFormulaLen(int len);
    void freeProgram();
};

// The seam for making a stored program independent of the running program:
// mode 0 before it is written, 1 after it is written or read. Programs are
// stored exactly as they are in memory, so it does nothing.
void fixStack(std::uint8_t* block, int len, int mode);

}  // namespace vorn
