#pragma once
// The format of one cell: its font and display format by number, four colour
// words and two flag words. A plain record of eight 32-bit words, copied and
// compared as a whole (reserved bits included), so that the store's table of
// unique formats keeps any two that differ in a single bit.
//
// Spread over:
//   Format.cpp        set-up, the Lotus format code, the quick number and date
//                     formats and wrapping
//   FormatFont.cpp    the font by number in the sheet's font table
//   FormatRecord.cpp  the format's record in the file

#include "engine/FlagBits.h"
#include "engine/TbColor.h"
#include "platform/foundation/ByteBuffer.h"

#include <cstdint>
#include <limits>

namespace vorn {

class TbFont;
class pFont;

// Entry and protection modes.
enum FormatMode : unsigned {
    kModeAny = 0,         // number, formula, date or time, or string
    kModeFormula = 1,     // every entry compiled as a formula
    kModeNumber = 2,      // numbers only
    kModeString = 3,      // every entry a string (also 6 and 7)
    kModeDate = 4,        // dates and times only
    kModeUnprotected = 5, // as kModeAny, editable on a protected sheet
};

enum FormatAlignment : unsigned {
    kAlignLeft = 0,
    kAlignCenter = 1,
    kAlignRight = 2,
    kAlignGeneral = 3,  // right for numbers, left for the rest
    kAlignRepeat = 4,
    kAlignWrap = 5,     // older form of the wrap flag, see fixWrap
};

// Display-format codes the engine itself names.
enum DisplayFormatCode : int {
    kDisplayGeneral = 0,
    kDisplayFixed = 2,
    kDisplayComma = 3,
    kDisplayPercent = 9,
    kDisplayScientific = 11,
    kDisplayDate = 15,
    kDisplayTime = 20,
    kDisplayText = 28,
    kDisplayCurrency = 31,
    kDisplayBar = 37,
    kDisplayHidden = 38,
};

struct Format {
    // First flag word: bits 0-13 reserved, 14-16 mode, 17 right, 18 left,
    // 19 bottom and 20 top border, 21-24 precision, 25-27 border kind,
    // 28-30 alignment, 31 reserved.
    struct _oi {
        std::uint32_t bits = 0;

        using Junk = FlagBits<0, 14>;
        using Mode = FlagBits<14, 3>;
        using RightBorder = FlagBits<17, 1>;
        using LeftBorder = FlagBits<18, 1>;
        using BottomBorder = FlagBits<19, 1>;
        using TopBorder = FlagBits<20, 1>;
        using Precision = FlagBits<21, 4>;
        using Border = FlagBits<25, 3>;
        using Alignment = FlagBits<28, 3>;
        using Reserved = FlagBits<31, 1>;

        unsigned junk() const { return Junk::get(bits); }
        void setJunk(unsigned v) { Junk::set(bits, v); }
        unsigned mode() const { return Mode::get(bits); }
        void setMode(unsigned v) { Mode::set(bits, v); }
        unsigned rightBorder() const { return RightBorder::get(bits); }
        void setRightBorder(unsigned v) { RightBorder::set(bits, v); }
        unsigned leftBorder() const { return LeftBorder::get(bits); }
        void setLeftBorder(unsigned v) { LeftBorder::set(bits, v); }
        unsigned bottomBorder() const { return BottomBorder::get(bits); }
        void setBottomBorder(unsigned v) { BottomBorder::set(bits, v); }
        unsigned topBorder() const { return TopBorder::get(bits); }
        void setTopBorder(unsigned v) { TopBorder::set(bits, v); }
        unsigned precision() const { return Precision::get(bits); }
        void setPrecision(unsigned v) { Precision::set(bits, v); }
        unsigned border() const { return Border::get(bits); }
        void setBorder(unsigned v) { Border::set(bits, v); }
        unsigned alignment() const { return Alignment::get(bits); }
        void setAlignment(unsigned v) { Alignment::set(bits, v); }

