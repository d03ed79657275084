/*
 * Replaces, moves, converts or clears the content of a cell, whether that cell is in full or
 * compact form. Copying, grabbing, turning a formula into its value and clearing all take the cell
 * off the formula list before its content changes. Several methods finish with resetBleed and then
 * setDisplayString in the cell's own display format, which drops a held text and lets a cell
 * without a program go back to its compact form. convertToValue and clearData stop short of that
 * last call.
 */
#include "engine/ACell.h"

#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "formula/FormulaErrorCode.h"
#include "engine/NumberText.h"
#include "engine/StringCopies.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <string>

namespace vorn {

namespace {

const char* orEmptyText(const char* text) { return text ? text : ""; }

}  // namespace

// Leaves the other cell untouched and gives this one its own copy of any text. A null source or
// the cell itself changes no content. A cell that has no store yet takes the other's.
void ACell::copyFrom(const ACell* other) {
    noteValueChanged();
    const ValueChangeNote note{*this};
    if (!other || other == this) return;
    const bool sameStore = other->myCells() == myCells();
    // The whole format is fetched because the raw format field is carried over only between cells
    // of the same store; across stores setFormat has to place it.
    const Format wanted = other->getFormat();
    leaveFormulaList();
    Cells* const store = myCells() ? myCells() : other->myCells();
    if (other->isFull()) {
        val().copyFrom(&other->fullPart()->value);
        in().copyFrom(&other->fullPart()->input);
        if (char* held = heldDisplay()) {
            zoneFree(myZone(), held);
            fullPart()->display = nullptr;
        }
    } else {
        // A compact cell's content is its payload: the same kind, a text of
        // its own.
        char* text = other->kind() == kCompactString ? copyOfString(myZone(), other->payload_.string) : nullptr;
        // This frees the old content and leaves an empty compact cell, so the payload can be
        // overwritten without losing a text and only the tag bits of link_ still need setting.
        dropContent(store);
        payload_ = other->payload_;
        if (text) payload_.string = text;
        link_ = (link_ & ~kLinkTagMask) | other->kind();
    }
    address = other->address;
    theFlags = other->theFlags;
    placeInStore(store);
    if (sameStore)
        format = other->format;
    else
        setFormat(wanted);
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

// Ownership moves instead of being duplicated: a compact text changes hands as a bare pointer, so
// the other cell must forget it or both would free it.
void ACell::grabFrom(ACell* other) {
    noteValueChanged();
    const ValueChangeNote note{*this};
    if (!other || other == this) return;
    const bool sameStore = other->myCells() == myCells();
    const Format wanted = other->getFormat();
    leaveFormulaList();
    Cells* const store = myCells();
    if (other->isFull()) {
        val().free();
        val().grabFrom(&other->fullPart()->value);
        in().free();
        in().grabFrom(&other->fullPart()->input);
        if (char* held = heldDisplay()) {
            zoneFree(myZone(), held);
            fullPart()->display = nullptr;
        }
        // The other cell keeps nothing that now belongs to this one.
        other->fullPart()->value.init();
        // init rather than free, since what these fields pointed to now belongs to this cell.
        other->fullPart()->input.init(other->myCells());
    } else {
        dropContent(store);
        payload_ = other->payload_;
        link_ = (link_ & ~kLinkTagMask) | other->kind();
        // The other cell keeps nothing that now belongs to this one.
        other->payload_.number = 0.0;
        other->link_ &= ~kLinkTagMask;
    }
    address = other->address;
    theFlags = other->theFlags;
    if (sameStore)
        format = other->format;
    else
        setFormat(wanted);
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

void ACell::offsetBy(int dRow, int dCol, CellAddress c1, CellAddress c2, std::uint16_t, int withLinks) {
    address = offsetAddress(address, dRow, dCol, c1, c2);
    in().offsetBy(dRow, dCol, c1, c2, 0, withLinks);
    if (Cells* store = myCells()) store->noteStructureChanged();
}

// Unlike offsetBy, the cell's own address stays put and the key is passed on.
void ACell::inputOffsetBy(int dRow, int dCol, CellAddress c1, CellAddress c2, std::uint16_t key, int withLinks) {
    in().offsetBy(dRow, dCol, c1, c2, key, withLinks);
    if (Cells* store = myCells()) store->noteStructureChanged();
}

void ACell::dropBrokenFormula() {
    leaveFormulaList();
    val().setError(kErrFormula);
    setRecalc(kRecalcDone);
    resetBleed();
    setDisplayString(getFormat().displayFormat);
    if (Cells* store = myCells()) store->noteStructureChanged();
}

// The value stays as it is and only the input is replaced, by a text of that value. Types other
// than number, string and date get an empty text.
void ACell::convertToValue() {
    const ValueChangeNote note{*this};
    if (!hasFormula()) return;
    leaveFormulaList();
    std::string text;
    switch (val().type) {
    case kValueNumber: text = Tbftoa(val().number); break;
    case kValueString: text = val().string ? val().string : ""; break;
    case kValueDate: text = orEmptyText(displayString()); break;
    default: break;
    }
    in().free();
    in().setString(text.c_str());
    resetBleed();
}

// What is shown becomes the content, so under General without a typed style 1234567 turns into
// "1.23457e+06", and a zero hidden by its format into an empty string.
void ACell::convertNumToStr(Cells*) {
    const ValueChangeNote note{*this};
    if (val().type != kValueNumber || hasFormula()) return;
    const std::string shown = orEmptyText(displayString());
    in().setString(shown.c_str());
    val().setStringWithCopy(shown.c_str());
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

// Takes the first number found in the text: "Qty -12.5 kg" gives -12.5, and "n/a" gives 0.
void ACell::convertStrToNum(Cells*) {
    const ValueChangeNote note{*this};
    if (val().type != kValueString || hasFormula()) return;
    double n = 0.0;
    if (const char* text = val().string) {
        const char* p = text;
        while (*p && !std::isdigit(static_cast<unsigned char>(*p)) && *p != '-' && *p != '+') ++p;
        // Read as C reads numbers whatever the locale: a sign, digits, one
        // point and an exponent.
        const char* start = *p == '+' ? p + 1 : p;
        const char* end = text + std::strlen(text);
        double parsed = 0.0;
        const auto [stop, fault] = std::from_chars(start, end, parsed);
        // n stays 0 when nothing parses or the number does not fit a double, as with "1e400".
        if (fault == std::errc() && stop != start) n = parsed;
    }
    val().setNumber(n);
    in().setString(Tbftoa(n).c_str());
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

void ACell::clearConstantOfType(int type) {
    const ValueChangeNote note{*this};
    if (val().type != type || hasFormula()) return;
    val().free();
    in().free();
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

void ACell::clearNumericInput() { clearConstantOfType(kValueNumber); }

void ACell::clearStringInput() { clearConstantOfType(kValueString); }

void ACell::clearData() {
    const ValueChangeNote note{*this};
    // Must come before the value is freed: a text made on demand is built from the value, so it is
    // stored now and outlasts the clearing.
    keepShownText();
    leaveFormulaList();
    val().free();
    in().free();
    resetBleed();
}

void ACell::zapToFormat() {
    const ValueChangeNote note{*this};
    clearData();
    resetFlags();
}

// The input is kept, so the formula remains and only its result is emptied.
void ACell::clearFormulaValue() {
    const ValueChangeNote note{*this};
    if (!hasFormula()) return;
    val().free();
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

}  // namespace vorn
