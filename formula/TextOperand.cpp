/*
 * Puts text results on the stack as zero-terminated zone blocks owned by the stack value, with the
 * constant empty text standing in for an empty result.
 */
#include "formula/TextOperand.h"

#include <cstring>

namespace vorn {

void pushText(Stack& stack, std::string_view text) {
    if (text.empty()) return stack.pushStringBorrowed("");
    if (text.size() > kMaxTextBytes) return stack.pushError(kErrGeneral);
    auto* block = static_cast<char*>(zoneMalloc(stack.myZone, text.size() + 1));
    std::memcpy(block, text.data(), text.size());
    block[text.size()] = '\0';
    stack.pushStringOwned(block);
}

void pushTextOperand(Stack& stack, TextOperand& operand) {
    // Moving needs an owned string; a null one reads as empty text below.
    if (operand.value.malloced && operand.value.string) return stack.pushMoved(operand.value);
    pushText(stack, operand.text());
}

}  // namespace vorn
