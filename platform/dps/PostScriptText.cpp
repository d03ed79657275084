/*
 * Turns the objects of a sequence into PostScript tokens on lines of limited length. The writer
 * first marks strings that serve as font keys, then writes the objects in order, going down into
 * arrays recursively. Text and font names are gathered in private buffers and handed to the caller
 * only when the whole sequence succeeds, so a refusal leaves both outputs as they were.
 */
#include "platform/dps/PostScriptText.h"

#include "platform/dps/PatternPostScript.h"
#include "platform/dps/SystemNames.h"
#include "platform/foundation/Utf8.h"

#include <vector>

namespace vorn {

namespace {

// Rejects white space, control bytes, non-ASCII bytes and the PostScript delimiters, any of which
// would end or break a name token.
bool isRegularCharacter(unsigned char c) {
    if (c <= 32 || c >= 127) return false;
    switch (c) {
    case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%':
        return false;
    default:
        return true;
    }
}

bool validName(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        if (!isRegularCharacter(c)) return false;
    }
    return true;
}

class Writer {
public:
    Writer(const BinaryObjectSequence& seq, std::set<std::string>& fonts) : seq_(seq), fonts_(fonts) {}

    bool write(std::string& out) {
        // The operands come as key, matrix, selectfont, so the key stands two objects before the
        // operator. Keys are marked in a first pass because the string would otherwise be written
        // before its use is known.
        std::vector<bool> fontKey(seq_.size(), false);
        for (std::size_t i = 2; i < seq_.size(); ++i) {
            const BosValue v = seq_.object(i);
            if (v.type == BosType::Name && v.executable && v.systemIndex == nameSelectfont &&
                seq_.object(i - 2).type == BosType::String) {
                fontKey[i - 2] = true;
            }
        }
        for (std::size_t i = 0; i < seq_.size(); ++i) {
            const BosValue v = seq_.object(i);
            if (fontKey[i]) {
                // Reduced by the same function as names given to selectFont, so both ways of
                // setting a font arrive at the same copy.
                const std::string font = postScriptNameText(v.text);
                fonts_.insert(font);
                std::string name(1, '/');
                name += latin1FontName(font);
                token(name);
                continue;
            }
            if (!object(v)) return false;
        }
        text_ += '\n';
        out += text_;
        return true;
    }

private:
    void token(const std::string& t) {
        // Brackets separate tokens by themselves, so no space is put inside them: an array comes
        // out as "[1 2]".
        const bool opens = !text_.empty() && (text_.back() == '[' || text_.back() == '{');
        const bool closes = t == "]" || t == "}";
        // Breaks before the token when it would take the line past 200 characters; a token at the
        // start of a line is never preceded by a break.
        if (lineLength_ > 0 && lineLength_ + t.size() > 200) {
            text_ += '\n';
            lineLength_ = 0;
        } else if (lineLength_ > 0 && !opens && !closes) {
            text_ += ' ';
            ++lineLength_;
        }
        text_ += t;
        const auto newline = t.rfind('\n');
        // A long string token may hold line breaks of its own; then just what follows the last one
        // counts. Ten characters with a newline at index 6 leave a length of 3.
        lineLength_ = newline == std::string::npos ? lineLength_ + t.size() : t.size() - newline - 1;
    }

    static std::string stringText(std::string_view utf8) {
        const std::string latin = utf8ToLatin1(utf8);
        std::string out = "(";
        // Counts the characters on the current line of the string, starting with the opening
        // parenthesis. The check comes before each character, so an escape sequence is never split
        // by a line break.
        std::size_t run = 1;
        for (unsigned char c : latin) {
            if (run > 180) {
                out += "\\\n"; // a backslash before a newline is dropped by the reader
                run = 0;
            }
            if (c == '(' || c == ')' || c == '\\') {
                out += '\\';
                out += static_cast<char>(c);
                run += 2;
            } else if (c < 32 || c >= 127) {
                // Always three octal digits, so a digit that follows cannot be read as part of the
                // escape. Byte 233 gives 3, 5 and 1, written as \351.
                char octal[5] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                                 static_cast<char>('0' + (c & 7)), 0};
                out += octal;
                run += 4;
            } else {
                out += static_cast<char>(c);
                ++run;
            }
        }
        out += ')';
        return out;
    }

    bool object(const BosValue& v) {
        switch (v.type) {
        case BosType::Null: token("null"); return true;
        case BosType::Integer: token(std::to_string(v.integer)); return true;
        case BosType::Real: token(postScriptNumber(v.real)); return true;
        case BosType::Boolean: token(v.boolean ? "true" : "false"); return true;
        case BosType::Mark: token("mark"); return true;
        case BosType::String:
            // An executable string has no form here, so it makes the whole sequence fail.
            if (v.executable) return false;
            token(stringText(v.text));
            return true;
        case BosType::Name: {
            // A system name is looked up by its index; other names carry their own text. Either
            // way an empty result or an irregular character refuses the sequence.
            std::string_view name = v.systemIndex >= 0 ? systemNameText(v.systemIndex) : v.text;
            if (!validName(name)) return false;
            std::string text;
            text.reserve(name.size() + 1);
            if (!v.executable) text += '/';
            text.append(name);
            token(text);
            return true;
        }
        case BosType::Array:
            // Executable arrays become procedures in braces and literal ones go in square
            // brackets. A failing element at any depth fails the whole write.
            token(v.executable ? "{" : "[");
            for (std::size_t i = 0; i < v.arrayCount; ++i) {
                if (!object(seq_.element(v, i))) return false;
            }
            token(v.executable ? "}" : "]");
            return true;
        }
        return false;
    }

    const BinaryObjectSequence& seq_;
    std::set<std::string>& fonts_;
    std::string text_;
    std::size_t lineLength_ = 0;
};

} // namespace

// Definitions and uses both get the name from here, which is what keeps them in step.
std::string latin1FontName(const std::string& fontName) { return fontName + "-VornLatin1"; }

// Drops unsuitable characters instead of failing: "My Font" becomes "MyFont". When nothing is left
// the name is Helvetica, since a lone slash would be an empty name.
std::string postScriptNameText(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        if (isRegularCharacter(c)) out += static_cast<char>(c);
    }
    return out.empty() ? std::string("Helvetica") : out;
}

bool appendSequenceAsText(const BinaryObjectSequence& sequence, std::string& out, std::set<std::string>& fontsUsed) {
    // A local set, so that fonts found before a failure do not reach the caller.
    std::set<std::string> fonts;
    Writer writer(sequence, fonts);
    if (!writer.write(out)) return false;
    fontsUsed.insert(fonts.begin(), fonts.end());
    return true;
}

}  // namespace vorn
