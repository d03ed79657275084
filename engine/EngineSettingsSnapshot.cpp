/*
 * Copies eight settings globals into a value and writes them back. take and restore have to cover
 * the same fields, since one left out of either would not come back as it was.
 */
#include "engine/EngineSettingsSnapshot.h"

#include "engine/DateSettings.h"
#include "engine/GlobalFormat.h"
#include "engine/NumberSettings.h"

namespace vorn {

EngineSettingsSnapshot EngineSettingsSnapshot::take() {
    EngineSettingsSnapshot s;
    s.currency_sym = vorn::currency_sym;
    s.currencyFormatString = vorn::currencyFormatString;
    s.thou_sep = vorn::thou_sep;
    s.dec_sep = vorn::dec_sep;
    s.dateFormatString = vorn::dateFormatString;
    s.timeFormatString = vorn::timeFormatString;
    s.defaultHi = vorn::defaultHi;
    s.defaultWid = vorn::defaultWid;
    return s;
}

void EngineSettingsSnapshot::restore() const {
    // Inside a member the bare name means the field, so vorn:: is what reaches the global.
    vorn::currency_sym = currency_sym;
    vorn::currencyFormatString = currencyFormatString;
    vorn::thou_sep = thou_sep;
    vorn::dec_sep = dec_sep;
    vorn::dateFormatString = dateFormatString;
    vorn::timeFormatString = timeFormatString;
    vorn::defaultHi = defaultHi;
    vorn::defaultWid = defaultWid;
}

}  // namespace vorn
