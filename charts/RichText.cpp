/*
 * Converts styled text to RTF bytes and back, and to and from plain text. writeRtf walks the runs
 * once, gathering fonts and colours while it builds the body, and puts the tables in front at the
 * end. readRtf goes through the bytes once: read tells braces, control words and characters apart,
 * apply changes the current state, and codePoint adds to the text. The state is saved at an
 * opening brace and restored at the closing one, so a look or a skipped destination ends with its
 * group. Fonts and colours are looked up as soon as they are named, so the tables must precede the
 * text.
 */
#include "charts/RichText.h"

#include "platform/foundation/Utf8.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>

namespace vorn {

namespace {

bool sameRuns(const RichRun& a, const RichRun& b) { return a.text == b.text && a.sameLook(b); }

}  // namespace

// An empty line becomes a paragraph without runs: "a\n\nb" gives three paragraphs, the middle one
// empty, and "" gives one empty paragraph. plainText turns the result back into the same string.
RichText RichText::plain(const std::string& text) {
    RichText rich;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        RichRun run;
        run.text = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        rich.paragraphs.emplace_back();
        if (!run.text.empty()) rich.paragraphs.back().push_back(std::move(run));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return rich;
}

std::string RichText::plainText() const {
    std::string out;
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        if (p) out += '\n';
        for (const RichRun& run : paragraphs[p]) out += run.text;
    }
    return out;
}

// The division into runs counts: the same text in the same look, split at another place, is
// unequal.
bool operator==(const RichText& a, const RichText& b) {
    if (a.paragraphs.size() != b.paragraphs.size()) return false;
    for (std::size_t p = 0; p < a.paragraphs.size(); ++p) {
        const auto& x = a.paragraphs[p];
        const auto& y = b.paragraphs[p];
        if (x.size() != y.size()) return false;
        for (std::size_t r = 0; r < x.size(); ++r)
            if (!sameRuns(x[r], y[r])) return false;
    }
    return true;
}

// Neighbouring runs of one look come back from readRtf as a single run and empty runs vanish, so a
// text can differ from its copy under == while looking the same.
ByteBuffer writeRtf(const RichText& text) {
    std::vector<std::string> fonts;
    std::vector<ColorWord> palette;
    // Returns the position of value in list, adding it at the end when it is new, so each font and
    // colour gets one table entry however many runs use it.
    const auto indexOf = [](auto& list, const auto& value) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == value) return static_cast<int>(i);
        list.push_back(value);
        return static_cast<int>(list.size() - 1);
    };
    std::string body;
    for (std::size_t p = 0; p < text.paragraphs.size(); ++p) {
        if (p) body += "\\par\n";
        for (const RichRun& run : text.paragraphs[p]) {
            // Font names are written as they stand: a ';', brace or backslash
            // would end the entry, so they are left out.
            std::string fontName;
            for (char c : run.font)
                if (c != ';' && c != '{' && c != '}' && c != '\\') fontName += c;
            const int f = indexOf(fonts, fontName);
            // Entry 0 of the colour table is the empty automatic one written below, so the first
            // palette colour is \cf1.
            const int cf = indexOf(palette, getColorOnly(run.color)) + 1;
            // RTF counts sizes in half points: 10.5 becomes 21. A size that is not finite is
            // written as 24, the default 12 points.
            const long halfPoints = std::lround(std::isfinite(run.size) ? std::fabs(run.size) * 2.0 : 24.0);
            // \plain must come first, since it resets the whole look and would undo the words
            // before it. A bold run in the first font and colour at 12 points starts as
            // {\plain\f0\fs24\b\cf1 and the space after it ends the last control word without
            // being text.
            body += "{\\plain\\f" + std::to_string(f) + "\\fs" + std::to_string(halfPoints) +
                    (run.bold ? "\\b" : "") + (run.italic ? "\\i" : "") + "\\cf" + std::to_string(cf) + " ";
            std::size_t pos = 0;
            while (pos < run.text.size()) {
                const char32_t cp = utf8Next(run.text, pos);
                if (cp == '\\' || cp == '{' || cp == '}') {
                    body += '\\';
                    body += static_cast<char>(cp);
                } else if (cp == '\n') {
                    body += "\\line ";
                } else if (cp >= 0x20 && cp < 0x80) {
                    body += static_cast<char>(cp);
                } else if (cp < 0x20) {
                    continue;
                } else if (cp <= 0xffff) {
                    body += "\\u" + std::to_string(cp <= 0x7fff ? static_cast<int>(cp) : static_cast<int>(cp) - 0x10000) + "?";
                } else {
                    // Past U+FFFF the character is written as a surrogate pair: U+1F600 gives
                    // 0xd83d and 0xde00, written as -10179 and -8704, each with its own fallback.
                    const char32_t v = cp - 0x10000;
                    body += "\\u" + std::to_string(static_cast<int>(0xd800 + (v >> 10)) - 0x10000) + "?";
                    body += "\\u" + std::to_string(static_cast<int>(0xdc00 + (v & 0x3ff)) - 0x10000) + "?";
                }
            }
            body += "}";
        }
    }
    // The tables can be written only now, since the walk over the runs has just filled them, yet
    // they have to stand before the body.
    std::string out = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) out += "{\\f" + std::to_string(i) + "\\fnil " + fonts[i] + ";}";
    out += "}\n{\\colortbl;";
    for (ColorWord c : palette) {
        int red, green, blue, pattern;
        TbGetRGB(c, red, green, blue, pattern);
        char entry[64];
        std::snprintf(entry, sizeof entry, "\\red%d\\green%d\\blue%d;", red, green, blue);
        out += entry;
    }
    out += "}\n" + body + "}";
    return ByteBuffer(out.begin(), out.end());
}

