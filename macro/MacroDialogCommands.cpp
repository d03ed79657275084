/*
 * Runs three macro commands that stop to ask the user something: a handler pops its operands from
 * the evaluation stack, goes through the alert manager and pushes one result. Operands come off
 * last argument first, and an early error exit drops the ones still below, so that the error alone
 * is left. The helpers read text operands, cut an overlong answer and evaluate the cells of a
 * menu. installMacroDialogCommands ties the handlers to their opcodes, with the argument counts
 * they rely on.
 */
#include "macro/MacroDialogCommands.h"

#include "engine/ACell.h"
#include "engine/AddressMoves.h"
#include "engine/Cells.h"
#include "formula/FormulaErrorCode.h"
#include "formula/Stack.h"
#include "macro/AlertManager.h"
#include "macro/MacroOperands.h"

#include <optional>
#include <string>
#include <vector>

namespace vorn {

namespace {

// A text operand's value: its error, 11 for a non-string, else 0.
int fetchText(StackValue& operand, std::string& text) {
    OperandValue value;
    int err = 0;
    operand.getValueInit(value, err);
    if (value.type == kValueError && !value.isEmpty()) return value.error;
    if (value.type != kValueString || !value.string) return kErrGeneral;
    text = value.string;
    return 0;
}

// The answer cut to the limit, never inside a character.
void limitAnswer(std::string& answer) {
    if (answer.size() <= kPromptAnswerLimit) return;
    // With 600 bytes the cut starts at 499. If answer[499] is a UTF-8 continuation byte, end steps
    // back to the lead byte, say 498, and that character goes as a whole. The size test above
    // guarantees that answer[end] exists.
    std::size_t end = kPromptAnswerLimit;
    while (end > 0 && (static_cast<unsigned char>(answer[end]) & 0xc0) == 0x80) --end;
    answer.resize(end);
}

// The string a cell holds after evaluation, if it holds one.
std::optional<std::string> stringAt(Cells* store, CellAddress at) {
    ACell* cell = store->findCell(at);
    if (!cell) return std::nullopt;
    // Calculated before the text is read, so that a formula gives its result. A cell whose result
    // is no string counts the same as no cell.
    cell->forceCalc(store);
    const char* text = cell->getValueString();
    if (!text) return std::nullopt;
    return std::string(text);
}

}  // namespace

void doPromptScript(Stack& stack, EvalCall&) {
    OperandValue operand;
    stack.pop(operand);
    std::string prompt;
    // An operand that is an error value gives kErrGeneral here, not its own code as in
    // doAlertScript.
    if (fetchText(operand, prompt)) return stack.pushError(kErrGeneral);
    std::string answer;
    alertManager().doMacroInput(prompt.c_str(), answer);
    limitAnswer(answer);
    stack.pushStringCopy(answer.c_str());
}

void doMenuScript(Stack& stack, EvalCall& call) {
    int orientation = 0;
    if (call.count == 2) {
        OperandValue operand;
        stack.pop(operand);
        const MacroNumber n = macroNumberOf(operand);
        if (n.error) {
            // The range operand is still below and has to go before the error is pushed.
            stack.dropValues(1);
            return stack.pushError(n.error);
        }
        // Anything but 1 reads across the columns.
        int rounded = 0;
        if (n.isNumber && roundedWithin(n.value, 0, 1, rounded)) orientation = rounded;
    }
    OperandValue rangeOperand;
    stack.pop(rangeOperand);
    if (rangeOperand.type != kValueRange) return stack.pushError(kErrGeneral);
    MacroRange range;
    if (!macroRangeOf(rangeOperand, range)) return stack.pushError(kErrGeneral);
    // Lets a range given backwards work: the extents below are differences from first to last and
    // must not be negative.
    Cells::sortRange(range.first, range.last);
    const CellAddress first = plainAddress(range.first);
    const CellAddress last = plainAddress(range.last);
    const bool byRow = orientation == 1;
    // Item i sits at step i along the range, in line `line` across it.
    const auto at = [&](std::int64_t i, std::uint32_t line) {
        return byRow ? makeAddress(static_cast<std::uint32_t>(rowOfAddress(first) + i), colOfAddress(first) + line)
                     : makeAddress(rowOfAddress(first) + line, static_cast<std::uint32_t>(colOfAddress(first) + i));
    };
    // For A1:C10 read by row, extent is 10 and across is 2: items come from column A, descriptions
    // from B and results from C. across counts the lines beyond the first, so a single column
    // gives 0.
    const std::int64_t extent =
        byRow ? std::int64_t(rowOfAddress(last)) - rowOfAddress(first) + 1
              : std::int64_t(colOfAddress(last)) - colOfAddress(first) + 1;
    const std::uint32_t across = byRow ? colOfAddress(last) - colOfAddress(first)
                                       : rowOfAddress(last) - rowOfAddress(first);
    std::vector<std::string> items;
    std::vector<std::string> descriptions;
    for (std::int64_t i = 0; i < extent && i < kMenuItemLimit; ++i) {
        std::optional<std::string> item = stringAt(range.store, at(i, 0));
        // The first cell without a string ends the list. A missing description just adds an empty
        // string, which keeps both vectors the same length.
        if (!item) break;
        items.push_back(std::move(*item));
        std::optional<std::string> description;
        if (across >= 1) description = stringAt(range.store, at(i, 1));
        descriptions.push_back(description ? std::move(*description) : std::string());
    }
    if (items.empty()) return stack.pushNumber(-1);
    const int chosen = alertManager().runMenuItemWith(items, descriptions, static_cast<int>(items.size()));
    // Without a third line there is no result to give, so even a valid choice ends as -1.
    if (chosen < 0 || chosen >= static_cast<int>(items.size()) || across < 2) return stack.pushNumber(-1);
    const std::optional<std::string> value = stringAt(range.store, at(chosen, 2));
    if (!value) return stack.pushNumber(-1);
    stack.pushStringCopy(value->c_str());
}

void doAlertScript(Stack& stack, EvalCall& call) {
    std::string buttons[3];
    // Title and message take two of the 2 to 5 operands, leaving 0 to 3 buttons, which is what the
    // array holds.
    const int buttonCount = call.count - 2;
    for (int i = buttonCount - 1; i >= 0; --i) {
        OperandValue operand;
        stack.pop(operand);
        if (const int err = fetchText(operand, buttons[i])) {
            // Below button i lie i earlier buttons, the message and the title. With five operands
            // and a bad last button, i is 2 and four values are dropped.
            stack.dropValues(i + 2);
            return stack.pushError(err);
        }
    }
    OperandValue messageOperand;
    OperandValue titleOperand;
    stack.pop(messageOperand);
    stack.pop(titleOperand);
    std::string message;
    std::string title;
    if (const int err = fetchText(messageOperand, message)) return stack.pushError(err);
    if (const int err = fetchText(titleOperand, title)) return stack.pushError(err);
    // A button that was not given goes to runAlert as a null pointer, one given as empty text as
    // an empty string.
    const auto button = [&](int i) { return i < buttonCount ? buttons[i].c_str() : nullptr; };
    const int answer = alertManager().runAlert(title.c_str(), message.c_str(), button(0), button(1), button(2));
    stack.pushNumber(answer >= 0 && answer <= 2 ? answer : -1);
}

void installMacroDialogCommands() {
    overrideOpcode(272, {doPromptScript, exactly(1)});
    overrideOpcode(195, {doMenuScript, eitherOf(1, 2)});
    overrideOpcode(331, {doAlertScript, between(2, 5)});
}

}  // namespace vorn
