/*
 * Prints a property-list value as indented text in the syntax the parser reads. printValue calls
 * itself for nested values, appending to one output string, and printString decides for keys and
 * string values alike whether quotes are needed.
 */
#include "platform/foundation/PropertyListWriter.h"

#include <cstdio>

namespace vorn {

namespace {

bool isBareCharacter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

void printString(std::string& out, const std::string& text) {
    // An empty string must be quoted, or nothing would stand where the reader expects a key or
    // value.
    bool bare = !text.empty();
    for (unsigned char c : text) bare = bare && isBareCharacter(c);
    // "//" and "/*" would start a comment in a bare word's place.
    if (bare && (text.find("//") != std::string::npos || text.find("/*") != std::string::npos)) bare = false;
    if (bare) {
        out += text;
        return;
    }
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char buf[8];
                // Always three digits, so that a digit following in the text is not drawn into the
                // escape: byte 1 before "2" prints as \0012 and reads back as two characters.
                std::snprintf(buf, sizeof buf, "\\%03o", c);
                out += buf;
            } else {
                // Bytes from 0x80 up pass through unchanged, which keeps UTF-8 characters whole.
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void indent(std::string& out, int level) { out.append(static_cast<std::size_t>(level) * 4, ' '); }

// level is the depth of the value itself. The opening bracket goes where the caller has already
// indented; the contents go one level deeper.
void printValue(std::string& out, const PropertyListValue& value, int level) {
    if (const std::string* text = value.asString()) {
        printString(out, *text);
    } else if (const PropertyListValue::Array* items = value.asArray()) {
        if (items->empty()) {
            out += "()";
            return;
        }
        out += "(\n";
        for (std::size_t i = 0; i < items->size(); ++i) {
            indent(out, level + 1);
            printValue(out, (*items)[i], level + 1);
            // Commas go between items, with none after the last.
            out += i + 1 < items->size() ? ",\n" : "\n";
        }
        indent(out, level);
        out += ')';
    } else if (const PropertyListValue::Dictionary* entries = value.asDictionary()) {
        if (entries->empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        // The map yields its keys sorted, so equal dictionaries print the same text whatever order
        // they were filled in.
        for (const auto& [key, item] : *entries) {
            indent(out, level + 1);
            printString(out, key);
            out += " = ";
            printValue(out, item, level + 1);
            out += ";\n";
        }
        indent(out, level);
        out += '}';
    } else if (const ByteBuffer* bytes = value.asData()) {
        static const char* digits = "0123456789abcdef";
        out += '<';
        for (std::size_t i = 0; i < bytes->size(); ++i) {
            // Groups the digits by four bytes: five bytes 0 to 4 print as <00010203 04>.
            if (i > 0 && i % 4 == 0) out += ' ';
            const std::uint8_t b = (*bytes)[i];
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        out += '>';
    }
}

}  // namespace

std::string printPropertyList(const PropertyListValue& value) {
    std::string out;
    printValue(out, value, 0);
    return out;
}

}  // namespace vorn
