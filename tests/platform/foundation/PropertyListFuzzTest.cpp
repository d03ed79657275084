// Random values written out in every way the syntax allows and read back,
// and random and damaged texts that must give a value or a PropertyListError
// and nothing worse.

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Utf8.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vorn {

using Array = PropertyListValue::Array;
using Dictionary = PropertyListValue::Dictionary;

namespace {

// Makes random values and writes each in one of its many equivalent spellings. Every choice is
// drawn from the generator passed in, so a given build repeats the same run for the same seed. The
// generator is held by reference and must outlive the writer.
class Writer {
public:
    explicit Writer(std::mt19937& random) : random_(random) {}

    PropertyListValue randomValue(int depth) {
        // Below depth 3 only strings are made, which ends the recursion. Above that, two of the
        // five kinds are strings, and data, arrays and dictionaries have one each.
        const int kind = pick(depth > 3 ? 2 : 5);
        if (kind == 0 || kind == 1) return randomString();
        if (kind == 2) return randomData();
        if (kind == 3) {
            Array items;
            for (int n = pick(5); n > 0; --n) items.push_back(randomValue(depth + 1));
            return items;
        }
        Dictionary entries;
        // A key drawn twice keeps its last value, so the dictionary written out has each key once.
        for (int n = pick(5); n > 0; --n) entries.insert_or_assign(randomString(), randomValue(depth + 1));
        return entries;
    }

    std::string randomString() {
        // Each piece is whole valid UTF-8, so any sequence of them is too. The mix holds bare word
        // characters, characters that need quotes, and comment openers. The null character needs
        // its length given, as a plain literal would end before it.
        static const std::string kPieces[] = {"a", "Z", "9", "_", "$", "+", "/", ":", ".", "-",
                                              " ", "\"", "\\", "\n", "\t", "\r", std::string(1, '\0'), "\x7F",
                                              "é", "€", "😀", "=", ";", "(", "{", "*", "//", "/*"};
        std::string text;
        for (int n = pick(8); n > 0; --n) text += kPieces[pick(static_cast<int>(std::size(kPieces)))];
        return text;
    }

    std::string write(const PropertyListValue& value) {
        switch (value.kind()) {
        case PropertyListValue::Kind::String:
            return writeString(*value.asString());
        case PropertyListValue::Kind::Data: {
            std::string text = "<";
            for (const std::uint8_t byte : *value.asData()) {
                text += hexDigit(byte >> 4);
                // White space may stand even between the two digits of one byte.
                if (pick(4) == 0) text += "\n";
                text += hexDigit(byte & 0xF);
                text += pick(2) ? " " : "";
            }
            return text + ">";
        }
        case PropertyListValue::Kind::Array: {
            std::string text = "(" + noise();
            const Array& items = *value.asArray();
            for (std::size_t i = 0; i < items.size(); ++i) {
                text += write(items[i]) + noise();
                // A comma is required between items but optional after the last. No comma is
                // written when there are no items, since a comma alone in brackets is an error.
                if (i + 1 < items.size() || pick(2)) text += "," + noise();
            }
            return text + ")";
        }
        case PropertyListValue::Kind::Dictionary: {
            std::string text = "{" + noise();
            for (const auto& [key, item] : *value.asDictionary())
                text += writeString(key) + noise() + "=" + noise() + write(item) + noise() + ";" + noise();
            return text + "}";
        }
        }
        return {};
    }

    std::string writeString(const std::string& text) {
        // Text may go without quotes only if it has at least one character and all of them belong
        // to words; even then the quotes are left off just half the time.
        bool word = !text.empty();
        for (const char c : text)
            word = word && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                            std::string_view("_$+/:.-").find(c) != std::string_view::npos);
        // A bare word must not start like a comment.
        if (word && text.rfind("//", 0) != 0 && text.rfind("/*", 0) != 0 && pick(2)) return text;
        std::string out = "\"";
        for (std::size_t pos = 0; pos < text.size();) {
            // Steps through whole characters, since the escapes for text beyond ASCII are made
            // from code points, not bytes.
            const char32_t cp = utf8Next(text, pos);
            // These two would end the string or start an escape, so unlike the other characters
            // they are never written bare.
            if (cp == '"' || cp == '\\') {
                out += '\\';
                out += static_cast<char>(cp);
            } else if (cp == '\n' && pick(2)) {
                out += "\\n";
            } else if (cp == '\t' && pick(2)) {
                out += "\\t";
            } else if (cp < 0x80 && pick(4) == 0) {
                out += '\\';
                // Writes three octal digits: 'A' is 65, giving 1, 0 and 1. A shorter form could
                // swallow a digit that follows in the text. The limit of 0x80 matters because
                // higher octal values are read as NeXTSTEP characters.
                for (int shift = 6; shift >= 0; shift -= 3) out += static_cast<char>('0' + ((cp >> shift) & 7));
            } else if (cp >= 0x80 && pick(2)) {
                if (cp > 0xFFFF) {
                    // A \U escape holds 16 bits, so a higher character takes a surrogate pair. For
                    // U+1F600 the rest is 0xF600; its upper ten bits, 0x3D, give D83D and its
                    // lower ten, 0x200, give DE00.
                    const char32_t v = cp - 0x10000;
                    out += unicodeEscape(0xD800 + (v >> 10)) + unicodeEscape(0xDC00 + (v & 0x3FF));
                } else {
                    out += unicodeEscape(cp);
                }
            } else {
                utf8Append(out, cp);
            }
        }
        return out + "\"";
    }

    // The text in one of the encodings a reader takes.
    std::string encode(const std::string& text) {
        // One time in four the text stays plain UTF-8 and one in four it gets a byte-order mark;
        // the other two choices both lead to UTF-16.
        switch (pick(4)) {
        case 0:
            return text;
        case 1:
            return "\xEF\xBB\xBF" + text;
        default: {
            const bool bigEndian = pick(2);
            std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
            // Splits a 16-bit unit into bytes in the chosen order: 0x20AC becomes 20 AC or AC 20.
            // Higher characters must be split into surrogates first, or their upper bits would be
            // lost.
            const auto put = [&](char32_t unit) {
                const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
                bytes += bigEndian ? high : low;
                bytes += bigEndian ? low : high;
            };
            for (std::size_t pos = 0; pos < text.size();) {
                const char32_t cp = utf8Next(text, pos);
                if (cp > 0xFFFF) {
                    put(0xD800 + ((cp - 0x10000) >> 10));
                    put(0xDC00 + ((cp - 0x10000) & 0x3FF));
                } else {
                    put(cp);
                }
            }
            return bytes;
        }
        }
    }

    std::string noise() {
        // The comments begin with a blank because a slash right after a bare word would belong to
        // the word. The line comment brings its own line break, so it cannot hide the next token,
        // and the spaced-out star and slash must not close the block comment early.
        static const char* const kNoise[] = {"", "", "", " ", "\n", "\t", "\r\n", " /* note * / */ ", " // note\n"};
        return kNoise[pick(static_cast<int>(std::size(kNoise)))];
    }

    // Both bounds are inclusive, so the result runs from 0 to count - 1, and count must be at
    // least 1.
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

private:
    std::mt19937& random_;

    PropertyListValue randomData() {
        ByteBuffer bytes;
        for (int n = pick(6); n > 0; --n) bytes.push_back(static_cast<std::uint8_t>(pick(256)));
        return bytes;
    }

    char hexDigit(int nibble) {
        // The case is chosen anew for each digit, so one number can mix both.
        return (pick(2) ? "0123456789abcdef" : "0123456789ABCDEF")[nibble];
    }

    std::string unicodeEscape(char32_t unit) {
        std::string out = pick(2) ? "\\U" : "\\u";
        // Four digits are written even for small values, so that a hex digit following in the text
        // is not taken into the escape.
        for (int shift = 12; shift >= 0; shift -= 4) out += hexDigit(static_cast<int>((unit >> shift) & 0xF));
        return out;
    }
};

// Walks arrays and dictionaries down to their strings, keys included. Data passes as it is, since
// its bytes need not be text.
bool allTextIsUtf8(const PropertyListValue& value) {
    if (const auto* text = value.asString()) return utf8IsValid(*text);
    if (const auto* items = value.asArray()) {
        for (const auto& item : *items)
            if (!allTextIsUtf8(item)) return false;
    }
    if (const auto* entries = value.asDictionary()) {
        for (const auto& [key, item] : *entries)
            if (!utf8IsValid(key) || !allTextIsUtf8(item)) return false;
    }
    return true;
}

// Reads a text both ways; a failure must be a PropertyListError at a real
// position, a success must hold UTF-8 only.
void readBothWays(const std::string& bytes) {
    try {
        EXPECT_TRUE(allTextIsUtf8(parsePropertyList(bytes)));
    } catch (const PropertyListError& error) {
        // Positions count from 1; a zero would mean that the error carries no place in the text.
        EXPECT_GE(error.line(), 1u) << error.what();
        EXPECT_GE(error.column(), 1u) << error.what();
    }
    // A separate try, so that a text refused as a property list is still read as a table of
    // strings.
    try {
        for (const auto& [key, value] : parseStringsFile(bytes)) EXPECT_TRUE(utf8IsValid(key) && utf8IsValid(value));
    } catch (const PropertyListError& error) {
        EXPECT_GE(error.line(), 1u) << error.what();
    }
}

}  // namespace

