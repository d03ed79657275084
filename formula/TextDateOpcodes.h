#pragma once

namespace vorn {

// Opcodes of the text and the date and time functions, which their shared
// handlers branch on. The numbers are part of the file format.

enum TextDateOpcode : int {
    kOpValueFunc = 57,
    kOpReptFunc = 58,
    kOpLenFunc = 59,
    kOpCleanFunc = 69,
    kOpCodeFunc = 70,
    kOpFindFunc = 72,
    kOpLeftFunc = 73,
    kOpRightFunc = 74,
    kOpMidFunc = 75,
    kOpUpperFunc = 76,
    kOpLowerFunc = 77,
    kOpProperFunc = 78,
    kOpExactFunc = 79,
    kOpTextFunc = 82,  // T( and @S(
    kOpTodayConst = 85,
    kOpDateFunc = 87,
    kOpMonthFunc = 88,
    kOpYearFunc = 89,
    kOpDayFunc = 90,
    kOpNowConst = 91,
    kOpDatevalueFunc = 100,
    kOpTrimFunc = 103,
    kOpMinuteFunc = 104,
    kOpHourFunc = 105,
    kOpSecondFunc = 106,
    kOpTimeFunc = 107,
    kOpTimevalueFunc = 124,
    kOpReplaceFunc = 125,
    kOpNextMonthFunc = 130,
    kOpNextYearFunc = 149,
    kOpConvDateFunc = 151,
    kOpAtValueFunc = 152,
    kOpNumberFunc = 153,  // N( and @N(
    kOpWorkdayFunc = 159,
    kOpNetWorkdaysFunc = 160,
    kOpWeekdayFunc = 161,
    kOpFormatFunc = 350,
};

}  // namespace vorn
