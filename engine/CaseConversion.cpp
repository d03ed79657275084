#include "engine/CaseConversion.h"

#include <cstddef>
#include <cstring>

namespace vorn {

namespace {

bool isLowerLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7);
}

bool isUpperLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

// One character of the text: its code point when it is ASCII or a two-byte
// Latin-1 letter sequence, which are all that can change case. Anything else
// (other characters, stray bytes) is reported as one non-letter byte; since
// continuation bytes never look like ASCII or like a C3 lead, stepping over a
// longer sequence byte by byte never alters it.
struct Unit {
    char32_t code;
    std::size_t length;
};

Unit unitAt(const unsigned char* s, std::size_t i, std::size_t end) {
    const unsigned char lead = s[i];
    if (lead < 0x80) return {lead, 1};
    if (lead == 0xC3 && i + 1 < end && (s[i + 1] & 0xC0) == 0x80)
        return {static_cast<char32_t>(0xC0 | (s[i + 1] & 0x3F)), 2};
    return {0xFFFD, 1};
}

void storeUnit(unsigned char* s, std::size_t i, const Unit& unit, char32_t code) {
    if (code == unit.code) return;
    if (unit.length == 1) {
        s[i] = static_cast<unsigned char>(code);
    } else {
        s[i + 1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    }
}

char32_t toLower(char32_t c) { return isUpperLetter(c) ? c + 32 : c; }

void convertBytes(unsigned char* s, std::size_t length, int mode) {
    if (mode != kUpperCase && mode != kLowerCase && mode != kTitleCase) return;
    bool inWord = false;
    for (std::size_t i = 0; i < length;) {
        const Unit unit = unitAt(s, i, length);
        const char32_t c = unit.code;
        char32_t converted = c;
        if (mode == kUpperCase) {
            converted = charToUpper(c);
        } else if (mode == kLowerCase) {
            converted = toLower(c);
        } else {
            const bool letter = isLowerLetter(c) || isUpperLetter(c);
            if (letter) converted = inWord ? toLower(c) : charToUpper(c);
            inWord = letter;
        }
        storeUnit(s, i, unit, converted);
        i += unit.length;
    }
}

}  // namespace

char32_t charToUpper(char32_t c) { return isLowerLetter(c) ? c - 32 : c; }

void convertCase(char* text, int mode) {
    if (!text) return;
    convertBytes(reinterpret_cast<unsigned char*>(text), std::strlen(text), mode);
}

void convertCase(std::string& text, int mode) {
    convertBytes(reinterpret_cast<unsigned char*>(text.data()), text.size(), mode);
}

}  // namespace vorn
