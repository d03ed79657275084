// The text a cell shows, made whenever its value, format or display format
// changes (a constant's in its own display format made again as it is read,
// so a million numbers keep no texts), the colour and alignment it is
// painted with, and its text spill: over how many empty neighbour columns a
// string wider than its own column runs.

#include "engine/ACell.h"

#include "engine/Cells.h"
#include "engine/CellsInterface.h"
#include "engine/DisplayFormatLookup.h"
#include "engine/DisplayFormatter.h"
#include "engine/ReferenceText.h"
#include "engine/Rounding.h"
#include "engine/pFont.h"
#include "formula/FormulaErrorCode.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace vorn {

namespace {

// The nearest filled neighbour, d columns away, ends a spill on its side:
// the spill stops before it, and what the neighbour itself spills toward this
// cell is taken off; a neighbour spill that would reach this cell is cut to
// end just before it, leaving this side nothing.
template <class CutSpill>
void limitByNeighbour(std::int64_t d, unsigned neighbourSpill, CutSpill cutSpill, std::int64_t& limit) {
    if (limit >= d) limit = d - 1;
    if (neighbourSpill == kBleedUnknown) return;
    if (neighbourSpill < d) {
        limit -= neighbourSpill;
    } else {
        cutSpill(static_cast<unsigned>(d - 1));
        limit = 0;
    }
}

// The formatter General uses for a number typed as a percentage, with an
// exponent or with a currency sign.
int generalFormatFor(unsigned dfType) {
    switch (dfType) {
    case 1: return kDisplayPercent;
    case 2: return kDisplayScientific;
    case 3: return kDisplayCurrency;
    default: return kDisplayGeneral;
    }
}

// How a number without a formatter is written: as "%g" writes it (six
// significant digits), by the faster equivalent.
std::size_t writeGeneral(char (&buffer)[48], double x) {
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof buffer - 1, x, std::chars_format::general, 6);
    *end.ptr = '\0';
    return static_cast<std::size_t>(end.ptr - buffer);
}

const char* orEmpty(const char* text) { return text ? text : ""; }

std::int64_t roundToPosition(double x) {
    const double r = vornrint(x);
    if (!(r > -9.0e18)) return 0;
    if (r > 9.0e18) return static_cast<std::int64_t>(9.0e18);
    return static_cast<std::int64_t>(r);
}

bool startsWithText(const std::string& pattern) { return pattern.compare(0, 4, "TEXT") == 0; }

}  // namespace

// Recalculation rebuilds every formula's display string; a new text that
// fits the block of the old one is written over it instead of allocating.
void ACell::showDisplayText(const char* text, std::size_t length) {
    char* held = heldDisplay();
    if (text && held && std::strlen(held) >= length) {
        std::memcpy(held, text, length + 1);
        return;
    }
    setOwnDisplayString(text);
}

template <class Show>
void ACell::makeDisplayText(int code, bool settle, bool build, Show show) {
    const Value v = value();
    if (!build && v.type != kValueNumber && v.type != kValueDate) return;
    if (code == kDisplayText) {
        const char* typed = orEmpty(typedText());
        return show(typed, std::strlen(typed));
    }
    Cells* store = myCells();
    const DisplayFormatter* formatter = nullptr;
    if (code != kDisplayGeneral)
        formatter = displayFormatterFor(store, code);
    else if (theFlags.dfType() != 0)
        formatter = displayFormatterFor(store, generalFormatFor(theFlags.dfType()));

    switch (v.type) {
    case kValueNumber:
    case kValueDate: {
        // Without a text to build, only a date formatter has work to do.
        const bool dates = formatter && formatter->isDateFormatter();
        if (!build && !dates) return;
        double x = v.number;
        if (x == 0.0 && getFormat().otherInfo2.hideZero()) return show(nullptr, 0);
        if (dates) {
            if (settle && v.type != kValueDate) {
                val().type = kValueDate;
                noteValueChanged();
            }
            if (!build) return;
            const std::string shown = formatter->stringFor(x).value_or(std::string());
            return show(shown.c_str(), shown.size());
        }
        if (!build) return;
        // A number typed as a percentage is shown as the number of percent;
        // a formatter that shows percentages scales by itself.
        if (theFlags.dfType() == 1 && !(formatter && formatter->scalesPercent())) x *= 100.0;
        // The number itself goes to a formatter, not a six-digit text of it,
        // so a pattern with more digits shows them.
        if (formatter) {
            const std::string shown = formatter->stringFor(x).value_or(std::string());
            return show(shown.c_str(), shown.size());
        }
        char text[48];
        const std::size_t length = writeGeneral(text, x);
        return show(text, length);
    }
    case kValueString: {
        const char* string = orEmpty(v.string);
        return show(string, std::strlen(string));
    }
    case kValueAddress:
    case kValueRange: {
        std::string reference;
        if (v.type == kValueAddress)
            adToStr(v.c1, reference);
        else
            rangeToStr(v.c1, v.c2, reference);
        CellsInterface* bridge = store ? store->bridge() : nullptr;
        const char* sheetName = bridge ? bridge->getNameForKey(v.sh) : nullptr;
        if (!sheetName) return show(reference.c_str(), reference.size());
        std::string text = "\"";
        text += sheetName;
        text += "\"!";
        text += reference;
        return show(text.c_str(), text.size());
    }
    default:
        return show(nullptr, 0);
    }
}

