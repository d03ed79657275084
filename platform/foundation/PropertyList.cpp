/*
 * Turns the bytes of a text property list, or of a file holding one, into a tree of
 * PropertyListValue or a flat string table. The public functions first bring the bytes to UTF-8
 * and then run one recursive parser over that text, which it views without copying, so the text
 * must outlive the parser. A single reading position moves through the parse methods: those for a
 * bracketed or quoted construct start on its opening byte and leave the position just past the
 * closing one. A fault throws from where it is found, so no partial result is returned, and the
 * file readers rethrow it with the path added.
 */
#include "platform/foundation/PropertyList.h"

#include "platform/foundation/PropertyListText.h"
#include "platform/foundation/StringEncoding.h"
#include "platform/foundation/Utf8.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace vorn {

namespace {

// Compares with fixed ASCII values, so the locale plays no part and the bytes of a multi-byte
// UTF-8 character do not count as space.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The same set as isBareCharacter in PropertyListWriter.cpp. A character taken out here alone
// would make the writer print bare words that no longer read back.
bool isWordCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

// Gives -1 for anything but a hex digit; callers test the sign before using the value.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isOctal(char c) { return c >= '0' && c <= '7'; }

// A key as an error message shows it: quoted, and cut short when long.
std::string quotedForMessage(std::string_view key) {
    // The limit counts bytes, not characters: a key of 40 bytes is shown whole, one of 41 is cut
    // and gets the dots.
    constexpr std::size_t kShown = 40;
    if (key.size() <= kShown) return "\"" + std::string(key) + "\"";
    return "\"" + std::string(key.substr(0, utf8PrefixWithin(key, kShown))) + "...\"";
}

// Recursive descent over UTF-8 text. Positions are byte offsets; only an
// error turns one into a line and column.
class PropertyListParser {
public:
    explicit PropertyListParser(std::string_view text) : text_(text) {}

    // Reads one value first and decides afterwards which form the text has, because a braceless
    // file also begins with a string.
    PropertyListValue parseRoot() {
        skipSpace();
        if (atEnd()) fail(pos_, "the text holds no property list");
        PropertyListValue root = parseValue(0);
        skipSpace();
        // In "a = b;" the value read is "a" and the next character '=', so "a" was really a key.
        // Reading starts over at offset 0 to take it as the first entry; no end check follows,
        // since parseBracelessEntries returns only at the end of the text.
        if (root.isString() && !atEnd() && (peek() == '=' || peek() == ';')) {
            pos_ = 0;
            PropertyListValue::Dictionary entries;
            parseBracelessEntries(entries, false);
            return PropertyListValue(std::move(entries));
        }
        expectEnd();
        return root;
    }

