// The date and time functions: DATE(, TIME(, NOW, TODAY, DATEVALUE( (DAYS(),
// TIMEVALUE(, YEAR(, MONTH(, DAY(, HOUR(, MINUTE(, SECOND(, WEEKDAY(,
// CONVDATE(, NEXTMONTH( and NEXTYEAR(. Dates are serials (seconds since
// 1 January 2001 00:00:00 GMT) whose calendar fields are those of the local
// time zone; the handlers go through the stack's date value.

#include "engine/DateTimeEntry.h"
#include "engine/Rounding.h"
#include "formula/TextDateOpcodes.h"
#include "formula/TextOperand.h"
#include "formula/TruncatedInt.h"
#include "formula/VornTime.h"
#include "platform/foundation/Environment.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The serial of a date or time text, as DATEVALUE( reads it; false when the
// text is empty or no date.
bool serialOfText(std::string_view text, double& serial) {
    int kind = 0;
    return !text.empty() && isDate(text, serial, kind) == 1;
}

// The operand of YEAR( to SECOND(: a date text is read as DATEVALUE( reads
// it, anything else as a number. False (error 11) for a text that is no
// date; err holds an operand error.
bool serialOfOperand(TextOperand& operand, double& serial, int& err) {
    err = operand.err;
    if (err) return true;
    if (operand.isText()) return serialOfText(operand.text(), serial);
    operand.value.getNumber(serial, err);
    return true;
}

}  // namespace

void Stack::doDateFunc() {
    NumberOperand args[3];
    popNumbers(args, 3);
    const NumberOperand& year = args[0];
    const NumberOperand& month = args[1];
    const NumberOperand& day = args[2];
    if (const int err = lastOperandError(args, 3)) return pushError(err);
    // The setters limit the month and the day (DATE(1997,14,1) is in
    // December) and count short years from 1900 (97 is 1997).
    dateScratch.setHour(0);
    dateScratch.setMinute(0);
    dateScratch.setSecond(0);
    dateScratch.setDay(truncatedInt(std::trunc(day.number) - 1.0));
    dateScratch.setMonth(truncatedInt(std::trunc(month.number) - 1.0));
    dateScratch.setYear(truncatedInt(year.number));
    pushNumber(dateScratch.getSerial());
}

void Stack::doTimeFunc() {
    NumberOperand args[3];
    popNumbers(args, 3);
    const NumberOperand& hour = args[0];
    const NumberOperand& minute = args[1];
    const NumberOperand& second = args[2];
    if (const int err = lastOperandError(args, 3)) return pushError(err);
    // Seconds, neither limited nor cut: TIME(0,90,0) is an hour and a half.
    pushNumber(hour.number * 3600.0 + minute.number * 60.0 + second.number);
}

void Stack::doNowFunc(int opcode) {
    dateScratch.setNow();
    if (opcode == kOpTodayConst) {
        dateScratch.setHour(0);
        dateScratch.setMinute(0);
        dateScratch.setSecond(0);
    }
    pushNumber(dateScratch.getSerial());
}

void Stack::doDatevalueFunc(int count) {
    if (count == 0) return doNowFunc(kOpNowConst);
    OperandValue popped;
    pop(popped);
    TextOperand operand;
    operand.fetch(popped);
    if (operand.err) return pushError(operand.err);
    if (operand.value.type == kValueNumber) return pushNumber(operand.value.number);
    double serial = 0.0;
    // The empty value and date values are refused like texts that are no
    // dates.
    if (!operand.isText() || !serialOfText(operand.text(), serial)) return pushError(kErrGeneral);
    pushNumber(serial);
}

void Stack::doTimevalueFunc() {
    OperandValue popped;
    pop(popped);
    TextOperand operand;
    operand.fetch(popped);
    if (operand.err) return pushError(operand.err);
    if (!operand.isText()) return pushError(kErrGeneral);
    const std::string_view text = operand.text();
    unsigned long seconds = 0;
    // The whole text must be the time; "9:30 tomorrow" is none.
    const int read = isTime(text, seconds);
    if (read < 0 || static_cast<std::size_t>(read) != text.size()) return pushError(kErrGeneral);
    pushNumber(static_cast<double>(seconds));
}

void Stack::doHMSFunc(int opcode) {
    OperandValue popped;
    pop(popped);
    TextOperand operand;
    operand.fetch(popped);
    double serial = 0.0;
    int err = 0;
    const bool isDateValue = serialOfOperand(operand, serial, err);
    if (err) return pushError(err);
    if (!isDateValue) return pushError(kErrGeneral);
    dateScratch.set(serial);
    switch (opcode) {
    case kOpYearFunc: return pushNumber(dateScratch.getYear() - 1900.0);
    case kOpMonthFunc: return pushNumber(dateScratch.getMonth() + 1.0);
    case kOpDayFunc: return pushNumber(dateScratch.getDay() + 1.0);
    case kOpHourFunc: return pushNumber(dateScratch.getHour());
    case kOpMinuteFunc: return pushNumber(dateScratch.getMinute());
    case kOpSecondFunc: return pushNumber(dateScratch.getSecond());
    default: return pushError(kErrFormula);
    }
}

void Stack::doWeekdayFunc() {
    OperandValue popped;
    pop(popped);
    NumberOperand date;
    date.fetch(popped);
    if (date.err) return pushError(date.err);
    dateScratch.set(date.number);
    pushNumber(dateScratch.getDayOfWeek());
}

void Stack::doConvDateFunc() {
    OperandValue popped;
    pop(popped);
    NumberOperand digits;
    digits.fetch(popped);
    if (digits.err) return pushError(digits.err);
    // yyyymmdd or yymmdd.
    const double n = digits.number;
    const double year = std::trunc(n / 10000.0);
    const double rest = n - 10000.0 * year;
    const double month = std::trunc(rest / 100.0);
    const double day = vornrint(rest - 100.0 * month);
    dateScratch.setHour(0);
    dateScratch.setMinute(0);
    dateScratch.setSecond(0);
    dateScratch.setYear(truncatedInt(year));
    dateScratch.setMonth(truncatedInt(month - 1.0));
    dateScratch.setDay(truncatedInt(day - 1.0));
    pushNumber(dateScratch.getSerial());
}

void Stack::doNextMoYrFunc(int opcode) {
    OperandValue popped;
    pop(popped);
    NumberOperand date;
    date.fetch(popped);
    if (date.err) return pushError(date.err);
    dateScratch.set(date.number);
    int year = dateScratch.getYear();
    int month = dateScratch.getMonth();
    int day = dateScratch.getDay();
    if (opcode == kOpNextMonthFunc) {
        // Every month has a 28th: later days become it.
        if (++month == 12) {
            month = 0;
            ++year;
        }
        day = std::min(day, 27);
    } else {
        ++year;
        if (month == 1 && day == 28) day = 27;
    }
    // The fields go in as they are: the year setter would move a year
    // before 1900 by 1900 years.
    dateScratch = VornTime(year, month, day, dateScratch.getHour(), dateScratch.getMinute(), dateScratch.getSecond());
    pushNumber(dateScratch.getSerial());
}

}  // namespace vorn