namespace {

// Where the characters of the current group go: into the text, into a font name, into the colour
// table, or nowhere.
enum class Destination { Text, FontTable, ColorTable, Skip };

// All that a closing brace restores. Nested groups start with a copy of it, so whatever lies
// inside a skipped group is skipped too.
struct GroupState {
    Destination destination = Destination::Text;
    RichRun look;
    int fontIndex = 0;
    int ucSkip = 1;
};

class RtfReader {
public:
    explicit RtfReader(ByteView bytes) : bytes_(bytes) {}

    std::optional<RichText> read(std::string* error) {
        // The length is capped by the input, so data shorter than five bytes fails the comparison
        // instead of being read past its end.
        const std::string_view start(reinterpret_cast<const char*>(bytes_.data()), std::min<std::size_t>(bytes_.size(), 5));
        if (start != "{\\rtf") return fail(error, "the data is not RTF");
        // codePoint appends to the last paragraph, so one must exist before the first character.
        // RTF without any text therefore reads as one empty paragraph.
        text_.paragraphs.emplace_back();
        while (pos_ < bytes_.size()) {
            const char c = static_cast<char>(bytes_[pos_++]);
            if (c == '{') {
                stack_.push_back(state_);
            } else if (c == '}') {
                if (stack_.empty()) return fail(error, "a group closes that was never opened");
                // Must run before the state is restored: it files the name under the fontIndex of
                // the group being closed. This also keeps an entry that lacks its final semicolon.
                endFontEntry();
                state_ = stack_.back();
                stack_.pop_back();
                // The outermost group has closed; bytes after it are ignored.
                if (stack_.empty()) break;
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                // Raw line breaks in RTF only lay out the source. Paragraphs come from \par and
                // line breaks from \line.
                continue;
            } else {
                character(static_cast<unsigned char>(c));
            }
        }
        if (!stack_.empty()) return fail(error, "a group is not closed");
        return std::move(text_);
    }

private:
    static std::optional<RichText> fail(std::string* error, const char* why) {
        if (error) *error = why;
        return std::nullopt;
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // Called with pos_ just after the backslash. A letter starts a word with an optional signed
    // number; anything else is a symbol of one character, and symbols not listed here are dropped.
    void controlWord() {
        if (pos_ >= bytes_.size()) return;
        const char first = static_cast<char>(bytes_[pos_]);
        if (!isLetter(first)) {
            ++pos_;
            if (first == '\'') {
                hexCharacter();
            } else if (first == '*') {
                // Takes effect up to the end of the enclosing group, so the control word that
                // follows and its contents leave no text.
                state_.destination = Destination::Skip;
            } else if (first == '\\' || first == '{' || first == '}') {
                character(static_cast<unsigned char>(first));
            } else if (first == '~') {
                codePoint(0xa0);
            }
            return;
        }
        std::string word;
        while (pos_ < bytes_.size() && isLetter(static_cast<char>(bytes_[pos_])) && word.size() < 32)
            word += static_cast<char>(bytes_[pos_++]);
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (pos_ < bytes_.size() && bytes_[pos_] == '-') {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < bytes_.size() && bytes_[pos_] >= '0' && bytes_[pos_] <= '9') {
            // Ten digits at most are counted, which cannot overflow param; further digits are
            // still consumed so that they do not turn up as text.
            if (digits++ < 10) param = param * 10 + (bytes_[pos_] - '0');
            hasParam = true;
            ++pos_;
        }
        if (negative) param = -param;
        // One space belongs to the control word as its end; a second one is text.
        if (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
        apply(word, hasParam, param);
    }

    void apply(const std::string& word, bool hasParam, long long param) {
        RichRun& look = state_.look;
        if (word == "fonttbl") state_.destination = Destination::FontTable;
        else if (word == "colortbl") state_.destination = Destination::ColorTable;
        else if (word == "info" || word == "stylesheet" || word == "pict" || word == "header" || word == "footer")
            state_.destination = Destination::Skip;
        else if (word == "f") {
            state_.fontIndex = static_cast<int>(param);
            if (state_.destination == Destination::Text) {
                // A number the font table does not hold leaves the font as it was.
                const auto at = fontTable_.find(state_.fontIndex);
                if (at != fontTable_.end()) look.font = at->second;
            } else if (state_.destination == Destination::FontTable) {
                // In the font table \f opens an entry; the characters up to the semicolon or
                // closing brace are its name.
                fontName_.clear();
                inFontEntry_ = true;
            }
        } else if (word == "fs") look.size = hasParam && param > 0 && param < 10000 ? static_cast<double>(param) / 2.0 : 12.0;
        else if (word == "b") look.bold = !hasParam || param != 0;
        else if (word == "i") look.italic = !hasParam || param != 0;
        else if (word == "cf") look.color = param >= 1 && param <= static_cast<long long>(palette_.size()) ? palette_[static_cast<std::size_t>(param - 1)] : 0;
        else if (word == "plain") look = RichRun{};
        else if (word == "red") red_ = static_cast<unsigned>(std::clamp<long long>(param, 0, 255));
        else if (word == "green") green_ = static_cast<unsigned>(std::clamp<long long>(param, 0, 255));
        else if (word == "blue") blue_ = static_cast<unsigned>(std::clamp<long long>(param, 0, 255));
        else if (word == "par") {
            // The new paragraph is added at once, so a \par at the very end leaves an empty last
            // paragraph.
            if (state_.destination == Destination::Text) text_.paragraphs.emplace_back();
        } else if (word == "line") codePoint('\n');
        else if (word == "tab") codePoint('\t');
        else if (word == "uc") state_.ucSkip = static_cast<int>(std::clamp<long long>(param, 0, 10));
        else if (word == "u") {
            // Undoes the signed form: -3 becomes 65533, U+FFFD.
            long long v = param < 0 ? param + 0x10000 : param;
            if (v >= 0xd800 && v < 0xdc00) {
                // Half a character: it is held, and nothing is added until the low half arrives.
                highSurrogate_ = static_cast<char32_t>(v);
            } else if (v >= 0xdc00 && v < 0xe000 && highSurrogate_) {
                // For 0xd83d and 0xde00 this is 0x10000 + 0xf400 + 0x200, U+1F600.
                codePoint(0x10000 + ((highSurrogate_ - 0xd800) << 10) + static_cast<char32_t>(v - 0xdc00));
                highSurrogate_ = 0;
            } else if (v >= 0 && v < 0xd800) {
                codePoint(static_cast<char32_t>(v));
            } else if (v >= 0xe000 && v < 0x10000) {
                codePoint(static_cast<char32_t>(v));
            }
            skipFallback(state_.ucSkip);
        }
        // Every other control word is skipped.
    }

    void skipFallback(int count) {
        for (int i = 0; i < count && pos_ < bytes_.size(); ++i) {
            if (bytes_[pos_] == '\\' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\'') {
                pos_ = std::min(pos_ + 4, bytes_.size());
            } else if (bytes_[pos_] == '{' || bytes_[pos_] == '}' || bytes_[pos_] == '\\') {
                return;
            } else {
                ++pos_;
            }
        }
    }

    // Reads the two digits after \' so that e9 gives 14 * 16 + 9 = 233, U+00E9. A character that
    // is not a hex digit ends the escape without adding anything.
    void hexCharacter() {
        int value = 0;
        for (int i = 0; i < 2; ++i) {
            if (pos_ >= bytes_.size()) return;
            const char h = static_cast<char>(bytes_[pos_++]);
            const int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
            if (d < 0) return;
            value = value * 16 + d;
        }
        codePoint(static_cast<char32_t>(value));  // Latin-1
    }

    void character(unsigned char c) {
        if (state_.destination == Destination::ColorTable) {
            // Each semicolon closes an entry made of the \red, \green and \blue seen since the
            // last one. The first entry is not stored, so \cf1 finds palette_[0].
            if (c == ';') {
                if (!firstColorSeen_) {
                    firstColorSeen_ = true;  // the automatic colour
                } else {
                    palette_.push_back(TbColorFromRGB(static_cast<int>(red_), static_cast<int>(green_), static_cast<int>(blue_), 0));
                }
                // A component the next entry does not name then counts as 0.
                red_ = green_ = blue_ = 0;
            }
            return;
        }
        if (state_.destination == Destination::FontTable) {
            if (c == ';') endFontEntry();
            else if (inFontEntry_) fontName_ += static_cast<char>(c);
            return;
        }
        if (c >= 0x80) {
            // Bytes of an 8-bit code page written raw: taken as Latin-1.
            codePoint(c);
            return;
        }
        codePoint(c);
    }

    // Reached from both the semicolon and the closing brace; inFontEntry_ makes the second call do
    // nothing.
    void endFontEntry() {
        if (state_.destination != Destination::FontTable || !inFontEntry_) return;
        std::string name = fontName_;
        while (!name.empty() && name.front() == ' ') name.erase(name.begin());
        fontTable_[state_.fontIndex] = utf8Repaired(name);
        inFontEntry_ = false;
    }

    void codePoint(char32_t cp) {
        if (state_.destination != Destination::Text) return;
        auto& paragraph = text_.paragraphs.back();
        if (paragraph.empty() || !paragraph.back().sameLook(state_.look)) {
            RichRun run = state_.look;
            run.text.clear();
            paragraph.push_back(std::move(run));
        }
        utf8Append(paragraph.back().text, cp);
    }

    ByteView bytes_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    GroupState state_;
    RichText text_;
    std::map<int, std::string> fontTable_;
    std::string fontName_;
    bool inFontEntry_ = false;
    std::vector<ColorWord> palette_;
    bool firstColorSeen_ = false;
    unsigned red_ = 0, green_ = 0, blue_ = 0;
    char32_t highSurrogate_ = 0;
};

}  // namespace

std::optional<RichText> readRtf(ByteView bytes, std::string* error) { return RtfReader(bytes).read(error); }

}  // namespace vorn