    std::map<std::string, std::string> parseStrings() {
        PropertyListValue::Dictionary entries;
        skipSpace();
        if (!atEnd() && peek() == '{') {
            // Passing true here and in the braceless branch is what allows asString() to be
            // dereferenced below without a null test.
            entries = parseDictionary(0, true);
            expectEnd();
        } else {
            parseBracelessEntries(entries, true);
        }
        std::map<std::string, std::string> table;
        for (auto& [key, value] : entries) table.emplace(key, *value.asString());
        return table;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;

    bool atEnd() const { return pos_ >= text_.size(); }
    // Needs a byte at pos_, so atEnd() must be tested first.
    char peek() const { return text_[pos_]; }

    // Counts lines from the start of the text, a cost paid once because the throw ends the parse.
    [[noreturn]] void fail(std::size_t offset, const std::string& reason) const {
        const TextPosition at = textPositionOf(text_, offset);
        throw PropertyListError(reason, at.line, at.column);
    }

    // What stands at the reading position, for an error message.
    std::string found() const {
        if (atEnd()) return "the end of the text";
        const char c = peek();
        // Bytes from 0x80 up fail this test whether char is signed or not: they are either
        // negative or above 0x7F. They are decoded as a character below.
        if (c > ' ' && c < 0x7F) return std::string("'") + c + "'";
        std::size_t pos = pos_;
        const char32_t cp = utf8Next(text_, pos);
        static const char kHex[] = "0123456789ABCDEF";
        std::string name = "U+";
        // Four hex digits up to U+FFFF, six above it: a control byte 1 shows as U+0001, an emoji
        // as U+01F600.
        for (int shift = cp > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) name += kHex[(cp >> shift) & 0xF];
        return "character " + name;
    }

    void skipSpace() {
        while (!atEnd()) {
            const char c = peek();
            if (isSpace(c)) {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                const std::size_t close = text_.find("*/", pos_ + 2);
                if (close == std::string_view::npos) fail(pos_, "unterminated comment");
                pos_ = close + 2;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (!atEnd() && peek() != '\n' && peek() != '\r') ++pos_;
            } else {
                // A lone '/' is left in place, as it may start a bare word such as /usr/lib.
                return;
            }
        }
    }

    void expectEnd() {
        skipSpace();
        if (!atEnd()) fail(pos_, "expected the end of the text after the property list, found " + found());
    }

    // Opens one more level of nesting at a bracket.
    std::size_t enter(std::size_t depth) const {
        // depth is the number of brackets already open. The outermost one comes with 0 and the
        // 512th with 511; the next comes with 512 and is refused, which bounds the recursion and
        // its stack use. Callers must still stand on the bracket, so that the error points at it.
        if (depth >= kPropertyListMaxDepth)
            fail(pos_, "arrays and dictionaries nest deeper than " + std::to_string(kPropertyListMaxDepth) +
                           " levels");
        return depth + 1;
    }

    bool atStringStart() const { return !atEnd() && (peek() == '"' || isWordCharacter(peek())); }

    // depth is passed on unchanged; enter() adds the level when a bracket is opened.
    PropertyListValue parseValue(std::size_t depth) {
        skipSpace();
        if (atEnd()) fail(pos_, "expected a value, found the end of the text");
        switch (peek()) {
        case '(':
            return PropertyListValue(parseArray(depth));
        case '{':
            return PropertyListValue(parseDictionary(depth, false));
        case '<':
            return PropertyListValue(parseData());
        default:
            if (atStringStart()) return PropertyListValue(parseString());
            fail(pos_, "expected a value, found " + found());
        }
    }

    // Callers check atStringStart() first. On any other character parseWord would return an empty
    // string without moving.
    std::string parseString() { return peek() == '"' ? parseQuoted() : parseWord(); }

    std::string parseWord() {
        const std::size_t start = pos_;
        while (!atEnd() && isWordCharacter(peek())) ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }

    // Copies whole runs up to the next quote or backslash. Both are ASCII and so do not occur
    // inside a multi-byte UTF-8 character, which makes the byte search sound; line breaks in the
    // string are kept as they are.
    std::string parseQuoted() {
        const std::size_t open = pos_++;
        std::string text;
        for (;;) {
            const std::size_t run = text_.find_first_of("\"\\", pos_);
            // Reported at the opening quote, because the search has run to the end of the text and
            // tells nothing of where the closing one was left out.
            if (run == std::string_view::npos) fail(open, "unterminated quoted string");
            text.append(text_.substr(pos_, run - pos_));
            pos_ = run + 1;
            if (text_[run] == '"') return text;
            appendEscape(text, open);
        }
    }

    // The escape after a backslash; pos_ is past the backslash.
    void appendEscape(std::string& text, std::size_t open) {
        // Kept so that a bad escape is reported at its backslash, although pos_ has moved on by
        // then.
        const std::size_t backslash = pos_ - 1;
        if (atEnd()) fail(open, "unterminated quoted string");
        const char c = text_[pos_++];
        switch (c) {
        case 'a': text += '\a'; return;
        case 'b': text += '\b'; return;
        case 'f': text += '\f'; return;
        case 'n': text += '\n'; return;
        case 'r': text += '\r'; return;
        case 't': text += '\t'; return;
        case 'v': text += '\v'; return;
        case 'U':
        case 'u': appendUnicodeEscape(text, backslash); return;
        default: break;
        }
        // Takes at most three digits: "\101" is 65, while "\0101" is 8 followed by a plain '1'.
        if (isOctal(c)) {
            unsigned value = static_cast<unsigned>(c - '0');
            for (int digits = 1; digits < 3 && !atEnd() && isOctal(peek()); ++digits)
                value = value * 8 + static_cast<unsigned>(text_[pos_++] - '0');
            // Three digits can reach 0777, which is 511. Without this test the cast to one byte
            // would drop the high bits and turn \400 into 0.
            if (value > 0377) fail(backslash, "octal escape above \\377");
            utf8Append(text, nextstepToUnicode(static_cast<std::uint8_t>(value)));
            return;
        }
        // Any other character stands for itself; the bytes after a lead
        // byte follow as plain text.
        text += c;
    }

    // One to four hex digits after \U; pos_ is past the U.
    char32_t hexUnit(std::size_t backslash) {
        // Stops after four digits, so the result fits in 16 bits and a fifth digit is plain text:
        // \U00e99 is U+00E9 and then '9'.
        char32_t unit = 0;
        int digits = 0;
        for (; digits < 4 && !atEnd() && hexValue(peek()) >= 0; ++digits)
            unit = unit * 16 + static_cast<char32_t>(hexValue(text_[pos_++]));
        if (digits == 0) fail(backslash, "\\U escape without hex digits");
        return unit;
    }

    // Surrogates must be joined here, since half a pair is no character that UTF-8 can hold. For
    // \UD83D\UDE00 the sum is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    void appendUnicodeEscape(std::string& text, std::size_t backslash) {
        char32_t unit = hexUnit(backslash);
        if (unit >= 0xDC00 && unit <= 0xDFFF) fail(backslash, "\\U escape of a lone low surrogate");
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            const bool pairFollows = pos_ + 1 < text_.size() && text_[pos_] == '\\' &&
                                     (text_[pos_ + 1] == 'U' || text_[pos_ + 1] == 'u');
            if (!pairFollows) fail(backslash, "\\U escape of a lone high surrogate");
            const std::size_t second = pos_;
            // Steps over the second backslash and its U, the place hexUnit expects. Missing digits
            // are then reported at the second escape, a wrong value at the first.
            pos_ += 2;
            const char32_t low = hexUnit(second);
            if (low < 0xDC00 || low > 0xDFFF) fail(backslash, "\\U escape of a lone high surrogate");
            unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        utf8Append(text, unit);
    }

