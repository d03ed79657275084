/*
 * Tells how many bytes each parse-tree node adds to the compiled program, so the room for its
 * instructions can be known before they are written.
 */
#include "formula/ParseTree.h"

#include "formula/RpnInstruction.h"

namespace vorn {

std::size_t instructionSizeOf(const Tree& node) {
    switch (node.kind) {
    case kTreeCall:
    case kTreeOperator:
    case kTreeConstant:
        return kRpnHeaderSize;
    case kTreeString:
    case kTreeLabelCall:
    case kTreeVariable:
        return kRpnHeaderSize + paddedTextSize(node.value.text.size());
    case kTreeNumber:
        return kRpnNumberSize;
    case kTreeRange:
        return kRpnRangeSize;
    case kTreeAddress:
        return kRpnAddressSize;
    // Needs room for the constraints as well as the padded name.
    case kTreeLabel:
        return kRpnHeaderSize + paddedTextSize(node.value.text.size()) + kRpnConstraintsSize;
    default:
        return 0;
    }
}

}  // namespace vorn
