/*
 * Resets and empties the slots and holds the pushes and pops that are not inline. Both string
 * pushes allocate from myZone and hand the block to pushStringOwned, which makes the slot its
 * owner.
 */
#include "formula/Stack.h"

#include <cstring>

namespace vorn {

void Stack::init() {
    myCells = nullptr;
    myCell = nullptr;
    top = 0;
    overflowed = false;
    textBuffer.clear();
    myZone = defaultZone();
    keyStore_ = nullptr;
    storeKey_ = 0;
    lastFound = {};
    for (StackValue& slot : slots) slot.init();
}

void Stack::free() {
    for (StackValue& slot : slots) {
        slot.free();
        slot.myCells = nullptr;
    }
    top = 0;
    overflowed = false;
    textBuffer.clear();
    textBuffer.shrink_to_fit();
}

void Stack::push(const Value& v, Cells* cells) { nextSlot().copyValue(&v, cells); }

char* Stack::createAndPushString(int size) {
    auto* block = static_cast<char*>(zoneCalloc(myZone, size > 0 ? static_cast<std::size_t>(size) : 1, 1));
    pushStringOwned(block);
    return block;
}

// A null text is pushed as an empty string, so the slot still holds a terminated block.
void Stack::pushStringCopy(const char* text) {
    const std::size_t length = text ? std::strlen(text) : 0;
    auto* block = static_cast<char*>(zoneMalloc(myZone, length + 1));
    if (length) std::memcpy(block, text, length);
    block[length] = '\0';
    pushStringOwned(block);
}

// With only two values for a count of 3, args[2] and args[1] are filled and args[0] reads the
// error that pop gives.
void Stack::popNumbers(NumberOperand* args, int count) {
    for (int i = count - 1; i >= 0; --i) {
        OperandValue operand;
        pop(operand);
        args[i] = NumberOperand{};
        args[i].fetch(operand);
    }
}

}  // namespace vorn