    ByteBuffer parseData() {
        const std::size_t open = pos_++;
        ByteBuffer bytes;
        // The first digit of a pair waiting for its second, or -1 between pairs. It outlives the
        // whitespace skipped in the loop, so "<0 f>" gives the single byte 15.
        int high = -1;
        for (;;) {
            while (!atEnd() && isSpace(peek())) ++pos_;
            if (atEnd()) fail(open, "unterminated data");
            const char c = peek();
            if (c == '>') {
                if (high >= 0) fail(pos_, "data with an odd number of hex digits");
                ++pos_;
                return bytes;
            }
            const int nibble = hexValue(c);
            // Comments are not skipped inside data; a '/' ends up here as an error.
            if (nibble < 0) fail(pos_, "expected a hex digit or '>' in data, found " + found());
            ++pos_;
            if (high < 0) {
                high = nibble;
            } else {
                bytes.push_back(static_cast<std::uint8_t>(high * 16 + nibble));
                high = -1;
            }
        }
    }

    PropertyListValue::Array parseArray(std::size_t depth) {
        const std::size_t open = pos_;
        // Must come before pos_ moves, as enter() reports the depth error at pos_.
        const std::size_t inner = enter(depth);
        ++pos_;
        PropertyListValue::Array items;
        for (;;) {
            skipSpace();
            if (atEnd()) fail(open, "unterminated array");
            // Tested before each item, which accepts both "()" and a comma before the closing
            // bracket. "(,)" still fails, in parseValue.
            if (peek() == ')') break;
            items.push_back(parseValue(inner));
            skipSpace();
            if (atEnd()) fail(open, "unterminated array");
            if (peek() == ')') break;
            if (peek() != ',') fail(pos_, "expected ',' or ')' in array, found " + found());
            ++pos_;
        }
        ++pos_;
        return items;
    }

    // The value of an entry; a string table takes only strings.
    PropertyListValue parseEntryValue(const std::string& key, std::size_t depth, bool stringsOnly) {
        // Skips space first so that the test below sees the value's own first character, and so
        // that the error points there.
        skipSpace();
        if (stringsOnly && !atStringStart())
            fail(pos_, "expected a string as the value of " + quotedForMessage(key) + ", found " + found());
        return parseValue(depth);
    }

