/*
 * Gives a format its starting values and rewrites its display format, mode and wrap bits in place.
 */
#include "engine/Format.h"

namespace vorn {

namespace {

bool isDateFormatCode(int code) {
    return code == 15 || code == 16 || code == 17 || code == 36 || code == 24;
}

// Display formats for the kinds 0-6 of a Lotus format byte, and for the
// special formats (kind 7) by their low four bits.
constexpr int kLotusKind[7] = {2, 11, 31, 9, 3, 37, 0};
// Entries exist for 0 to 14 only, so the value 15 has to be stopped before indexing.
constexpr int kLotusSpecial[15] = {37, 0, 15, 16, 17, 28, 38, 33, 22, 36, 24, 34, 35, 0, 0};

}  // namespace

void Format::init() {
    fontNum = 0;
    displayFormat = kDisplayGeneral;
    textColor = kBlackColorWord;
    altColor = kBlackColorWord;
    borderColor = kBlackColorWord;
    bkgColor = kWhiteColorWord;

    otherInfo.setJunk(0);
    otherInfo.setMode(kModeAny);
    otherInfo.setRightBorder(0);
    otherInfo.setLeftBorder(0);
    otherInfo.setBottomBorder(0);
    otherInfo.setTopBorder(0);
    otherInfo.setBorder(0);
    otherInfo.setAlignment(kAlignGeneral);

    otherInfo2.bits = 0;
}

void initFormat(Format* format) {
    if (format) format->init();
}

// The top bit picks the mode, the next three the kind, the low four the digits. 0xF2 gives
// kModeAny, kind 7 and entry 2, display format 15; 0x22 gives kModeUnprotected and kind 2, display
// format 31, its digits dropped. 0xFF sets the mode but keeps the display format.
void Format::setLotusFormat(char lotus) {
    const auto byte = static_cast<unsigned char>(lotus);
    otherInfo.setMode((byte & 0x80u) ? kModeAny : kModeUnprotected);
    const unsigned kind = (byte >> 4) & 7u;
    const unsigned digits = byte & 15u;
    if (kind == 7) {
        if (digits != 15) displayFormat = kLotusSpecial[digits];
    } else {
        displayFormat = kLotusKind[kind];
    }
}

// Codes such as 16 or 36 stay, while kDisplayTime (20) is not in the list and becomes 15.
void Format::setToDateFormat() {
    if (!isDateFormatCode(displayFormat)) displayFormat = kDisplayDate;
}

// A cell that already shows one of the date formats keeps it.
void Format::setToTimeFormat() {
    if (!isDateFormatCode(displayFormat)) displayFormat = kDisplayTime;
}

void Format::setToPercentFormat() { displayFormat = kDisplayPercent; }
void Format::setToSciFormat() { displayFormat = kDisplayScientific; }
void Format::setToDollarFormat() { displayFormat = kDisplayCurrency; }

// Wrap and baseline are cleared whatever they held, and wrap comes back only from kAlignWrap. A
// second call finds kAlignLeft instead and leaves wrap at 0.
void Format::fixWrap() {
    otherInfo2.setWrap(0);
    otherInfo2.setNbaseLine(0);
    if (otherInfo.alignment() == kAlignWrap) {
        otherInfo.setAlignment(kAlignLeft);
        otherInfo2.setWrap(1);
    }
}

const Format& Format::initial() {
    static const Format format = [] {
        Format f;
        f.init();
        return f;
    }();
    return format;
}

}  // namespace vorn