namespace {

// Texts made on demand, each good until this many more are made: a reader
// holds one at a time (the painter, the best fit, a test).
constexpr std::size_t kShownRing = 16;

struct ShownRing {
    std::string texts[kShownRing];
    std::size_t next = 0;
};

}  // namespace

// The cell's own display format: the text is made as it is read.
void ACell::showOnDemand(int code) {
    // Settles the value's type as building the text would. General without
    // a typed style has no formatter, so nothing to settle: every formula
    // of a plain sheet is spared the look-ups.
    if (code != kDisplayGeneral || theFlags.dfType() != 0)
        makeDisplayText(code, true, false, [](const char*, std::size_t) {});
    if (char* held = heldDisplay()) {
        zoneFree(myZone(), held);
        fullPart()->display = nullptr;
    }
    theFlags.setShownOnDemand(1);
    // A formula keeps its full form: only a cell without a program settles.
    if (isFull() && !fullPart()->input.rpnStack) settle();
}

void ACell::setDisplayStringInOwnFormat() { showOnDemand(getFormat().displayFormat); }

void ACell::setDisplayString(int code) {
    if (code == getFormat().displayFormat) return showOnDemand(code);
    theFlags.setShownOnDemand(0);
    makeDisplayText(code, true, true, [this](const char* text, std::size_t length) { showDisplayText(text, length); });
}

const char* ACell::displayString() const {
    if (!theFlags.shownOnDemand()) return heldDisplay();
    static thread_local ShownRing ring;
    std::string& out = ring.texts[ring.next];
    ring.next = (ring.next + 1) % kShownRing;
    bool shown = false;
    // Building reads the cell only: settle is off.
    const_cast<ACell*>(this)->makeDisplayText(getFormat().displayFormat, false, true,
                                              [&](const char* text, std::size_t length) {
                                                  shown = text != nullptr;
                                                  if (text) out.assign(text, length);
                                              });
    return shown ? out.c_str() : nullptr;
}

void ACell::keepShownText() {
    if (!theFlags.shownOnDemand()) return;
    const char* text = displayString();
    theFlags.setShownOnDemand(0);
    setOwnDisplayString(text);
}

void ACell::setDisplayStringWithPattern(const DisplayFormatter* formatter) {
    keepShownText();
    if (formatter && !formatter->isDateFormatter() && startsWithText(formatter->pattern())) {
        if (getFormat().displayFormat != kDisplayText) changeFormat([](Format& f) { f.displayFormat = kDisplayText; });
        const char* typed = orEmpty(typedText());
        return showDisplayText(typed, std::strlen(typed));
    }
    const Value v = value();
    switch (v.type) {
    case kValueNumber:
    case kValueDate: {
        const double x = v.number;
        if (x == 0.0 && getFormat().otherInfo2.hideZero()) return showDisplayText("", 0);
        if (formatter) {
            const std::string shown = formatter->stringFor(x).value_or(std::string());
            return showDisplayText(shown.c_str(), shown.size());
        }
        char text[48];
        const std::size_t length = writeGeneral(text, x);
        return showDisplayText(text, length);
    }
    default:
        // Strings, references and errors show as under any number format.
        return setDisplayString(kDisplayGeneral);
    }
}

const char* ACell::valueToString(char* buffer, int& type, Cells*) {
    const int own = getValueType();
    type = own;
    if (getFormat().displayFormat == kDisplayText) type = kValueString;
    if (own == kValueError) return valueError() == kErrNone ? nullptr : errorString(valueError());
    if (const char* shown = displayString()) return shown;
    if (buffer) {
        buffer[0] = '\0';
        return buffer;
    }
    return nullptr;
}

