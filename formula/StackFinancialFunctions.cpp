// Net present value and internal rate of return over lists and ranges, the
// five-argument PV(, FV( and PMT(, the three-argument "@" time-value
// functions and the annuity rate search CALCRATE(. Rates are fractions per period; periods are counts.

#include "engine/FinancialHelpers.h"
#include "formula/CompoundGrowth.h"
#include "formula/RangeCells.h"
#include "formula/Stack.h"

#include <cmath>
#include <vector>

namespace vorn {

namespace {

// Takes the value arguments of NPV( and IRR( (all but the first) in argument
// order, first value first, while no error has been found, and hands each
// counted number to take. A value counts when it is a number; with the "@"
// flag a text counts as 0. The first error met is kept in error and ends the
// walk. The slots stay on the stack for the caller to drop.
template <typename Take>
void walkValueList(Stack& stack, int count, bool textsCount, int& error, Take take) {
    auto visit = [&](const Value& v, int err) {
        if (!err && v.type == kValueError) err = v.error;
        if (err) {
            error = err;
            return false;
        }
        if (v.type == kValueNumber)
            take(v.number);
        else if (v.type == kValueString && textsCount)
            take(0.0);
        return true;
    };
    for (int depth = count - 1; depth >= 1 && !error; --depth) {
        OperandValue argument;
        stack.takeOperand(depth, argument);
        if (argument.type == kValueRange) {
            CellAddress first, second;
            Cells* cells = nullptr;
            argument.getRange(first, second, cells);
            forEachCellValue(cells, first, second, visit);
        } else {
            OperandValue v;
            int err = 0;
            argument.getValueInit(v, err);
            visit(v, err);
        }
    }
}

// The first argument of a value list, read as a number.
double leadingNumber(Stack& stack, int count, int& error) {
    OperandValue first;
    stack.takeOperand(count, first);
    double n = 0.0;
    first.getNumber(n, error);
    return n;
}

// The present value of an annuity of n payments pmt at the rate r, the zero
// rate being the limit pmt * n.
double annuityValue(double pmt, double r, double n, bool zeroForm) {
    if (zeroForm) return pmt * n;
    return -pmt * compoundGrowthMinusOne(r, -n) / r;
}

}  // namespace

void Stack::doNpvFunc(int count, int atForm) {
    int error = 0;
    const double rate = leadingNumber(*this, count, error);
    double sum = 0.0;
    double period = 0.0;
    walkValueList(*this, count, atForm != 0, error, [&](double v) {
        period += 1.0;
        sum += v / compoundGrowth(rate, period);
    });
    dropValues(count);
    if (error) return pushError(error);
    pushNumber(sum);
}

void Stack::doIrrFunc(int count, int atForm) {
    int error = 0;
    const double guess = leadingNumber(*this, count, error);
    std::vector<double> flows;
    flows.reserve(128);
    bool anyIn = false, anyOut = false;
    walkValueList(*this, count, atForm != 0, error, [&](double v) {
        flows.push_back(v);
        if (v > 0.0) anyIn = true;
        if (v < 0.0) anyOut = true;
    });
    dropValues(count);
    if (error) return pushError(error);
    // Flows of one sign (or none but 0) have no rate at which their present
    // value is 0: every rate gives a value of that sign (or 0 at every rate).
    // Said at once, rather than after a search that cannot end well.
    if (!anyIn || !anyOut) return pushError(kErrGeneral);
    const double rate = processIrrData(flows.data(), static_cast<int>(flows.size()), guess, error);
    if (error) return pushError(error);
    pushNumber(rate);
}

void Stack::doFinFunc(int opcode, int count) {
    constexpr int kMaxArguments = 5;
    double a[kMaxArguments] = {0.0, 0.0, 0.0, 0.0, 0.0};
    if (count > kMaxArguments) {
        dropValues(count);
        return pushError(kErrFormula);
    }
    // Last argument first; the first error ends the reading and the
    // arguments not read yet are dropped.
    for (int i = count - 1; i >= 0; --i) {
        OperandValue operand;
        pop(operand);
        int err = 0;
        operand.getNumber(a[i], err);
        if (err) {
            dropValues(i);
            return pushError(err);
        }
    }
    const double r = a[0], n = a[1];
    const double k = a[4] != 0.0 ? r + 1.0 : 1.0;  // payments at the start or the end
    // P = (1 + r)^n. Where P is large the formulas are divided through by it,
    // so huge period counts reach their limits instead of infinity over
    // infinity.
    const double P = compoundGrowth(r, n);
    const bool large = P > 1.0;
    switch (opcode) {
    case 53: {  // PV(r, n, pmt, fv, t)
        const double pmt = a[2], fv = a[3];
        if (r == 0.0) return pushNumber(-fv - pmt * n);
        if (large) return pushNumber(-fv * compoundGrowth(r, -n) + k * pmt * compoundGrowthMinusOne(r, -n) / r);
        return pushNumber((-fv - k * pmt * compoundGrowthMinusOne(r, n) / r) / P);
    }
    case 55: {  // FV(r, n, pmt, pv, t)
        const double pmt = a[2], pv = a[3];
        if (r == 0.0) return pushNumber(-pv - pmt * n);
        return pushNumber(-pv * P - compoundGrowthMinusOne(r, n) * k * pmt / r);
    }
    case 56: {  // PMT(r, n, pv, fv, t)
        const double pv = a[2], fv = a[3];
        if (n == 0.0) return pushNumber(0.0);
        if (r == 0.0) return pushNumber(-(pv + fv) / n);
        if (large)
            return pushNumber((-fv * compoundGrowth(r, -n) - pv) * r / (-compoundGrowthMinusOne(r, -n) * k));
        return pushNumber((-fv - P * pv) * r / (compoundGrowthMinusOne(r, n) * k));
    }
    default: return pushError(kErrFormula);
    }
}

void Stack::doTVMFunc(int opcode) {
    NumberOperand args[3];
    popNumbers(args, 3);
    if (const int err = firstOperandError(args, 3)) return pushError(err);
    const double x = args[0].number, y = args[1].number, z = args[2].number;
    switch (opcode) {
    case 94:  // @PMT(principal, interest, term); a zero interest ends as NaN
        if (z == 0.0 || !(y > -1.0)) return pushError(kErrDivideByZero);
        return pushNumber(x * y / -compoundGrowthMinusOne(y, -z));
    case 118:  // @RATE(future value, present value, term)
        if (z == 0.0 || y == 0.0) return pushError(kErrDivideByZero);
        return pushNumber(std::pow(x / y, 1.0 / z) - 1.0);
    case 119:  // @PV(payment, interest, term)
        if (std::fabs(y) < 1e-15) return pushNumber(x * z);
        if (!(y > -1.0)) return pushError(kErrDivideByZero);
        return pushNumber(x * -compoundGrowthMinusOne(y, -z) / y);
    case 120:  // @FV(payment, interest, term)
        if (y == 0.0 || !(y > -1.0)) return pushError(kErrDivideByZero);
        return pushNumber(x * compoundGrowthMinusOne(y, z) / y);
    case 121:  // @TERM(payment, interest, future value); a zero interest ends as NaN
        if (!(y >= 0.0) || !(x > 0.0)) return pushError(kErrDivideByZero);
        return pushNumber(std::log1p(y * z / x) / std::log1p(y));
    case 122:  // @CTERM(interest, future value, present value)
        if (!(x > -1.0) || !(y >= 0.0) || !(z > 0.0)) return pushError(kErrDivideByZero);
        return pushNumber(std::log(y / z) / std::log1p(x));
    default: return pushError(kErrFormula);
    }
}

void Stack::doCalcRateFunc() {
    NumberOperand args[3];
    popNumbers(args, 3);
    if (const int err = firstOperandError(args, 3)) return pushError(err);
    double pv = args[0].number, pmt = args[1].number;
    const double n = args[2].number;
    // No count of payments, or a negative one, has a rate to find.
    if (!(n > 0.0)) return pushError(kErrGeneral);

    // The search below walks the rate in the direction for payments
    // received; payments made (a negative pmt, the annuity's value falling
    // as the rate falls) are the same annuity with both signs turned.
    if (pmt < 0.0) {
        pmt = -pmt;
        pv = -pv;
    }

    constexpr double kZeroRate = 1e-15;
    constexpr int kMaxSteps = 199;
    constexpr double kMaxStep = 1000.0;
    constexpr double kFinestStep = 1e-10;
    // Relative to the size of the present value, whatever its sign.
    const double tolerance = 1e-8 * std::fabs(pv);
    auto f = [&](double rate) { return annuityValue(pmt, rate, n, std::fabs(rate) < kZeroRate); };
    auto found = [&](double value) { return std::fabs(value - pv) < tolerance; };

    double r = 0.08;
    double step = 0.01;
    double value = annuityValue(pmt, r, n, false);
    if (found(value)) return pushNumber(r);

    // Find a bracket: down by fixed steps while the value is too low (the
    // rate too high), else up by doubling steps while it is too high.
    int steps = 0;
    if (value < pv) {
        while (value < pv && steps <= kMaxSteps) {
            r -= step;
            ++steps;
            value = f(r);
            if (found(value)) return pushNumber(r);
        }
    } else {
        while (value > pv && step < kMaxStep && steps <= kMaxSteps) {
            step *= 2.0;
            r += step;
            ++steps;
            value = f(r);
            if (found(value)) return pushNumber(r);
        }
    }
    if (step > kMaxStep || steps > kMaxSteps) return pushError(kErrGeneral);

    // Halve the step until the value is close enough.
    while (step > kFinestStep) {
        step /= 2.0;
        r = value <= pv ? r - step : r + step;
        value = f(r);
        if (found(value)) return pushNumber(r);
    }
    pushError(kErrGeneral);
}

}  // namespace vorn