TEST(PropertyListFuzz, RandomValuesWrittenAnyWayReadBackEqual) {
    std::mt19937 random(20240611);
    Writer writer(random);
    for (int round = 0; round < 3000; ++round) {
        const PropertyListValue value = writer.randomValue(0);
        // Noise on both sides checks that white space and comments are also allowed around the
        // whole value.
        const std::string text = writer.noise() + writer.write(value) + writer.noise();
        const std::string bytes = writer.encode(text);
        // An error is caught here only to show the text that caused it, as every text written is
        // valid.
        try {
            const PropertyListValue back = parsePropertyList(bytes);
            ASSERT_EQ(back, value) << text;
        } catch (const PropertyListError& error) {
            FAIL() << error.what() << "\n" << text;
        }
    }
}

TEST(PropertyListFuzz, RandomStringTablesReadBackEqual) {
    std::mt19937 random(7);
    Writer writer(random);
    for (int round = 0; round < 2000; ++round) {
        std::map<std::string, std::string> table;
        std::string text = writer.noise();
        for (int n = writer.pick(6); n > 0; --n) {
            const std::string key = writer.randomString();
            // One time in four the value repeats the key, so that the short form below gets its
            // turn.
            const std::string value = writer.pick(4) ? writer.randomString() : key;
            // A repeated key replaces the earlier value, just as the last entry wins when the text
            // is read.
            table[key] = value;
            text += writer.writeString(key) + writer.noise();
            // A key followed directly by a semicolon stands for itself as the value, so this form
            // is open only when the two are equal.
            if (value == key && writer.pick(2))
                text += ";";
            else
                text += "=" + writer.noise() + writer.writeString(value) + writer.noise() + ";";
            text += writer.noise();
        }
        try {
            ASSERT_EQ(parseStringsFile(writer.encode(text)), table) << text;
        } catch (const PropertyListError& error) {
            FAIL() << error.what() << "\n" << text;
        }
    }
}

