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

namespace {

const char* orEmptyText(const char* text) { return text ? text : ""; }

}  // namespace

void ACell::copyFrom(const ACell* other) {
    noteValueChanged();
    const ValueChangeNote note{*this};
    if (!other || other == this) return;
    const bool sameStore = other->myCells() == myCells();
    const Format wanted = other->getFormat();
    leaveFormulaList();
    value_.copyFrom(&other->value_);
    input_.copyFrom(&other->input_);
    address = other->address;
    theFlags = other->theFlags;
    if (!myCells()) input_.myCells = other->myCells();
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
    value_.free();
    value_.grabFrom(&other->value_);
    input_.free();
    input_.grabFrom(&other->input_);
    // The other cell keeps nothing that now belongs to this one.
    other->value_.init();
    other->input_.init(other->myCells());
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
    input_.offsetBy(dRow, dCol, c1, c2, 0, withLinks);
    if (Cells* store = myCells()) store->noteStructureChanged();
}

void ACell::inputOffsetBy(int dRow, int dCol, CellAddress c1, CellAddress c2, std::uint16_t key, int withLinks) {
    input_.offsetBy(dRow, dCol, c1, c2, key, withLinks);
    if (Cells* store = myCells()) store->noteStructureChanged();
}

void ACell::dropBrokenFormula() {
    leaveFormulaList();
    value_.setError(kErrFormula);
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
    switch (value_.type) {
    case kValueNumber: text = Tbftoa(value_.number); break;
    case kValueString: text = value_.string ? value_.string : ""; break;
    case kValueDate: text = orEmptyText(displayString()); break;
    default: break;
    }
    input_.free();
    input_.setString(text.c_str());
    resetBleed();
}

void ACell::convertNumToStr(Cells*) {
    const ValueChangeNote note{*this};
    if (value_.type != kValueNumber || hasFormula()) return;
    const std::string shown = orEmptyText(displayString());
    input_.setString(shown.c_str());
    value_.setStringWithCopy(shown.c_str());
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

void ACell::convertStrToNum(Cells*) {
    const ValueChangeNote note{*this};
    if (value_.type != kValueString || hasFormula()) return;
    double n = 0.0;
    if (const char* text = value_.string) {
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
    value_.setNumber(n);
    input_.setString(Tbftoa(n).c_str());
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

void ACell::clearConstantOfType(int type) {
    const ValueChangeNote note{*this};
    if (value_.type != type || hasFormula()) return;
    value_.free();
    input_.free();
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

void ACell::clearNumericInput() { clearConstantOfType(kValueNumber); }

void ACell::clearStringInput() { clearConstantOfType(kValueString); }

void ACell::clearData() {
    const ValueChangeNote note{*this};
    keepShownText();
    leaveFormulaList();
    value_.free();
    input_.free();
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
    value_.free();
    resetBleed();
    setDisplayString(getFormat().displayFormat);
}

}  // namespace vorn
