/*
 * Turns the text of a formula or macro line into a parse tree and has treeToRPN turn that tree
 * into the program the interpreter runs. One parser object makes a single pass over the text,
 * expecting an operand and an operator by turns, and adds each node to an array whose links are
 * indices. The tree grows along its right edge: an operand goes under the current node, while an
 * operator or comma climbs from it and takes over part of what is already there. Every reading
 * step returns false on failure and leaves the kind and place of the error in error_, which ends
 * the pass. compileFormula returns program, length and error together; fillTree hands out the same
 * result through separate parameters.
 */
#include "formula/FormulaCompiler.h"

#include "engine/AddressMoves.h"
#include "engine/FormulaTextScan.h"
#include "engine/NumberEntry.h"
#include "engine/ReferenceText.h"
#include "engine/StringCompare.h"
#include "formula/CellAccess.h"
#include "formula/MacroVariableNames.h"
#include "formula/NamePrefilter.h"
#include "formula/NameTables.h"
#include "formula/RebuiltText.h"
#include "formula/RpnInstruction.h"
#include "formula/ScriptNameTables.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace vorn {

namespace {

// A number token longer than this is not read as a number.
constexpr int kMaxNumberLength = 74;
// Instructions record token offsets in 16 bits.
constexpr int kMaxTokenOffset = 0xFFFF;
// A sign that follows an operator binds to the operand after it: tighter than
// "*" and "/" (20), so 2*-3 is 2*(0-3) and 8/-2/2 is (8/(0-2))/2, but looser
// than "^" (30), so 2*-3^2 is 2*(0-(3^2)), as the sign at the start of a
// formula reads -3^2.
constexpr int kSignPrecedence = 25;

// Line breaks do not count as blanks, so one between tokens is left for the token readers to
// accept or refuse.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Values of the words of a label constraint.
constexpr int kConstraintThis = -2;
constexpr int kConstraintPrev = -3;
constexpr int kConstraintNext = -4;

// Holds the state of one parse. Nothing resets it, so an object serves for a single run(). The
// text is borrowed, not copied, and has to stay valid until run() returns.
class FormulaParser {
public:
    // Null text is read as empty, which parse() ends with NoFormula. The sheet key taken from
    // cells is stamped on each address and range read from the text.
    FormulaParser(const char* text, int macroMode, int zeroBasedRows, Cells* cells)
        : text_(text ? text : ""),
          length_(std::strlen(text_)),
          macro_(macroMode != 0),
          zeroRows_(zeroBasedRows),
          key_(sheetKeyOfCells(cells)) {}

    CompileResult run() {
        CompileResult result;
        if (parse()) {
            result.program = treeToRPN(nodes_, root_, macro_ ? 1 : 0, result.length, error_);
        }
        result.error = error_;
        // Callers can rely on a length of 0 whenever there is no program.
        if (!result.program) result.length = 0;
        return result;
    }

private:
    // Answers a zero character past the end, so lookahead such as at(p + 1) needs no bounds check
    // and loops that skip characters stop by themselves.
    char at(std::size_t p) const { return p < length_ ? text_[p] : '\0'; }
    const char* from(std::size_t p) const { return text_ + p; }
    // The narrowing loses nothing, because parse() refuses text longer than an int can count
    // before it reads the first token.
    int offset(std::size_t p) const { return static_cast<int>(p); }

    // Returns false in every case, so a reader can record the error and leave in one statement.
    bool fail(CompileErrorKind kind, std::size_t start, std::size_t end) {
        error_ = {kind, offset(start), offset(end)};
        return false;
    }

    std::size_t skipBlanks(std::size_t p) const {
        while (isBlank(at(p))) ++p;
        return p;
    }

