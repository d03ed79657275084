// Facts about one cell: CELL( of a reference's first cell, CELLPOINTER( of
// the sheet's current cell, and the FILENAME constant. Texts are built in
// the stack's text buffer and pushed as copies, so two results in one
// formula keep their own texts.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/ReferenceText.h"
#include "engine/StringCompare.h"
#include "formula/ReferenceResult.h"
#include "formula/Stack.h"
#include "formula/TextOperand.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace vorn {

namespace {

constexpr int kOpCellPointer = 99;

// The file name of the sheet without its folders.
std::string_view lastPathPart(Cells* cells) {
    const std::string_view name = cells ? cells->fileName() : "";
    const std::size_t slash = name.rfind('/');
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The text CELL("FORMAT") gives for a display-format code; empty for codes
// it has no letter for.
void formatText(int code, unsigned precision, std::string& out) {
    const char* letter = nullptr;
    switch (code) {
    case 0: out = "G"; return;
    case 2: letter = "F"; break;
    case 3: letter = ","; break;
    case 9: letter = "P"; break;
    case 11: letter = "S"; break;
    case 31: letter = "C"; break;
    case 15: out = "D1"; return;
    case 16: out = "D2"; return;
    case 17: out = "D3"; return;
    case 36: out = "D4"; return;
    case 24: out = "D5"; return;
    case 33: out = "D6"; return;
    case 22: out = "D7"; return;
    case 34: out = "D8"; return;
    case 35: out = "D9"; return;
    case 28: out = "T"; return;
    case 37: out = "+"; return;
    case 38: out = "H"; return;
    default: out.clear(); return;
    }
    out = letter;
    out += std::to_string(precision);
}

// What an attribute of the cell at `at` on `cells` (the store of `ref`, or
// null) gives. ref is the CELL operand, or null for CELLPOINTER.
void pushAttribute(Stack& stack, const char* attribute, CellAddress at, Cells* cells, StackValue* ref,
                   Cells* formulaCells) {
    ACell* cell = cells ? cells->findCell(at) : nullptr;
    auto is = [attribute](const char* name) { return Tbstrcmp(attribute, name) == 0; };
    std::string& text = stack.textBuffer;

    if (is("ADDRESS")) {
        adToStr(makeAddress(rowOfAddress(at) | kAbsoluteBit, colOfAddress(at) | kAbsoluteBit), text);
        return pushText(stack, text);
    }
    if (is("ROW")) return stack.pushNumber(static_cast<double>(rowOfAddress(at)) + 1.0);
    if (is("COL")) return stack.pushNumber(static_cast<double>(colOfAddress(at)) + 1.0);
    if (is("CONTENTS")) {
        if (!cell) return pushText(stack, "");
        Value v;
        int err = 0;
        cell->getValue(v, err, cells);
        if (err) return stack.pushError(err);
        switch (v.type) {
        case kValueNumber: return stack.pushNumber(v.number);
        case kValueError: return stack.pushError(v.error);
        // The cell only lends its text.
        case kValueString: return pushText(stack, v.string ? v.string : "");
        default: return pushText(stack, "");
        }
    }
    if (is("FORMAT")) {
        if (!cell) return pushText(stack, "");
        Value v;
        int err = 0;
        cell->getValue(v, err, cells);
        const Format& format = cell->getFormat();
        formatText(format.displayFormat, format.otherInfo.precision(), text);
        return pushText(stack, text);
    }
    if (is("PREFIX")) {
        if (!cell || cell->getValueType() != kValueString) return pushText(stack, "");
        const unsigned alignment = cell->getFormat().otherInfo.alignment();
        return pushText(stack, alignment == kAlignRight ? "\"" : alignment == kAlignCenter ? "^" : "'");
    }
    if (is("PROTECT")) {
        const bool unprotected = cells && cells->modeForCell(at) == static_cast<int>(kModeUnprotected);
        return stack.pushNumber(unprotected ? 0.0 : 1.0);
    }
    if (is("TYPE")) {
        int type = kValueError;
        if (cell) {
            Value v;
            int err = 0;
            cell->getValue(v, err, cells);
            if (!err) type = v.type;
        }
        return pushText(stack, type == kValueNumber ? "v" : type == kValueString ? "l" : "b");
    }
    if (is("WIDTH")) {
        // A page setting of 0 would divide by zero.
        const int unit = cells ? cells->pageSetup().pageWord1 : 0;
        if (unit == 0) return stack.pushError(kErrGeneral);
        const int width = cells->columnSizes().sizeOf(static_cast<int>(colOfAddress(at)));
        return stack.pushNumber(std::trunc(static_cast<double>(width) / unit));
    }
    if (is("RANGE")) {
        if (!ref) return stack.pushRange(at, at, formulaCells);
        if (ref->type == kValueRange) return stack.pushMoved(*ref);
        return pushRangeOnSheetOf(stack, *ref, at, at);
    }
    if (is("FILENAME")) return pushText(stack, lastPathPart(formulaCells));
    stack.pushError(kErrGeneral);
}

}  // namespace

void Stack::doCellPtrFunc(int opcode, Cells* cells) {
    const bool pointer = opcode == kOpCellPointer;
    OperandValue ref, attributeOperand, attribute;
    if (!pointer) pop(ref);
    pop(attributeOperand);
    int err = 0;
    attributeOperand.getValueInit(attribute, err);
    if (!pointer && !isReferenceOperand(ref)) return pushError(kErrFormula);
    if (err) return pushError(err);
    if (attribute.type != kValueString) return pushError(kErrGeneral);

    if (!cells) cells = myCells;
    if (pointer) {
        const CellAddress current = cells ? cells->theCellAddress() : CellAddress{};
        return pushAttribute(*this, attribute.string, makeAddress(rowOfAddress(current), colOfAddress(current)),
                             cells, nullptr, cells);
    }
    CellAddress first, second;
    Cells* store = nullptr;
    ref.isAnAddress(first, second, store);
    pushAttribute(*this, attribute.string, ReferenceBounds::of(ref).first(), store, &ref, cells);
}

void Stack::doFileNameFunc(Cells* cells) { pushText(*this, lastPathPart(cells ? cells : myCells)); }

}  // namespace vorn
