#include "engine/ACell.h"

#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "formula/FormulaErrorCode.h"
#include "engine/NumberText.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <string>

namespace vorn {

void ACell::copyFrom(const ACell* other) {
    noteValueChanged();
    const ValueChangeNote note{*this};
    if (!other || other == this) return;
    const bool sameStore = other->myCells() == myCells();
    const Format wanted = other->getFormat();
    leaveFormulaList();
    value.copyFrom(&other->value);
    input.copyFrom(&other->input);
    address = other->address;
    theFlags = other->theFlags;
    if (!myCells()) input.myCells = other->myCells();
    if (sameStore)
        format = other->format;
    else
        setFormat(wanted);
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

void ACell::grabFrom(ACell* other) {
    noteValueChanged();
    const ValueChangeNote note{*this};
    if (!other || other == this) return;
    const bool sameStore = other->myCells() == myCells();
    const Format wanted = other->getFormat();
    leaveFormulaList();
    value.free();
    value.grabFrom(&other->value);
    input.free();
    input.grabFrom(&other->input);
    // The other cell keeps nothing that now belongs to this one.
    other->value.init();
    other->input.init(other->myCells());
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
    input.offsetBy(dRow, dCol, c1, c2, 0, withLinks);
    if (Cells* store = myCells()) store->noteStructureChanged();
}

void ACell::inputOffsetBy(int dRow, int dCol, CellAddress c1, CellAddress c2, std::uint16_t key, int withLinks) {
    input.offsetBy(dRow, dCol, c1, c2, key, withLinks);
    if (Cells* store = myCells()) store->noteStructureChanged();
}

void ACell::dropBrokenFormula() {
    leaveFormulaList();
    value.setError(kErrFormula);
    setRecalc(kRecalcDone);
    resetBleed();
    setDisplayString(getFormat().displayFormat);
    if (Cells* store = myCells()) store->noteStructureChanged();
}

void ACell::convertToValue() {
    const ValueChangeNote note{*this};
    if (!hasFormula()) return;
    leaveFormulaList();
    std::string text;
    switch (value.type) {
    case kValueNumber: text = Tbftoa(value.number); break;
    case kValueString: text = value.string ? value.string : ""; break;
    case kValueDate: text = displayString ? displayString : ""; break;
    default: break;
    }
    input.free();
    input.setString(text.c_str());
    resetBleed();
}

void ACell::convertNumToStr(Cells*) {
    const ValueChangeNote note{*this};
    if (value.type != kValueNumber || hasFormula()) return;
    const std::string shown = displayString ? displayString : "";
    input.setString(shown.c_str());
    value.setStringWithCopy(shown.c_str());
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

void ACell::convertStrToNum(Cells*) {
    const ValueChangeNote note{*this};
    if (value.type != kValueString || hasFormula()) return;
    double n = 0.0;
    if (const char* text = value.string) {
        const char* p = text;
        while (*p && !std::isdigit(static_cast<unsigned char>(*p)) && *p != '-' && *p != '+') ++p;
        // Read as C reads numbers whatever the locale: a sign, digits, one
        // point and an exponent.
        const char* start = *p == '+' ? p + 1 : p;
        const char* end = text + std::strlen(text);
        double parsed = 0.0;
        const auto [stop, fault] = std::from_chars(start, end, parsed);
        if (fault == std::errc() && stop != start) n = parsed;
    }
    value.setNumber(n);
    input.setString(Tbftoa(n).c_str());
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

void ACell::clearConstantOfType(int type) {
    const ValueChangeNote note{*this};
    if (value.type != type || hasFormula()) return;
    value.free();
    input.free();
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

void ACell::clearNumericInput() { clearConstantOfType(kValueNumber); }

void ACell::clearStringInput() { clearConstantOfType(kValueString); }

void ACell::clearData() {
    const ValueChangeNote note{*this};
    leaveFormulaList();
    value.free();
    input.free();
    resetBleed();
}

void ACell::zapToFormat() {
    const ValueChangeNote note{*this};
    clearData();
    resetFlags();
}

void ACell::clearFormulaValue() {
    const ValueChangeNote note{*this};
    if (!hasFormula()) return;
    value.free();
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

}  // namespace vorn