    bool parse() {
        // Offsets are those of the text as given, so a long run of blanks
        // before a token is still counted.
        if (length_ > static_cast<std::size_t>(0x7FFFFFFF)) return fail(CompileErrorKind::TextTooLong, 0, 0);
        pos_ = skipBlanks(0);
        // A formula must announce itself. A first "=" or "+" is only a marker and is consumed, so
        // +5 is read as 5. The characters "@", "-", "(" and "#" may also start a formula but
        // belong to its first operand and stay unread. Empty text passes here and is reported as
        // NoFormula at the end. Macro text needs no marker.
        if (!macro_) {
            const char c = at(pos_);
            if (c == '=' || c == '+')
                ++pos_;
            else if (c != '\0' && c != '@' && c != '-' && c != '(' && c != '#')
                return fail(CompileErrorKind::NoEquals, pos_, pos_);
        }
        nodes_.reserve(16);
        while (true) {
            pos_ = skipBlanks(pos_);
            if (pos_ >= length_) break;
            // expectOperand_ alone decides who reads the next token, which is how the same "-" can
            // be a sign in one place and a subtraction in another. The readers must leave the flag
            // right for the token that follows.
            if (!(expectOperand_ ? readOperand() : readOperator())) return false;
        }
        if (root_ == kNoNode) return fail(CompileErrorKind::NoFormula, 0, length_);
        return true;
    }

    // Counts the node's instruction against the 16-bit program length and
    // checks that its token can be recorded.
    bool account(const Tree& node) {
        const std::size_t size = instructionSizeOf(node);
        // A node that produces no instruction takes no room and records no offset, so neither
        // limit applies to it.
        if (size == 0) return true;
        programBytes_ += size;
        if (programBytes_ > kMaxProgramLength)
            return fail(CompileErrorKind::ProgramTooLong, static_cast<std::size_t>(node.tokenStart), length_);
        if (node.tokenEnd > kMaxTokenOffset)
            return fail(CompileErrorKind::TextTooLong, static_cast<std::size_t>(node.tokenStart), length_);
        return true;
    }

    // Makes the current node the parent, which is right for an operand. addOperator and addComma
    // replace that parent once they have found their place in the tree.
    Tree freshNode() const {
        Tree node;
        node.tokenStart = node.tokenEnd = offset(pos_);
        node.parent = current_;
        return node;
    }

    // Links an operand as the right child of the current node (or as the
    // root) and makes it current; reading goes on at `next`.
    bool addOperand(Tree node, std::size_t tokenEnd, std::size_t next, bool operandNext) {
        // tokenEnd and next differ for a label with constraints: the token covers the name only,
        // while reading goes on after the brackets. operandNext is true for calls, whose first
        // argument then becomes their right child.
        node.tokenEnd = offset(tokenEnd);
        // Checked before the node is stored, so a refused node leaves the tree as it was.
        if (!account(node)) return false;
        const int index = static_cast<int>(nodes_.size());
        nodes_.push_back(std::move(node));
        if (current_ == kNoNode)
            root_ = index;
        else
            nodes_[static_cast<std::size_t>(current_)].right = index;
        current_ = index;
        pos_ = next;
        expectOperand_ = operandNext;
        return true;
    }

    // A name in front of ":=" is the target of an assignment, so readOperand stores it as a string
    // instead of reading its value. Blanks may stand before the colon but not between the colon
    // and the equals sign.
    bool assignmentFollows(std::size_t p) const {
        p = skipBlanks(p);
        return at(p) == ':' && at(p + 1) == '=';
    }

    bool startsNot(std::size_t p) const { return Tbstrcmp(from(p), "#NOT#", 5) == 0; }