    // stringsOnly needs no passing further down: with it set, a nested dictionary is refused
    // before it is parsed.
    PropertyListValue::Dictionary parseDictionary(std::size_t depth, bool stringsOnly) {
        const std::size_t open = pos_;
        const std::size_t inner = enter(depth);
        ++pos_;
        PropertyListValue::Dictionary entries;
        for (;;) {
            skipSpace();
            if (atEnd()) fail(open, "unterminated dictionary");
            if (peek() == '}') break;
            if (!atStringStart()) fail(pos_, "expected a key or '}' in dictionary, found " + found());
            std::string key = parseString();
            skipSpace();
            if (atEnd()) fail(open, "unterminated dictionary");
            if (peek() != '=') fail(pos_, "expected '=' after the key " + quotedForMessage(key) + ", found " + found());
            ++pos_;
            PropertyListValue value = parseEntryValue(key, inner, stringsOnly);
            skipSpace();
            if (atEnd()) fail(open, "unterminated dictionary");
            if (peek() != ';')
                fail(pos_, "expected ';' after the value of " + quotedForMessage(key) + ", found " + found());
            ++pos_;
            // insert_or_assign makes the later of two equal keys win; emplace would keep the
            // earlier one.
            entries.insert_or_assign(std::move(key), std::move(value));
        }
        ++pos_;
        return entries;
    }

    // Entries up to the end of the text: key = value; or key; alone.
    void parseBracelessEntries(PropertyListValue::Dictionary& entries, bool stringsOnly) {
        for (;;) {
            skipSpace();
            // The text may end only here, between entries. After a key or a value the end is an
            // error, so the last entry needs its ';' too.
            if (atEnd()) return;
            if (!atStringStart()) fail(pos_, "expected a key, found " + found());
            std::string key = parseString();
            skipSpace();
            if (!atEnd() && peek() == ';') {
                ++pos_;
                // Copied from key before key is moved into the map on the next line.
                PropertyListValue value(key);
                entries.insert_or_assign(std::move(key), std::move(value));
                continue;
            }
            if (atEnd() || peek() != '=')
                fail(pos_, "expected '=' or ';' after the key " + quotedForMessage(key) + ", found " + found());
            ++pos_;
            // Depth 0, as no bracket encloses these entries; their values have the full nesting
            // limit to themselves.
            PropertyListValue value = parseEntryValue(key, 0, stringsOnly);
            skipSpace();
            if (atEnd() || peek() != ';')
                fail(pos_, "expected ';' after the value of " + quotedForMessage(key) + ", found " + found());
            ++pos_;
            entries.insert_or_assign(std::move(key), std::move(value));
        }
    }
};

std::string fileBytes(const std::filesystem::path& path) {
    // With an error code, status() reports system errors without throwing a filesystem_error, so a
    // failed lookup leaves here as a PropertyListError.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) throw PropertyListError("no such file", 0, 0, path.string());
    if (!std::filesystem::is_regular_file(status)) throw PropertyListError("not a regular file", 0, 0, path.string());
    // Binary mode keeps the line ends untranslated; translation could alter UTF-16 text, where a
    // 0x0D or 0x0A byte may be half of another character.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw PropertyListError("the file cannot be opened", 0, 0, path.string());
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw PropertyListError("the file cannot be read", 0, 0, path.string());
    return bytes;
}

}  // namespace

PropertyListValue parsePropertyList(std::string_view bytes) {
    // Held in a named string because the parser keeps just a view of it.
    const std::string text = propertyListTextFromBytes(bytes);
    return PropertyListParser(text).parseRoot();
}

std::map<std::string, std::string> parseStringsFile(std::string_view bytes) {
    const std::string text = propertyListTextFromBytes(bytes);
    return PropertyListParser(text).parseStrings();
}

PropertyListValue readPropertyListFile(const std::filesystem::path& path) {
    // Outside the try, since the errors of fileBytes already carry the path.
    const std::string bytes = fileBytes(path);
    try {
        return parsePropertyList(bytes);
    } catch (const PropertyListError& error) {
        throw error.inFile(path.string());
    }
}

std::map<std::string, std::string> readStringsFile(const std::filesystem::path& path) {
    const std::string bytes = fileBytes(path);
    try {
        return parseStringsFile(bytes);
    } catch (const PropertyListError& error) {
        throw error.inFile(path.string());
    }
}

}  // namespace vorn
