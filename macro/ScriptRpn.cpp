/*
 * Copies and compares statements in depth: ScriptRpn owns its program block and can only be moved,
 * so copyFrom gives the copy a block of its own.
 */
#include "macro/ScriptRpn.h"

#include <cstring>

namespace vorn {

void ScriptRpn::copyFrom(const ScriptRpn& other) {
    rpnLength = other.rpnLength;
    jump = other.jump;
    kind = other.kind;
    textOffset = other.textOffset;
    rpn.reset();
    if (other.hasProgram()) {
        // Room past the end, as every program block has.
        rpn = allocateProgramBlock(static_cast<std::size_t>(rpnLength) + 32);
        std::memcpy(rpn.get(), other.rpn.get(), static_cast<std::size_t>(rpnLength));
    }
}

bool ScriptRpn::sameAs(const ScriptRpn& other) const {
    if (rpnLength != other.rpnLength || jump != other.jump || kind != other.kind || textOffset != other.textOffset ||
        hasProgram() != other.hasProgram())
        return false;
    // Both have a program or neither has, and the lengths are equal by now, so one length serves
    // both blocks.
    return !hasProgram() || std::memcmp(rpn.get(), other.rpn.get(), static_cast<std::size_t>(rpnLength)) == 0;
}

}  // namespace vorn