    // The first test that matches wins, so the order settles text that could be read in more than
    // one way: numbers, functions and constants come before references, a range before a single
    // cell, and cells, label calls and macro variables before plain labels. Moving a test changes
    // what existing formulas mean.
    bool readOperand() {
        const char c = at(pos_);
        Tree node = freshNode();

        if (c == '"') return readString(std::move(node));
        if (c == '[') return readWorkbookSheet(std::move(node));

        // A sign is never part of the number here: it is read as an operator
        // with a 0 operand (below), which keeps =-2^2 as 0-(2^2).
        if (c != '-' && c != '+') {
            int kind = 0;
            const std::string_view rest(from(pos_), length_ - pos_);
            const int n = lenOfNumber(rest, kind);
            if (n >= 1 && n <= kMaxNumberLength) {
                node.kind = kTreeNumber;
                node.value.number = Tbatof(rest, n);
                return addOperand(std::move(node), pos_ + n, pos_ + n, false);
            }
        }

        const NameEntry* func = nullptr;
        // The prefilter spares the table search when no name can match here. In macro mode the
        // script table is asked first, so a script function hides a formula function of the same
        // name.
        if (functionNamePrefilter().mayMatch(from(pos_))) {
            if (macro_) func = findScriptFunc(from(pos_));
            if (!func) func = findFunc(from(pos_));
        }
        if (func) {
            node.kind = kTreeCall;
            node.opcode = func->opcode;
            // Reading goes on for an argument right after the table's name, so that name has to
            // include its opening parenthesis.
            const std::size_t end = pos_ + std::strlen(func->name);
            return addOperand(std::move(node), end, end, true);
        }

        const NameEntry* constant = nullptr;
        if (constantNamePrefilter().mayMatch(from(pos_))) {
            if (macro_) constant = findScriptConst(from(pos_));
            if (!constant) constant = findConst(from(pos_));
        }
        // A constant is a complete operand, unlike a function, so an operator is expected after
        // it.
        if (constant) {
            node.kind = kTreeConstant;
            node.opcode = constant->opcode;
            const std::size_t end = pos_ + std::strlen(constant->name);
            return addOperand(std::move(node), end, end, false);
        }

        // A reference lost when a move destroyed its cells, as the rebuilt
        // text writes it.
        if (!macro_ && std::strncmp(from(pos_), kLostReferenceText.data(), kLostReferenceText.size()) == 0) {
            node.kind = kTreeAddress;
            node.value.first = CellAddress::none();
            node.value.key = key_;
            const std::size_t end = pos_ + kLostReferenceText.size();
            return addOperand(std::move(node), end, end, false);
        }

        CellAddress first;
        CellAddress second;
        if (const int n = isRange(from(pos_), first, second, zeroRows_); n > 0) {
            // Done before storing, so the program gets its corners in sorted order whichever way
            // round they were typed.
            sortRange(first, second);
            node.kind = kTreeRange;
            node.value.first = first;
            node.value.second = second;
            node.value.key = key_;
            return addOperand(std::move(node), pos_ + n, pos_ + n, false);
        }

        if (const int n = isCellNum(from(pos_), first, zeroRows_); n > 0) {
            if (assignmentFollows(pos_ + n)) {
                node.kind = kTreeString;
                node.value.text.assign(from(pos_), static_cast<std::size_t>(n));
            } else {
                node.kind = kTreeAddress;
                node.value.first = first;
                node.value.key = key_;
            }
            return addOperand(std::move(node), pos_ + n, pos_ + n, false);
        }

        if (c == '-' || c == '+' || c == ',' || startsNot(pos_)) {
            // The 0 takes the place of a missing left operand; the sign or
            // #NOT# is then read as a binary operator, and a "," ends an
            // empty argument that counts as 0. After another operator the
            // sign must bind to its own operand, not to what came before.
            signBindsOperand_ = c != ',' && current_ != kNoNode &&
                                nodes_[static_cast<std::size_t>(current_)].kind == kTreeOperator;
            node.kind = kTreeNumber;
            node.value.number = 0.0;
            // The 0 has an empty token and pos_ does not move, so the same character is read
            // again, this time as an operator or comma. In =-2^2 the 0 is stored first, then "-"
            // takes it as its left operand.
            return addOperand(std::move(node), pos_, pos_, false);
        }

        // An "@" before a label call is accepted and left out of the stored name, though the token
        // still starts at it.
        const std::size_t skip = c == '@' ? 1 : 0;
        if (const int n = isLabel(from(pos_ + skip)); n > 0 && at(pos_ + skip + n) == '(') {
            node.kind = kTreeLabelCall;
            node.value.text.assign(from(pos_ + skip), static_cast<std::size_t>(n));
            const std::size_t end = pos_ + skip + n + 1;
            return addOperand(std::move(node), end, end, true);
        }

        if (macro_) {
            // Global names are tried before local ones, and both before labels, so a macro
            // variable hides a label of the same name.
            int n = isGlobalVar(from(pos_));
            if (n == 0) n = isLocalVar(from(pos_));
            if (n > 0) {
                node.kind = assignmentFollows(pos_ + n) ? kTreeString : kTreeVariable;
                node.value.text.assign(from(pos_), static_cast<std::size_t>(n));
                return addOperand(std::move(node), pos_ + n, pos_ + n, false);
            }
        }

        if (const int n = isLabel(from(pos_)); n > 0) {
            node.value.text.assign(from(pos_), static_cast<std::size_t>(n));
            const std::size_t nameEnd = pos_ + n;
            if (assignmentFollows(nameEnd)) {
                node.kind = kTreeString;
                return addOperand(std::move(node), nameEnd, nameEnd, false);
            }
            node.kind = kTreeLabel;
            std::size_t next = nameEnd;
            // The constraints are read into the node before it is stored, and next is moved past
            // the brackets.
            if (!readConstraints(next, node.constraints)) return false;
            return addOperand(std::move(node), nameEnd, next, false);
        }

        // Closes a call that has no arguments. The call stays current, so a following operator
        // takes it as its left operand. After an operator or a comma the current node is not a
        // call, and ")" is reported as NoValue.
        if (c == ')' && current_ != kNoNode) {
            const Tree& call = nodes_[static_cast<std::size_t>(current_)];
            if (call.isCall() && call.right == kNoNode) {
                ++pos_;
                expectOperand_ = false;
                return true;
            }
        }

        return fail(CompileErrorKind::NoValue, pos_, pos_);
    }

