/*
 * Turns qualifier text into a tree of Qualifier nodes by recursive descent. parseOr calls
 * parseAnd, which calls parseUnary, so "not" binds tightest, then "and", then "or"; parentheses
 * lead back to parseOr, and everything else is a comparison of key path, operator and constant.
 * The methods share one position in the text, which moves forward as pieces are taken. Anything
 * unreadable throws at that position, so no partial tree is returned.
 */
#include "platform/db/Qualifier.h"

#include "platform/db/DbError.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace vorn {

namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    std::unique_ptr<Qualifier> parseAll() {
        skipSpace();
        if (i_ == s_.size()) return nullptr;
        auto q = std::make_unique<Qualifier>(parseOr());
        skipSpace();
        // parseOr stops at the first thing it cannot join, so leftover text is an error: "a = 1 b"
        // fails at character 7.
        if (i_ != s_.size()) fail(peek() == ')' ? "unbalanced parentheses" : "unexpected text");
        return q;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
    int depth_ = 0;

    // Positions are counted from 1 in the message.
    [[noreturn]] void fail(const std::string& why) const {
        throw DbError(kQualifierError, "qualifier \"" + std::string(s_) + "\": " + why + " at character " +
                                           std::to_string(i_ + 1));
    }
    char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    void skipSpace() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    static bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

    // The next word (letters, digits, _ and $) without taking it.
    std::string_view peekWord() {
        // Blanks are skipped for good even though the word is not taken, so a takeWord that fails
        // may still have moved i_ to the next visible character.
        skipSpace();
        std::size_t j = i_;
        while (j < s_.size() && isWordChar(s_[j])) ++j;
        return s_.substr(i_, j - i_);
    }
    static bool sameWord(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t k = 0; k < a.size(); ++k)
            if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
                return false;
        return true;
    }
    // Compares whole words, ignoring case: "OR" matches "or", but "order" does not.
    bool takeWord(std::string_view word) {
        const std::string_view w = peekWord();
        if (!sameWord(w, word)) return false;
        i_ += w.size();
        return true;
    }

    // A single part is returned unwrapped, so And and Or nodes made here have at least two
    // children and extra parentheses leave no trace in the tree.
    Qualifier joined(Qualifier::Kind kind, std::vector<Qualifier> parts) {
        if (parts.size() == 1) return std::move(parts.front());
        Qualifier q;
        q.kind = kind;
        q.children = std::move(parts);
        return q;
    }

    // "a = 1 or b = 2 and c = 3" becomes Or(a = 1, And(b = 2, c = 3)).
    Qualifier parseOr() {
        std::vector<Qualifier> parts;
        parts.push_back(parseAnd());
        while (takeWord("or")) parts.push_back(parseAnd());
        return joined(Qualifier::Kind::Or, std::move(parts));
    }
    Qualifier parseAnd() {
        std::vector<Qualifier> parts;
        parts.push_back(parseUnary());
        while (takeWord("and")) parts.push_back(parseUnary());
        return joined(Qualifier::Kind::And, std::move(parts));
    }
    Qualifier parseUnary() {
        skipSpace();
        // Bounds the recursion, and so the stack. Each "not", each parenthesis and the comparison
        // itself take one level: 199 parentheses around a comparison pass, 200 fail. Long "and"
        // chains do not count, since each part gives its level back.
        if (++depth_ > 200) fail("nesting too deep");
        Qualifier result;
        // Tested before a key, so a comparison cannot begin with a key called "not"; "nothing" is
        // still a key.
        if (takeWord("not")) {
            result.kind = Qualifier::Kind::Not;
            result.children.push_back(parseUnary());
        } else if (peek() == '(') {
            ++i_;
            result = parseOr();
            skipSpace();
            if (peek() != ')') fail("unbalanced parentheses");
            ++i_;
        } else {
            result = parseComparison();
        }
        --depth_;
        return result;
    }

    Qualifier parseComparison() {
        Qualifier q;
        q.keyPath = parseKeyPath();
        q.op = parseOp();
        q.constant = parseConstant();
        return q;
    }

    std::string parseKeyPath() {
        skipSpace();
        if (peek() == '%') fail("placeholders are not taken");
        std::string path;
        for (;;) {
            // peekWord skips blanks, so "dept. name" is read as dept.name, but in "dept .name" the
            // path ends at the blank and the dot then fails as an operator.
            const std::string_view w = peekWord();
            if (w.empty() || std::isdigit(static_cast<unsigned char>(w.front()))) fail("expected a key");
            path += w;
            i_ += w.size();
            if (peek() != '.') break;
            ++i_;
            path += '.';
        }
        return path;
    }

    Qualifier::Op parseOp() {
        skipSpace();
        auto two = [&](const char* t) {
            if (s_.substr(i_, 2) == t) {
                i_ += 2;
                return true;
            }
            return false;
        };
        // Two-character operators go first; otherwise "<=" would be taken as "<" and the "=" left
        // over would fail as a constant.
        if (two("==")) return Qualifier::Op::Equal;
        if (two("!=") || two("<>")) return Qualifier::Op::NotEqual;
        if (two("<=") || two("=<")) return Qualifier::Op::LessOrEqual;
        if (two(">=") || two("=>")) return Qualifier::Op::GreaterOrEqual;
        if (peek() == '=') return ++i_, Qualifier::Op::Equal;
        if (peek() == '<') return ++i_, Qualifier::Op::Less;
        if (peek() == '>') return ++i_, Qualifier::Op::Greater;
        if (takeWord("like")) return Qualifier::Op::Like;
        if (takeWord("caseInsensitiveLike")) return Qualifier::Op::CaseInsensitiveLike;
        fail("expected an operator");
    }

    DbValue parseConstant() {
        skipSpace();
        const char c = peek();
        if (c == '%') fail("placeholders are not taken");
        if (c == '\'' || c == '"') {
            ++i_;
            std::string text;
            for (;;) {
                if (i_ >= s_.size()) fail("unterminated string");
                char d = s_[i_++];
                if (d == c) break;
                // The character after a backslash is taken as it is: \' gives a quote and \n the
                // letter n, not a line break.
                if (d == '\\') {
                    if (i_ >= s_.size()) fail("unterminated string");
                    d = s_[i_++];
                }
                text += d;
            }
            return DbValue::ofText(text);
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.') {
            std::size_t j = i_ + 1;
            // Takes the whole run that looks like a number, with a sign inside only after e or E,
            // so "1e-3" is one number. strtod must then use all of it: "2.5kg" is refused rather
            // than read as 2.5.
            while (j < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[j])) || s_[j] == '.' ||
                                     ((s_[j] == '-' || s_[j] == '+') && (s_[j - 1] == 'e' || s_[j - 1] == 'E'))))
                ++j;
            const std::string number(s_.substr(i_, j - i_));
            char* end = nullptr;
            const double v = std::strtod(number.c_str(), &end);
            if (end != number.c_str() + number.size()) fail("bad number");
            // Moved only once the number is good, so a "bad number" error points at its start.
            i_ = j;
            return DbValue::ofNumber(v);
        }
        if (takeWord("nil")) return DbValue::null();
        fail("expected a constant");
    }
};

}  // namespace

std::unique_ptr<Qualifier> qualifierWithQualifierFormat(std::string_view text) { return Parser(text).parseAll(); }

}  // namespace vorn
