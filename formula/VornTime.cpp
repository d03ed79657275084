#include "formula/VornTime.h"

#include "platform/foundation/CalendarDate.h"
#include "platform/foundation/Environment.h"

#include <algorithm>
#include <climits>

namespace vorn {

namespace {

// The calendar's 1-based count of a 0-based field that may hold any int.
int oneBased(int zeroBased) { return zeroBased == INT_MAX ? INT_MAX : zeroBased + 1; }

}  // namespace

VornTime::VornTime() { setNow(); }

VornTime::VornTime(double value) { set(value); }

VornTime::VornTime(int y, int mo, int d, int h, int mi, int s)
    : year(y), month(mo), day(d), hour(h), minute(mi), second(s) {
    fieldsValid = 1;
    serialValid = 0;
    dayOfWeekValid = 0;
    makeSerialValid();
}

void VornTime::set(double value) {
    serial = value;
    serialValid = 1;
    fieldsValid = 0;
    dayOfWeekValid = 0;
}

void VornTime::set(int y, int mo, int d, int h, int mi, int s) {
    setYear(y);
    setMonth(mo);
    setDay(d);
    setHour(h);
    setMinute(mi);
    setSecond(s);
}

// A field is changed on top of the others, which must be current first.
void VornTime::fieldsChanged() {
    fieldsValid = 1;
    serialValid = 0;
    dayOfWeekValid = 0;
}

void VornTime::setYear(int y) {
    makeFieldsValid();
    // Two- and three-digit years count from 1900 (97 is 1997, 101 is 2001).
    year = y < 1900 ? y + 1900 : y;
    fieldsChanged();
}

void VornTime::setMonth(int mo) {
    makeFieldsValid();
    month = std::clamp(mo, 0, 11);
    fieldsChanged();
}

void VornTime::setDay(int d) {
    makeFieldsValid();
    day = std::clamp(d, 0, 30);
    fieldsChanged();
}

void VornTime::setHour(int h) {
    makeFieldsValid();
    hour = std::clamp(h, 0, 23);
    fieldsChanged();
}

void VornTime::setMinute(int mi) {
    makeFieldsValid();
    minute = std::clamp(mi, 0, 59);
    fieldsChanged();
}

void VornTime::setSecond(int s) {
    makeFieldsValid();
    second = std::clamp(s, 0, 59);
    fieldsChanged();
}

void VornTime::setNow() { set(Environment::shared().now()); }

int VornTime::getYear() const {
    makeFieldsValid();
    return year;
}

int VornTime::getMonth() const {
    makeFieldsValid();
    return month;
}

int VornTime::getDay() const {
    makeFieldsValid();
    return day;
}

int VornTime::getHour() const {
    makeFieldsValid();
    return hour;
}

int VornTime::getMinute() const {
    makeFieldsValid();
    return minute;
}

int VornTime::getSecond() const {
    makeFieldsValid();
    return second;
}

double VornTime::getSerial() const {
    makeSerialValid();
    return serial;
}

int VornTime::getDayOfWeek() const {
    if (!dayOfWeekValid) {
        makeSerialValid();
        dayOfWeek = CalendarDate(serial).fields().weekday;
        dayOfWeekValid = 1;
    }
    return dayOfWeek;
}

void VornTime::makeFieldsValid() const {
    if (fieldsValid || !serialValid) return;
    const CalendarFields f = CalendarDate(serial).fields();
    year = f.year;
    month = f.month - 1;
    day = f.day - 1;
    hour = f.hour;
    minute = f.minute;
    // A leap second reads as the last second of its minute.
    second = std::min(f.second, 59);
    dayOfWeek = f.weekday;
    dayOfWeekValid = 1;
    fieldsValid = 1;
}

void VornTime::makeSerialValid() const {
    if (serialValid || !fieldsValid) return;
    // Month and day arrive 0-based; the calendar counts from 1. A day past
    // the month's end carries into the next month.
    serial = CalendarDate::fromFields(year, oneBased(month), oneBased(day), hour, minute, second).serial();
    serialValid = 1;
}

}  // namespace vorn
