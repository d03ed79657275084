#pragma once
// The engine's settings globals as they stand at one moment, to put back
// later: what launch and the preferences panel set (number entry, the date
// and time patterns, the size of new sheets), so that whoever changes them
// for a while can return the process to where it was.

#include <string>

namespace vorn {

struct EngineSettingsSnapshot {
    std::string currency_sym;
    std::string currencyFormatString;
    char thou_sep = 0;
    char dec_sep = 0;
    std::string dateFormatString;
    std::string timeFormatString;
    int defaultHi = 0;
    int defaultWid = 0;

    static EngineSettingsSnapshot take();
    void restore() const;
};

}  // namespace vorn
