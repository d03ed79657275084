#pragma once

namespace vorn {

// One instant held either as a date serial (seconds since 1 January 2001
// 00:00:00 GMT) or as calendar fields of the local time zone, or both. Each
// form is converted from the other only when it is read while stale, so a
// handler can set fields one by one and read the serial once.
//
// Field conventions: the full year (1997), the month 0-11, the day of the
// month 0-30, hour, minute and second, and the day of week 0 Sunday to
// 6 Saturday. The field setters limit their value to those ranges (a year
// below 1900 counts from 1900); a day the month does not have (31 April)
// carries into the next month when the serial is computed.

class VornTime {
public:
    // The current instant of the environment's clock.
    VornTime();
    explicit VornTime(double serial);
    // The six fields as given, not limited; the serial is computed at once.
    VornTime(int year, int month, int day, int hour, int minute, int second);

    void set(double serial);
    // Through the six field setters, in this order.
    void set(int year, int month, int day, int hour, int minute, int second);
    void setYear(int year);
    void setMonth(int month);
    void setDay(int day);
    void setHour(int hour);
    void setMinute(int minute);
    void setSecond(int second);
    void setNow();

    int getYear() const;
    int getMonth() const;
    int getDay() const;
    int getHour() const;
    int getMinute() const;
    int getSecond() const;
    double getSerial() const;
    int getDayOfWeek() const;

private:
    void fieldsChanged();
    void makeFieldsValid() const;
    void makeSerialValid() const;

    // The conversions are caches of the one instant, so reading a stale
    // form may fill it in.
    mutable double serial = 0.0;
    mutable int year = 2001;
    mutable int month = 0;
    mutable int day = 0;
    mutable int hour = 0;
    mutable int minute = 0;
    mutable int second = 0;
    mutable int dayOfWeek = 1;
    mutable int serialValid = 1;
    mutable int fieldsValid = 0;
    mutable int dayOfWeekValid = 0;
};

}  // namespace vorn
