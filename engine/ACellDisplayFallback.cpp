// TEMPORARY: a plain display string until the display-string code (with the
// workbook's formatters and the text spill) lands, and is deleted with its
// arrival. Numbers and dates are written with the engine's own display
// formats, strings as they are, references as reference text, errors and
// the empty value as nothing.
#include "engine/ACell.h"

#include "engine/Cells.h"
#include "engine/NumberText.h"
#include "engine/ReferenceText.h"

#include <string>

void ACell::setDisplayString(int code) {
    const Format& f = getFormat();
    std::string text;
    bool shown = true;
    if (code == kDisplayText) {
        text = input.theString ? input.theString : "";
    } else {
        switch (value.type) {
        case kValueNumber:
        case kValueDate: {
            const double x = value.number;
            if (x == 0.0 && f.otherInfo2.hideZero()) {
                shown = false;
                break;
            }
            int shownCode = code;
            if (code == kDisplayGeneral) {
                switch (theFlags.dfType()) {
                case 1: shownCode = kDisplayPercent; break;
                case 2: shownCode = kDisplayScientific; break;
                case 3: shownCode = kDisplayCurrency; break;
                default: break;
                }
            }
            formatNumber(text, x, static_cast<int>(f.otherInfo.precision()), shownCode);
            break;
        }
        case kValueString:
            text = value.string ? value.string : "";
            break;
        case kValueAddress:
            adToStr(value.c1, text);
            break;
        case kValueRange:
            rangeToStr(value.c1, value.c2, text);
            break;
        default:
            shown = false;
            break;
        }
    }
    setOwnDisplayString(shown ? text.c_str() : nullptr);
}