    bool readString(Tree node) {
        const char* source = from(pos_ + 1);
        // source is moved along to where the string stopped. If no quote stands there, the text
        // ran out before the string was closed, and the error covers everything from the opening
        // quote.
        moveStringToBuffer(source, node.value.text);
        if (*source != '"') return fail(CompileErrorKind::NoEndQuote, pos_, length_);
        node.kind = kTreeString;
        const std::size_t end = static_cast<std::size_t>(source - text_) + 1;
        return addOperand(std::move(node), end, end, false);
    }

    // [workbook]"sheet" becomes the string workbook//sheet, which the
    // sheet-link operator after it resolves.
    bool readWorkbookSheet(Tree node) {
        const char* close = std::strchr(from(pos_ + 1), ']');
        if (!close) return fail(CompileErrorKind::NoEndBracket, pos_, length_);
        // The quote must follow the bracket directly, with no blank between. For example,
        // [Book]"Q1" is stored as Book//Q1.
        if (close[1] != '"') return fail(CompileErrorKind::NoEndQuote, pos_, length_);
        const char* source = close + 2;
        std::string sheet;
        moveStringToBuffer(source, sheet);
        if (*source != '"') return fail(CompileErrorKind::NoEndQuote, pos_, length_);
        node.kind = kTreeString;
        node.value.text.assign(from(pos_ + 1), static_cast<std::size_t>(close - from(pos_ + 1)));
        node.value.text += "//";
        node.value.text += sheet;
        const std::size_t end = static_cast<std::size_t>(source - text_) + 1;
        return addOperand(std::move(node), end, end, false);
    }

    // Up to two bracket groups right after a label name: [a,b][c,d], each
    // group holding one or two values or nothing.
    bool readConstraints(std::size_t& p, int (&values)[4]) {
        // The first group fills values 0 and 1, the second 2 and 3. An empty group, or a missing
        // second value, leaves the node's preset values alone. So [this,next][0,end] gives -2, -4,
        // 0 and maxCoord. Blanks are allowed inside the brackets but not before either group.
        for (int group = 0; group < 2 && at(p) == '['; ++group) {
            p = skipBlanks(p + 1);
            if (at(p) == ']') {
                ++p;
                continue;
            }
            if (!readConstraintValue(p, values[2 * group], true))
                return fail(CompileErrorKind::InvalidConstraint, p, p);
            p = skipBlanks(p);
            if (at(p) == ',') {
                p = skipBlanks(p + 1);
                if (!readConstraintValue(p, values[2 * group + 1], false))
                    return fail(CompileErrorKind::InvalidConstraint, p, p);
                p = skipBlanks(p);
            }
            if (at(p) != ']') return fail(CompileErrorKind::InvalidConstraint, p, p);
            ++p;
        }
        return true;
    }

