// WORKDAY( and NETWORKDAYS(: business days from a date, and between two
// dates, with an optional list of holidays (a range, or one date).

#include "formula/RangeCells.h"
#include "formula/TextOperand.h"
#include "formula/WorkdayCount.h"

#include <cmath>
#include <optional>
#include <vector>

namespace vorn {

namespace {

// The holidays operand, popped first: a range gives the numbers of its
// existing cells (texts as 0; the first error stops the reading), anything
// else is one holiday. Each is cut to its whole part.
void popHolidays(Stack& stack, std::vector<double>& holidays, int& err) {
    OperandValue list;
    stack.pop(list);
    err = 0;
    if (list.type == kValueRange) {
        getRange(list, holidays, err);
    } else {
        NumberOperand one;
        one.fetch(list);
        err = one.err;
        holidays.push_back(one.number);
    }
    for (double& holiday : holidays) holiday = std::trunc(holiday);
}

}  // namespace

void Stack::doWorkdayFunc(int count) {
    std::vector<double> holidays;
    int holidaysErr = 0;
    if (count == 3) popHolidays(*this, holidays, holidaysErr);
    OperandValue daysOperand, startOperand;
    pop(daysOperand);
    pop(startOperand);
    NumberOperand days, start;
    days.fetch(daysOperand);
    start.fetch(startOperand);
    if (start.err) return pushError(start.err);
    if (days.err) return pushError(days.err);
    if (holidaysErr) return pushError(holidaysErr);
    // Dates outside the calendar have no business days.
    const std::optional<double> day = workdayFrom(std::trunc(start.number), std::trunc(days.number), holidays);
    if (!day) return pushError(kErrGeneral);
    pushNumber(*day);
}

void Stack::doNetWorkdaysFunc(int count) {
    std::vector<double> holidays;
    int holidaysErr = 0;
    if (count == 3) popHolidays(*this, holidays, holidaysErr);
    OperandValue endOperand, startOperand;
    pop(endOperand);
    pop(startOperand);
    NumberOperand end, start;
    end.fetch(endOperand);
    start.fetch(startOperand);
    if (start.err) return pushError(start.err);
    if (end.err) return pushError(end.err);
    if (holidaysErr) return pushError(holidaysErr);
    const std::optional<double> days = networkDaysBetween(std::trunc(start.number), std::trunc(end.number), holidays);
    if (!days) return pushError(kErrGeneral);
    pushNumber(*days);
}

}  // namespace vorn
