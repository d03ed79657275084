#include "engine/ACell.h"

#include "engine/Cells.h"
#include "formula/FormulaErrorCode.h"

namespace vorn {

namespace {

// A cell whose value is itself a reference hands out what that reference
// reads, which may be another such cell. Records can make such chains loop;
// past this many links the read gives a circular reference instead of
// running out of stack.
constexpr int kMaxReferenceLinks = 64;
int referenceLinks = 0;

struct ReferenceLink {
    bool allowed;
    ReferenceLink() : allowed(referenceLinks < kMaxReferenceLinks) { ++referenceLinks; }
    ~ReferenceLink() { --referenceLinks; }
    ReferenceLink(const ReferenceLink&) = delete;
    ReferenceLink& operator=(const ReferenceLink&) = delete;
};

bool isReference(const Value& v) { return v.type == kValueAddress || v.type == kValueRange; }

void readValue(const Value& v, Value& out, int& err, Cells* on) {
    switch (v.type) {
    case kValueNumber:
        out.setNumber(v.number);
        break;
    case kValueDate:
        out.setDate(v.number);
        break;
    case kValueString:
        out.setStringWithSame(v.string);
        break;
    default: {
        const ReferenceLink link;
        if (isReference(v) && !link.allowed) {
            err = kErrCircular;
            out.setError(kErrCircular);
            return;
        }
        v._getValue(out, err, on);
        break;
    }
    }
}

template <class Number>
void readNumber(const Value& v, Number& n, int& err, Cells* on) {
    const ReferenceLink link;
    if (isReference(v) && !link.allowed) {
        n = 0;
        err = kErrCircular;
        return;
    }
    v.getNumber(n, err, on);
}

}  // namespace

// A formula not yet evaluated in this recalculation is evaluated first; one
// being evaluated now is a circular reference and is not run again.
void ACell::evaluateIfStale(Cells* store, int& err, bool& circular) {
    circular = false;
    if (!hasFormula() || recalc() == kRecalcDone) return;
    if (recalc() == kRecalcEvaluating) {
        err = kErrCircular;
        circular = true;
        return;
    }
    executeRpn(store ? store : myCells(), 1);
}

void ACell::noteValueChanged() {
    if (Cells* store = myCells()) store->noteValueChanged(address);
}

void ACell::getValue(Value& out, int& err, Cells* store) {
    if (!isFull() && kind() == kCompactNumber) return out.setNumber(payload_.number);
    bool circular = false;
    evaluateIfStale(store, err, circular);
    if (circular) return;
    Cells* on = store ? store : myCells();
    // A compact cell's value is made only for it: a formula cell, the usual
    // case here, reads its own.
    if (isFull()) return readValue(fullPart()->value, out, err, on);
    const Value compact = value();
    readValue(compact, out, err, on);
}

void ACell::getNumber(double& n, int& err, Cells* store) {
    // A plain number, read by the million.
    if (!isFull() && kind() == kCompactNumber) {
        err = 0;
        n = payload_.number;
        return;
    }
    // A number with nothing to evaluate first (a formula already evaluated,
    // the cell a chain reads): what the read below gives, without its steps.
    if (isFull()) {
        const CellPart& full = *fullPart();
        if ((full.value.type == kValueNumber || full.value.type == kValueDate) &&
            (recalc() == kRecalcDone || !full.input.hasProgram())) {
            err = 0;
            n = full.value.number;
            return;
        }
    }
    bool circular = false;
    evaluateIfStale(store, err, circular);
    if (circular) return;
    if (isFull()) return readNumber(fullPart()->value, n, err, store ? store : myCells());
    const Value compact = value();
    readNumber(compact, n, err, store ? store : myCells());
}

void ACell::getNumber(int& n, int& err, Cells* store) {
    bool circular = false;
    evaluateIfStale(store, err, circular);
    if (circular) return;
    if (isFull()) return readNumber(fullPart()->value, n, err, store ? store : myCells());
    const Value compact = value();
    readNumber(compact, n, err, store ? store : myCells());
}

void ACell::forceCalc(Cells* store) {
    int err = 0;
    bool circular = false;
    evaluateIfStale(store, err, circular);
}

}  // namespace vorn
