// The handlers that turn names into references at evaluation time: the
// sheet-link operator ("Costs"!A1), INDIRECT( and @@( of a text, and label
// references with their constraint values. Sheets and labels are found
// through the bridge of the store that asks; a store without a bridge
// belongs to no workbook and finds neither.
//
// A reference these handlers push carries no sheet key: it is on the store
// it holds, whatever workbook that store belongs to. No failure ever pushes a
// reference on a missing store.

#include "engine/ACell.h"
#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/ReferenceText.h"
#include "engine/Sheet.h"
#include "formula/EvalOpcodes.h"
#include "formula/FormulaErrorCode.h"
#include "formula/RpnInstruction.h"
#include "formula/Stack.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

namespace {

// Constraint values of a label operand that are not numbers.
constexpr std::int16_t kConstraintNone = -1;
constexpr std::int16_t kConstraintThis = -2;
constexpr std::int16_t kConstraintPrev = -3;
constexpr std::int16_t kConstraintNext = -4;

// What INDIRECT( and links write before and after a sheet name.
constexpr std::string_view kSheetOpen = "<<";

CellAddress withoutMarks(CellAddress a) { return a.isNone() ? a : makeAddress(rowOfAddress(a), colOfAddress(a)); }

// A reference on store with no sheet key, so that it reads that store.
void pushReferenceOn(Stack& stack, CellAddress first, CellAddress second, Cells* store) {
    StackValue result;
    result.myCells = store;
    if (first == second) {
        result.type = kValueAddress;
        result.c1 = first;
        result.c2 = makeAddress(0, static_cast<std::uint32_t>(kCacheLookUp));
    } else {
        result.type = kValueRange;
        result.c1 = first;
        result.c2 = second;
    }
    result.sh = 0;
    stack.pushMoved(result);
}

// Fetches a popped operand as a value into out: the operand's own error, or
// 0 when it has none.
int fetchValue(StackValue& popped, OperandValue& out) {
    int err = 0;
    popped.getValueInit(out, err);
    if (err) return err;
    return out.type == kValueError ? out.error : 0;
}

// The same for an operand that must be a text: 11 for anything else.
int fetchText(StackValue& popped, OperandValue& out) {
    if (const int err = fetchValue(popped, out)) return err;
    return out.type == kValueString ? 0 : kErrGeneral;
}

// The store of the sheet that the text names, found through the bridge of
// cells; null when there is no bridge, no such sheet or no store.
Cells* linkedStore(Cells* cells, const char* text, std::optional<std::string>* newName,
                   std::optional<std::string>* oldName) {
    if (newName) newName->reset();
    if (oldName) oldName->reset();
    CellsInterface* bridge = cells ? cells->bridge() : nullptr;
    if (!bridge) return nullptr;
    const Sheet* own = cells->sheet();
    const char* ownName = own && own->name ? own->name->c_str() : bridge->sheetName();
    const char* password = own ? own->password : "";
    Sheet* sheet = bridge->getSheet(text, ownName, password, newName, oldName);
    return sheet ? &sheet->cells : nullptr;
}

std::string_view trimmedBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// The whole text as an address or a range (small letters allowed). A text
// that only begins with a reference ("A1+1", "B2 C3") is not one.
bool readWholeReference(std::string_view text, CellAddress& first, CellAddress& second) {
    text = trimmedBlanks(text);
    if (text.empty() || text.size() > kMaxAddressTextLength) return false;
    CellAddress a = CellAddress::none(), b = CellAddress::none();
    if (isRange(text, a, b, 0) == static_cast<int>(text.size())) {
        first = withoutMarks(a);
        second = withoutMarks(b);
        return true;
    }
    if (isCellNum(text, a, 0) == static_cast<int>(text.size())) {
        first = second = withoutMarks(a);
        return true;
    }
    return false;
}

// The label of that name in the workbook of cells: its corners and the store
// of its sheet; false when the workbook has no such label or no such sheet.
bool findLabelOf(Cells* cells, const std::string& name, CellAddress& first, CellAddress& second, Cells*& store) {
    CellsInterface* bridge = cells ? cells->bridge() : nullptr;
    if (!bridge) return false;
    std::uint16_t key = 0;
    if (!bridge->findLabel(name, first, second, key) || first.isNone()) return false;
    if (second.isNone()) second = first;
    store = key == 0 ? nullptr : bridge->getCellsForKey(key);
    return store != nullptr;
}

// The offset of one constraint value from the label's first row or column,
// where here is the offset of the evaluated cell.
std::int64_t constraintOffset(std::int16_t value, std::int64_t here) {
    switch (value) {
    case kConstraintThis: return here;
    case kConstraintPrev: return std::max<std::int64_t>(here - 1, 0);
    case kConstraintNext: return here + 1;
    default: return value;
    }
}

// Narrows low..high (one axis of a label) by the constraint pair start, end
// for an evaluated cell at position here on that axis.
void narrow(std::int64_t& low, std::int64_t& high, std::int16_t start, std::int16_t end, std::int64_t here) {
    if (start == kConstraintNone) return;
    const std::int64_t from = low;
    const std::int64_t dist = here - from;
    if (end != kConstraintNone) {
        const std::int64_t last = from + constraintOffset(end, dist);
        if (last <= high) high = last;
    }
    low = std::min(from + constraintOffset(start, dist), high);
    if (end == kConstraintNone) high = low;
}

std::uint32_t clampedCoord(std::int64_t n) {
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(n, 0, maxCoord));
}

}  // namespace