    // The words this, prev and next yield negative numbers, which typed coordinates can never
    // equal because digits are read without a sign and held to maxCoord. "begin" is accepted only
    // as the first value of a group.
    bool readConstraintValue(std::size_t& p, int& value, bool firstOfGroup) {
        static constexpr struct {
            const char* word;
            int value;
            bool firstOnly;
        } words[] = {
            {"this", kConstraintThis, false}, {"next", kConstraintNext, false}, {"prev", kConstraintPrev, false},
            {"end", maxCoord, false},         {"begin", 0, true},
        };
        for (const auto& w : words) {
            const int n = static_cast<int>(std::strlen(w.word));
            if ((firstOfGroup || !w.firstOnly) && Tbstrcmp(from(p), w.word, n) == 0) {
                value = w.value;
                p += static_cast<std::size_t>(n);
                return true;
            }
        }
        if (at(p) < '0' || at(p) > '9') return false;
        long long number = 0;
        while (at(p) >= '0' && at(p) <= '9') {
            // Past the largest coordinate a number stops growing, so that a
            // long run of digits cannot overflow.
            if (number <= maxCoord) number = number * 10 + (at(p) - '0');
            ++p;
        }
        value = number > maxCoord ? maxCoord : static_cast<int>(number);
        return true;
    }

    bool readOperator() {
        const char c = at(pos_);
        const OperatorEntry* row = nullptr;
        // Operators are looked up before ")" and "," are considered, with the script table first
        // in macro mode.
        if (operatorNamePrefilter().mayMatch(from(pos_))) {
            if (macro_) row = findScriptOpr(from(pos_));
            if (!row) row = findOpr(from(pos_));
        }
        if (row) return addOperator(*row);

        if (c == ')') {
            // A call that is current while an operator is expected has already been closed, so the
            // search for the open one starts at its parent. Calls further up are all still open,
            // because a closed call can only be current or lie to the left. In F(1+2) the climb
            // goes from 2 over "+" to F, which becomes current as a finished operand.
            int n = nodes_[static_cast<std::size_t>(current_)].isCall()
                        ? nodes_[static_cast<std::size_t>(current_)].parent
                        : current_;
            while (n != kNoNode && !nodes_[static_cast<std::size_t>(n)].isCall())
                n = nodes_[static_cast<std::size_t>(n)].parent;
            if (n == kNoNode) return fail(CompileErrorKind::NoMatchingParen, pos_, pos_ + 1);
            current_ = n;
            ++pos_;
            return true;
        }

        // A comma needs an argument after it; blanks alone are none.
        if (c == ',' && skipBlanks(pos_ + 1) < length_) return addComma();

        return fail(CompileErrorKind::NoOperator, pos_, pos_);
    }

