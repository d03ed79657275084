// Compiling a macro's text, line by line, into statements and labels.
#include "macro/AScript.h"

#include "engine/StringCompare.h"
#include "formula/FormulaCompiler.h"

#include <cstring>
#include <set>

namespace vorn {

namespace {

constexpr std::size_t kMaxBlockDepth = 100;

bool isWord(const std::string& line, const char* word) { return Tbstrcmp(line.c_str(), word) == 0; }

// The prefix decides whether a space is needed: "while(x)" is taken as a loop, but "if(x)" does
// not match "if " and goes to the formula compiler as an ordinary expression.
bool startsWith(const std::string& line, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return line.size() >= n && Tbstrcmp(line.c_str(), prefix, static_cast<int>(n)) == 0;
}

// The offset of the start of the line that holds the byte at `at`.
int lineStartOf(const std::string& text, std::size_t at) {
    // At offset 0 nothing comes before, and at - 1 would wrap round to the largest size and search
    // the whole text.
    const std::size_t newline = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    return newline == std::string::npos ? 0 : static_cast<int>(newline + 1);
}

// The same order as in sortLabels, so names the set accepts are no duplicates in the sorted table,
// and compile can ignore what sortLabels returns.
struct LabelOrder {
    bool operator()(const std::string& a, const std::string& b) const { return Tbstrcmp(a.c_str(), b.c_str()) < 0; }
};

// What a begin belongs to: index is the statement whose jump the matching end fills in. After an
// else that is the last statement of the if branch, not the if itself.
struct BlockEntry {
    int kind;
    int index;
};

}  // namespace

bool AScript::compile(int& errorOffset, Cells* cells) {
    clearRpn();
    compiled_ = 0;
    fromFile_ = false;
    if (!text_ || text_->empty()) {
        compiled_ = 1;
        return true;
    }
    const std::string& text = *text_;
    // A NUL would end the text early for the formula compiler: what follows
    // it would silently not be compiled.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
        errorOffset = lineStartOf(text, nul);
        return false;
    }

    // The current pair is the latest statement, its kind changed by a begin or else that follows
    // it. The outer pair is what was current before that statement or, after an end, the opener of
    // the block. Together they tell which statement controls the line being compiled.
    int currentKind = 0;
    int currentIndex = -1;
    int outerKind = 0;
    int outerIndex = -1;
    std::vector<BlockEntry> blocks;
    blocks.reserve(kMaxBlockDepth);
    bool failed = false;
    int lineOffset = 0;
    std::set<std::string, LabelOrder> labelNames;

    auto emit = [&](int kind, int offset) -> ScriptRpn& {
        if (statements_.size() == statements_.capacity())
            statements_.reserve(std::max<std::size_t>(64, statements_.capacity() * 2));
        statements_.emplace_back(offset);
        ScriptRpn& s = statements_.back();
        s.kind = kind;
        outerKind = currentKind;
        outerIndex = currentIndex;
        currentKind = kind;
        currentIndex = statementCount() - 1;
        return s;
    };
    // Compiles an expression into a new statement of the kind.
    auto emitExpression = [&](int kind, const char* expression, int offset) -> ScriptRpn* {
        int length = 0;
        ProgramBlock program = fillTree(expression, nullptr, nullptr, length, 1, 0, cells);
        if (!program || length <= 0) return nullptr;
        ScriptRpn& s = emit(kind, offset);
        s.rpn = std::move(program);
        s.rpnLength = length;
        return &s;
    };