        friend bool operator==(const _oi&, const _oi&) = default;
    };

    // Second flag word: bits 0-23 reserved, 24 run script after entry,
    // 25-26 underline, 27 hide zero, 28-29 baseline, 30 wrap, 31 has background.
    struct _oi2 {
        std::uint32_t bits = 0;

        using Junk = FlagBits<0, 24>;
        using RunScriptAfterEntry = FlagBits<24, 1>;
        using Underline = FlagBits<25, 2>;
        using HideZero = FlagBits<27, 1>;
        using NBaseLine = FlagBits<28, 2>;
        using Wrap = FlagBits<30, 1>;
        using HasBkg = FlagBits<31, 1>;

        unsigned junk() const { return Junk::get(bits); }
        void setJunk(unsigned v) { Junk::set(bits, v); }
        unsigned runScriptAfterEntry() const { return RunScriptAfterEntry::get(bits); }
        void setRunScriptAfterEntry(unsigned v) { RunScriptAfterEntry::set(bits, v); }
        unsigned underline() const { return Underline::get(bits); }
        void setUnderline(unsigned v) { Underline::set(bits, v); }
        unsigned hideZero() const { return HideZero::get(bits); }
        void setHideZero(unsigned v) { HideZero::set(bits, v); }
        unsigned nbaseLine() const { return NBaseLine::get(bits); }
        void setNbaseLine(unsigned v) { NBaseLine::set(bits, v); }
        unsigned wrap() const { return Wrap::get(bits); }
        void setWrap(unsigned v) { Wrap::set(bits, v); }
        unsigned hasBkg() const { return HasBkg::get(bits); }
        void setHasBkg(unsigned v) { HasBkg::set(bits, v); }

        friend bool operator==(const _oi2&, const _oi2&) = default;
    };

    int fontNum = 0;
    int displayFormat = 0;
    ColorWord textColor = 0;
    ColorWord altColor = 0;
    ColorWord borderColor = 0;
    ColorWord bkgColor = 0;
    _oi otherInfo;
    _oi2 otherInfo2;

    // The defaults of a new cell (also the store's format 0). The precision
    // bits and the top reserved bit of the first flag word are left as they
    // are; a format made from zeroed storage has them 0.
    void init();
    // A format as init leaves it, for cells that have no store to ask.
    static const Format& initial();

    // Sets the colour and switches background painting on.
    void setBkgColor(ColorWord color) {
        bkgColor = color;
        otherInfo2.setHasBkg(1);
    }

    // Mode and display format from a Lotus 1-2-3 cell-format byte.
    void setLotusFormat(char lotus);
    void setToDateFormat();
    void setToTimeFormat();
    void setToPercentFormat();
    void setToSciFormat();
    void setToDollarFormat();
    // Turns the older wrap alignment into the wrap flag.
    void fixWrap();

    // The font of fontNum in the store's font table; a number outside the
    // table gives font 0.
    pFont* getFont(TbFont& fonts) const;
    // fontNum = the number of that font in the table, added when new.
    void setFont(const pFont* font, TbFont& fonts);
    // The same font with a style change (pFont::setStyle codes), found or
    // added in the table; nothing happens when fontNum is outside the table.
    void fontStyle(int style, TbFont& fonts);

    // The format record: "i" fontNum, "i" displayFormat, then the four
    // colours and the two flag words as "I", reserved bits included.
    ByteBuffer writeFormatRecord() const;
    // Fills this format from a record. A damaged record (wrong types or
    // count of fields, a negative font or display-format number, or a
    // display format at or beyond displayFormatCount) raises ArchiveError
    // and leaves the format as it was.
    void readFormatRecord(ByteView record,
                          int displayFormatCount = std::numeric_limits<int>::max());

    friend bool operator==(const Format&, const Format&) = default;
};

static_assert(sizeof(Format) == 32, "a format is eight 32-bit words");

void initFormat(Format* format);

}  // namespace vorn