void Stack::doLinkFunc(Cells* cells, std::string* oldName, std::string* newName) {
    OperandValue reference, sheetOperand, sheetText;
    pop(reference);
    pop(sheetOperand);
    // The sheet text's own error comes first, then the reference's, then
    // operands of the wrong kind.
    if (const int err = fetchValue(sheetOperand, sheetText)) return pushError(err);
    if (reference.type == kValueError && reference.error != 0) return pushError(reference.error);
    if ((reference.type != kValueAddress && reference.type != kValueRange) || sheetText.type != kValueString)
        return pushError(kErrGeneral);

    std::optional<std::string> foundNew, foundOld;
    Cells* store = linkedStore(cells, sheetText.string ? sheetText.string : "", &foundNew, &foundOld);
    if (!store) return pushError(kErrLink);
    if (foundNew) {
        if (newName) *newName = *foundNew;
        if (oldName) *oldName = foundOld.value_or(std::string());
    }

    reference.myCells = store;
    reference.sh = 0;
    if (reference.type == kValueAddress)
        reference.c2 = makeAddress(0, static_cast<std::uint32_t>(kCacheLookUp));
    pushMoved(reference);
}

void Stack::doIndirectFunc(Cells* cells) {
    OperandValue operand, textValue;
    pop(operand);
    if (const int err = fetchText(operand, textValue)) return pushError(err);
    std::string_view text = textValue.string ? std::string_view(textValue.string) : std::string_view();

    Cells* target = cells;
    if (text.starts_with(kSheetOpen)) {
        text.remove_prefix(kSheetOpen.size());
        const std::size_t close = text.find('>');
        const std::string sheetName(text.substr(0, close));
        target = linkedStore(cells, sheetName.c_str(), nullptr, nullptr);
        if (!target) return pushError(kErrLink);
        // Without ">>" after the sheet name the text names no reference.
        if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != '>')
            return pushError(kErrAddress);
        text.remove_prefix(close + 2);
    }
    // Another workbook's reference is never read as one on this sheet.
    if (trimmedBlanks(text).starts_with('[')) return pushError(kErrAddress);

    CellAddress first = CellAddress::none(), second = CellAddress::none();
    if (readWholeReference(text, first, second)) return pushReferenceOn(*this, first, second, target);

    Cells* labelStore = nullptr;
    if (!findLabelOf(target, std::string(text), first, second, labelStore)) return pushError(kErrAddress);
    pushReferenceOn(*this, first, second, labelStore);
}

void Stack::doPushLabelFunc(const std::uint8_t* program, std::size_t length, std::size_t& position, Cells* cells,
                            ACell* cell) {
    // The operand must lie inside the program; a position past its end
    // tells the interpreter that it does not.
    const std::size_t at = position;
    const std::size_t nameLength = at < length ? strnlen(reinterpret_cast<const char*>(program + at), length - at) : 0;
    const std::size_t operandSize = paddedTextSize(nameLength) + kRpnConstraintsSize;
    if (at < kRpnHeaderSize || at >= length || nameLength == length - at || length - at < operandSize) {
        position = length + 1;
        return pushError(kErrFormula);
    }
    const std::string name(reinterpret_cast<const char*>(program + at), nameLength);
    std::int16_t constraint[4];
    readRpnConstraints(program + at - kRpnHeaderSize, nameLength, constraint);
    position = at + operandSize;

    Cells* searched = cells;
    if (length - position >= kRpnHeaderSize && readRpnHeader(program + position).opcode == kOpSheetLink) {
        // The sheet text is taken here, so the link is not applied again.
        position += kRpnHeaderSize;
        OperandValue sheetOperand, sheetText;
        pop(sheetOperand);
        if (const int err = fetchText(sheetOperand, sheetText)) return pushError(err);
        searched = linkedStore(cells, sheetText.string ? sheetText.string : "", nullptr, nullptr);
        if (!searched) return pushError(kErrLink);
    }

    CellAddress first = CellAddress::none(), second = CellAddress::none();
    Cells* store = nullptr;
    if (!findLabelOf(searched, name, first, second, store)) return pushError(kErrLabel);

    const bool constrained = std::any_of(std::begin(constraint), std::end(constraint),
                                         [](std::int16_t v) { return v != kConstraintNone; });
    if (!constrained) {
        StackValue result;
        result.type = kValueRange;
        result.c1 = first;
        result.c2 = second;
        result.sh = 0;
        result.myCells = store;
        return pushMoved(result);
    }

    std::int64_t r1 = std::min(rowOfAddress(first), rowOfAddress(second));
    std::int64_t r2 = std::max(rowOfAddress(first), rowOfAddress(second));
    std::int64_t c1 = std::min(colOfAddress(first), colOfAddress(second));
    std::int64_t c2 = std::max(colOfAddress(first), colOfAddress(second));
    const std::int64_t row = cell ? rowOfAddress(cell->address) : r1;
    const std::int64_t col = cell ? colOfAddress(cell->address) : c1;
    narrow(r1, r2, constraint[0], constraint[1], row);
    narrow(c1, c2, constraint[2], constraint[3], col);

    StackValue result;
    result.type = kValueRange;
    result.c1 = makeAddress(clampedCoord(r1), clampedCoord(c1));
    result.c2 = makeAddress(clampedCoord(r2), clampedCoord(c2));
    result.sh = 0;
    result.myCells = store;
    pushMoved(result);
}

}  // namespace vorn