TEST(PropertyListFuzz, DamagedAndRandomTextsGiveAValueOrAnError) {
    std::mt19937 random(99);
    Writer writer(random);
    // Mostly characters that mean something to the syntax, along with bytes that seldom form valid
    // text in random order.
    static const char kSyntax[] = "(){}<>=;,\"\\/*\n\r \t0aU7\xC3\xA9\xFF\xFE\xEF\xBB\xBF";
    for (int round = 0; round < 20000; ++round) {
        std::string bytes;
        // One round in four is pure random syntax, which tends to fail early. The others damage a
        // valid text in one to three places, so that the readers get further in before they meet
        // the fault.
        if (round % 4 == 0) {
            // The size is reduced by one to leave out the terminating null.
            for (int n = writer.pick(40); n > 0; --n) bytes += kSyntax[writer.pick(sizeof kSyntax - 1)];
        } else {
            bytes = writer.encode(writer.write(writer.randomValue(0)));
            // An edit can leave nothing behind; the loop must then stop, because pick needs a
            // count of at least 1.
            for (int edits = 1 + writer.pick(3); edits > 0 && !bytes.empty(); --edits) {
                const std::size_t at = static_cast<std::size_t>(writer.pick(static_cast<int>(bytes.size())));
                switch (writer.pick(5)) {
                case 0: bytes[at] = kSyntax[writer.pick(sizeof kSyntax - 1)]; break;
                case 1: bytes.insert(at, 1, kSyntax[writer.pick(sizeof kSyntax - 1)]); break;
                // An erase that reaches past the end just stops there.
                case 2: bytes.erase(at, 1 + writer.pick(4)); break;
                case 3: bytes.resize(at); break;
                default: bytes[at] = static_cast<char>(writer.pick(256)); break;
                }
            }
        }
        readBothWays(bytes);
    }
}

}  // namespace vorn
