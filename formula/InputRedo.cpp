/*
 * Brings a formula's text back in line with a program whose references were changed in place. The
 * program is walked for address and range operands, and their present values are spliced over the
 * spans they were compiled from, so the rest of the text stays as typed. Compiling the result
 * again gives the program spans that match the new text.
 */
#include "formula/RebuiltText.h"

#include "engine/Cells.h"
#include "engine/ReferenceText.h"
#include "formula/Input.h"
#include "formula/RpnInstruction.h"

#include <algorithm>
#include <vector>

namespace vorn {

namespace {

// Half-open span in the old text; instruction points into the program, which must outlive the
// token.
struct Token {
    std::size_t start;
    std::size_t end;
    const std::uint8_t* instruction;
};

void appendAddress(std::string& out, CellAddress address) {
    char buf[kAddressTextSize];
    const int n = adToStr(address, buf, sizeof buf);
    // The clamp keeps a negative or oversized count from making append read outside buf.
    out.append(buf, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1)));
}

void appendReference(std::string& out, const std::uint8_t* instruction) {
    if (readRpnHeader(instruction).opcode == kOpAddress) {
        const CellAddress a = readRpnAddress(instruction).address;
        if (a.isNone())
            out += kLostReferenceText;
        else
            appendAddress(out, a);
        return;
    }
    const RpnRangeOperand r = readRpnRange(instruction);
    if (r.first.isNone() || r.second.isNone()) {
        out += kLostReferenceText;
        return;
    }
    appendAddress(out, r.first);
    out += kRangeEllipsis;
    appendAddress(out, r.second);
}

}  // namespace

std::string rebuiltFormulaText(const std::uint8_t* program, std::size_t length, std::string_view text) {
    std::vector<Token> tokens;
    std::size_t pos = 0;
    while (program) {
        const std::size_t size = rpnInstructionSize(program, length, pos);
        if (size == 0) break;
        const RpnInstruction h = readRpnHeader(program + pos);
        if (h.opcode == kOpEnd) break;
        if (h.opcode == kOpAddress || h.opcode == kOpRange) tokens.push_back({h.tokenStart, h.tokenEnd, program + pos});
        pos += size;
    }
    // The splice moves forward through the text, so operands must come in order of their start.
    std::stable_sort(tokens.begin(), tokens.end(), [](const Token& a, const Token& b) { return a.start < b.start; });

    std::string out;
    out.reserve(text.size() + tokens.size() * 8);
    std::size_t copied = 0;
    for (const Token& t : tokens) {
        // A span that overlaps the last one, runs backwards or passes the end is skipped and its
        // old text kept; otherwise the unsigned subtraction below could wrap. With spans 0-2 and
        // 3-5 in "A1+B2", the "+" is copied between the two references.
        if (t.start < copied || t.end < t.start || t.end > text.size()) continue;
        out.append(text.substr(copied, t.start - copied));
        appendReference(out, t.instruction);
        copied = t.end;
    }
    out.append(text.substr(copied));
    return out;
}

int Input::redoInput() {
    if (!hasProgram()) {
        setNeedsRedo(false);
        return 0;
    }
    if (!theString) {
        // No text to rebuild (a borrowed program, a record stored without
        // its text): the program goes on as it is.
        setNeedsRedo(false);
        return 1;
    }
    const std::string text =
        rebuiltFormulaText(rpnStack, static_cast<std::size_t>(formulaLen()), theString ? theString : "");
    // This releases the program too, so the new text had to be finished first.
    setString(text.c_str());
    const int compiled = parseRpn(nullptr, nullptr);
    if (!compiled && myCells) myCells->dropBrokenFormula(this);
    return compiled;
}

}  // namespace vorn