    // Puts the operator above the part of the tree that forms its left operand. In 2*3^2 the "^"
    // (30) binds tighter than "*" (20), so it takes only the 3; in 2^3*4 the "*" climbs over "^"
    // and takes 2^3 whole.
    bool addOperator(const OperatorEntry& row) {
        Tree node = freshNode();
        node.kind = kTreeOperator;
        node.opcode = row.opcode;
        node.precedence = row.precedence;
        node.tokenEnd = offset(pos_ + std::strlen(row.name));

        const bool bindsOperand = signBindsOperand_;
        // The mark holds for one operator only; left set, it would keep the next one from
        // climbing.
        signBindsOperand_ = false;
        int n = current_;
        if (bindsOperand) {
            // The 0 just read is this sign's left operand; the sign stays
            // under the operator before it.
            if (row.opcode == kOpAdd || row.opcode == kOpSubtract) node.precedence = kSignPrecedence;
        } else {
            // Climb while the new operator binds no tighter than the parent:
            // equal precedence groups to the left, and calls (precedence 0)
            // stop the climb.
            while (true) {
                const int parent = nodes_[static_cast<std::size_t>(n)].parent;
                if (parent == kNoNode || node.precedence > nodes_[static_cast<std::size_t>(parent)].precedence) break;
                n = parent;
            }
        }
        if (!account(node)) return false;
        const int parent = nodes_[static_cast<std::size_t>(n)].parent;
        node.parent = parent;
        node.left = n;
        const std::size_t end = static_cast<std::size_t>(node.tokenEnd);
        const int index = static_cast<int>(nodes_.size());
        // Adding a node may move the whole array, so no reference to a node may be held across
        // this line; the links are indices for that reason.
        nodes_.push_back(std::move(node));
        // The new operator takes the place of n. That place is always the parent's right link,
        // because every step from the root down to the current node goes to the right.
        if (parent == kNoNode)
            root_ = index;
        else
            nodes_[static_cast<std::size_t>(parent)].right = index;
        nodes_[static_cast<std::size_t>(n)].parent = index;
        current_ = index;
        pos_ = end;
        expectOperand_ = true;
        return true;
    }

    // Climbs to the top of the argument just finished, the node directly under the nearest call or
    // comma, and puts the comma in its place. Later commas hang to the right of earlier ones:
    // F(1,2,3) becomes F with a first comma holding 1 and a second comma, which holds 2 and 3.
    bool addComma() {
        int n = current_;
        while (true) {
            const int parent = nodes_[static_cast<std::size_t>(n)].parent;
            if (parent == kNoNode) return fail(CompileErrorKind::NoFuncForComma, pos_, pos_ + 1);
            const Tree& p = nodes_[static_cast<std::size_t>(parent)];
            if (p.isCall() || p.kind == kTreeComma) break;
            n = parent;
        }
        const int parent = nodes_[static_cast<std::size_t>(n)].parent;
        Tree comma = freshNode();
        comma.kind = kTreeComma;
        comma.tokenEnd = offset(pos_ + 1);
        comma.parent = parent;
        comma.left = nodes_[static_cast<std::size_t>(parent)].right;
        const int index = static_cast<int>(nodes_.size());
        nodes_.push_back(std::move(comma));
        nodes_[static_cast<std::size_t>(n)].parent = index;
        nodes_[static_cast<std::size_t>(parent)].right = index;
        current_ = index;
        ++pos_;
        expectOperand_ = true;
        return true;
    }

    const char* text_;
    std::size_t length_;
    bool macro_;
    int zeroRows_;
    std::uint16_t key_;

    ParseTree nodes_;
    // The node the next token attaches to or climbs from; kNoNode only until the first operand is
    // stored.
    int current_ = kNoNode;
    int root_ = kNoNode;
    bool expectOperand_ = true;
    // Set when readOperand supplies a 0 after an operator, and used up by the addOperator call
    // that reads the sign or #NOT# itself.
    bool signBindsOperand_ = false;
    std::size_t pos_ = 0;
    // Starts at the size of the end mark and trailer, so account() checks the length of the whole
    // program and not just its instructions.
    std::size_t programBytes_ = kRpnEndSize + kRpnTrailerSize;
    CompileError error_;
};

}  // namespace

CompileResult compileFormula(const char* text, int macroMode, int zeroBasedRows, Cells* cells) {
    return FormulaParser(text, macroMode, zeroBasedRows, cells).run();
}

ProgramBlock fillTree(const char* text, int* errStart, int* errEnd, int& len, int macroMode, int zeroBasedRows,
                      Cells* cells) {
    CompileResult result = compileFormula(text, macroMode, zeroBasedRows, cells);
    len = result.length;
    // The positions are written only on failure and only if both pointers are given; otherwise the
    // caller's values stay as they were. The kind of error is not passed on.
    if (result.error.failed() && errStart && errEnd) {
        *errStart = result.error.start;
        *errEnd = result.error.end;
    }
    // The move is spelled out because program is a member of a local object, which a return
    // statement would not move by itself.
    return std::move(result.program);
}

}  // namespace vorn