int ACell::getAlignment() const {
    const Format& f = getFormat();
    const int alignment = static_cast<int>(f.otherInfo.alignment());
    if (alignment != kAlignGeneral) return alignment;
    return getValueType() == kValueNumber && f.displayFormat != kDisplayText ? kAlignRight : kAlignLeft;
}

ColorWord ACell::getTheColor(Cells* store) const {
    const Format& f = getFormat();
    if (!store) store = myCells();
    if (store) {
        const GlobalFormat& g = store->sheetDefaults();
        if (g._protected && g.specialProtColor && f.otherInfo.mode() != kModeUnprotected) return g._protColor;
    }
    if (getValueType() == kValueNumber && valueNumber() < 0 && (f.displayFormat < 15 || f.displayFormat > 35))
        return f.altColor;
    return f.textColor;
}

void ACell::calcBleed(Cells* store) {
    if (!store) store = myCells();
    const auto noSpill = [this] {
        theFlags.setLBleed(0);
        theFlags.setRBleed(0);
    };
    if (!store || getValueType() != kValueString || getFormat().otherInfo2.wrap()) return noSpill();

    const std::int64_t column = colOfAddress(address);
    std::int64_t start = 0;
    int size = 0;
    Size& columns = store->columnSizes();
    columns.startAndSize(static_cast<int>(column), start, size);
    if (size < 2) return noSpill();

    // The text is measured in the cell's own font.
    const pFont* font = getFormat().getFont(store->fonts());
    const double width = (font ? font->getWidthOf(orEmpty(getValueString())) : 0.0) + 3.0;
    if (size > width) return noSpill();

    std::int64_t left = std::min<std::int64_t>(254, column);
    std::int64_t right = std::min<std::int64_t>(254, maxCoord - column);

    if (_rowHeader* header = store->findRow(static_cast<int>(rowOfAddress(address)))) {
        auto& row = header->cells;
        const auto at = std::lower_bound(row.begin(), row.end(), static_cast<std::uint32_t>(column),
                                         [](const ACell& c, std::uint32_t col) { return colOfAddress(c.address) < col; });
        const std::size_t self = static_cast<std::size_t>(at - row.begin());
        for (std::size_t j = self; j-- > 0;) {
            ACell& neighbour = row[j];
            if (neighbour.hasEmptyValue()) continue;
            const std::int64_t d = column - colOfAddress(neighbour.address);
            limitByNeighbour(d, neighbour.theFlags.rBleed(),
                             [&](unsigned cut) { neighbour.theFlags.setRBleed(cut); }, left);
            break;
        }
        const std::size_t after = self < row.size() && colOfAddress(row[self].address) == column ? self + 1 : self;
        for (std::size_t j = after; j < row.size(); ++j) {
            ACell& neighbour = row[j];
            if (neighbour.hasEmptyValue()) continue;
            const std::int64_t d = colOfAddress(neighbour.address) - column;
            limitByNeighbour(d, neighbour.theFlags.lBleed(),
                             [&](unsigned cut) { neighbour.theFlags.setLBleed(cut); }, right);
            break;
        }
    }

    const auto columnAt = [&columns](std::int64_t position) -> std::int64_t { return columns.numOf(position); };
    switch (getAlignment()) {
    case kAlignLeft:
    case kAlignRepeat:
        left = 0;
        right = std::min(right, columnAt(start + roundToPosition(width)) - column);
        break;
    case kAlignRight: {
        right = 0;
        const double w = width - size;
        const std::int64_t from = w <= static_cast<double>(start) ? start - roundToPosition(w) : 0;
        left = std::min(left, column - columnAt(from));
        break;
    }
    case kAlignCenter: {
        const int half = size / 2;
        const std::int64_t from = std::max<std::int64_t>(0, roundToPosition(start - (width / 2.0 - half)));
        left = std::min(left, column - columnAt(from));
        const std::int64_t to = roundToPosition(start + half + width / 2.0);
        right = std::min(right, columnAt(to) - column);
        break;
    }
    default:
        break;
    }
    theFlags.setLBleed(static_cast<unsigned>(std::clamp<std::int64_t>(left, 0, 254)));
    theFlags.setRBleed(static_cast<unsigned>(std::clamp<std::int64_t>(right, 0, 254)));
}

}  // namespace vorn