    std::string line;
    std::size_t pos = 0;
    while (!failed && pos < text.size()) {
        lineOffset = static_cast<int>(pos);
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        line.assign(text, pos, end - pos);
        pos = end < text.size() ? end + 1 : end;
        // Tabs and the carriage return of a CRLF line end become spaces, so the trimming below
        // removes them at the ends and a tab after "goto" still matches.
        for (char& c : line)
            if (c >= 1 && c <= 31) c = ' ';
        while (!line.empty() && line.back() == ' ') line.pop_back();
        const std::size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        line.erase(0, first);
        if (line[0] == '%') continue;

        if (line[0] == ':') {
            // The label gets the index of the next statement to be added. After the last statement
            // that equals the count, and a goto there ends the run.
            const std::size_t nameStart = line.find_first_not_of(' ', 1);
            // Only the names are kept in order while compiling, so that a
            // second label of a name fails on its own line; the table is
            // sorted once at the end.
            if (nameStart == std::string::npos || !labelNames.insert(line.substr(nameStart)).second)
                failed = true;
            else
                appendLabel(line.substr(nameStart), statementCount());
        } else if (isWord(line, "begin") && (currentKind == 4 || currentKind == 5 || currentKind == 6)) {
            if (blocks.size() >= kMaxBlockDepth) {
                failed = true;
            } else {
                // A begin adds no statement: currentIndex still names the opener, while the
                // changed kind keeps the first line of the block from being taken as the whole
                // body.
                blocks.push_back({currentKind, currentIndex});
                currentKind = kStatementBegin;
            }
        } else if (isWord(line, "end") && !blocks.empty() && currentKind != kStatementBegin) {
            // With a while at 3 and its body at 4 and 5, the end becomes statement 6: the while's
            // jump changes from 5 to 7, and the end gets jump 3 below, since outer is the while
            // again.
            const BlockEntry entry = blocks.back();
            blocks.pop_back();
            if (statements_.size() == statements_.capacity())
                statements_.reserve(std::max<std::size_t>(64, statements_.capacity() * 2));
            statements_.emplace_back(lineOffset);
            statements_.back().kind = kStatementEnd;
            outerKind = entry.kind;
            outerIndex = entry.index;
            currentKind = kStatementEnd;
            currentIndex = statementCount() - 1;
            if (outerIndex >= 0) statements_[static_cast<std::size_t>(outerIndex)].jump = statementCount();
        } else if (isWord(line, "return")) {
            emit(kStatementReturn, lineOffset);
        } else if (startsWith(line, "goto ")) {
            failed = !emitExpression(kStatementGoto, line.c_str() + 5, lineOffset);
        } else if (startsWith(line, "gosub ")) {
            failed = !emitExpression(kStatementGosub, line.c_str() + 6, lineOffset);
        } else if (startsWith(line, "while")) {
            ScriptRpn* s = emitExpression(kStatementWhile, line.c_str() + 5, lineOffset);
            // Assumes a body of one statement: a while at 3 goes to 5 when its condition fails.
            // The end of a block overwrites this.
            if (s) s->jump = currentIndex + 2;
            failed = !s;
        } else if (startsWith(line, "if ")) {
            ScriptRpn* s = emitExpression(kStatementIf, line.c_str() + 3, lineOffset);
            if (s) s->jump = currentIndex + 2;
            failed = !s;
        } else if (isWord(line, "else") && outerKind == kStatementIf && currentKind != kStatementWhile &&
                   currentKind != kStatementIf) {
            currentKind = kStatementElse;
            // The finished if branch must skip the else body: with the if at 0 and its branch at
            // 1, a false condition goes to 2, and statement 1 jumps to 3. If the else opens a
            // block, its end moves that target past the block.
            if (currentIndex >= 0) statements_[static_cast<std::size_t>(currentIndex)].jump = statementCount() + 1;
        } else {
            failed = !emitExpression(kStatementExpression, line.c_str(), lineOffset);
        }
        // The single statement under a while, or the end of its block, goes back to test the
        // condition again.
        if (!failed && outerKind == kStatementWhile && currentIndex >= 0)
            statements_[static_cast<std::size_t>(currentIndex)].jump = outerIndex;
    }
    if (!failed && !blocks.empty()) {
        failed = true;
        lineOffset = static_cast<int>(text.size());
    }
    if (failed) {
        errorOffset = lineOffset;
        clearRpn();
        return false;
    }
    sortLabels();
    compiled_ = 1;
    return true;
}

}  // namespace vorn
