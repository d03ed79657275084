#include "formula/FormulaCompiler.h"
#include "formula/RpnInstruction.h"

namespace vorn {

namespace {

// Post-order by the parent links, without recursion or a stack: a long
// formula makes a deep tree (a chain of nested calls or signs), and recursion
// that deep would overflow the thread's stack. Each node is entered at most
// three times (from above, from its left child, from its right child), which
// bounds the walk even for a tree whose links disagree. Both passes over a
// tree take the same steps, so what is measured is what is written.
template <typename Visit>
bool walkPostOrder(const ParseTree& nodes, int root, Visit&& visit) {
    if (root == kNoNode) return true;
    const auto at = [&](int n) -> const Tree& { return nodes[static_cast<std::size_t>(n)]; };
    const int stop = at(root).parent;
    std::size_t steps = 3 * nodes.size() + 3;
    int n = root;
    int from = stop;
    while (n != kNoNode && n != stop && steps-- > 0) {
        const Tree& node = at(n);
        int next = node.parent;
        if (from == node.parent && node.left != kNoNode) {
            next = node.left;
        } else if ((from == node.parent || from == node.left) && node.right != kNoNode) {
            next = node.right;
        } else if (!visit(n)) {
            return false;
        }
        from = n;
        n = next;
    }
    return true;
}

// Arguments of a call: the commas of the chain from its right child, plus
// one when it has any argument.
int argumentCount(const ParseTree& nodes, const Tree& call) {
    int r = call.right;
    if (r == kNoNode) return 0;
    int count = 1;
    while (r != kNoNode && nodes[static_cast<std::size_t>(r)].kind == kTreeComma) {
        ++count;
        r = nodes[static_cast<std::size_t>(r)].right;
    }
    return count;
}

class ProgramWriter {
public:
    ProgramWriter(const ParseTree& nodes, int root, int macroMode) : nodes_(nodes), root_(root) {
        // A macro statement "x = value" assigns; a variable target is written
        // as its name so that the assignment knows where to store.
        if (macroMode && root != kNoNode) {
            const Tree& top = at(root);
            if (top.kind == kTreeOperator && top.opcode == kOpEqual) {
                assignment_ = true;
                if (top.left != kNoNode && at(top.left).kind == kTreeVariable) variableTarget_ = top.left;
            }
        }
    }

    // Checks the tree and measures the program; false with error set.
    bool measure(std::size_t& length, CompileError& error) {
        std::size_t bytes = 0;
        const bool ok = walkPostOrder(nodes_, root_, [&](int n) {
            const Tree& node = at(n);
            if (node.kind == kTreeOperator && (node.left == kNoNode || node.right == kNoNode)) {
                error = {CompileErrorKind::OperatorNeedsTwo, node.tokenStart, node.tokenEnd};
                return false;
            }
            bytes += instructionSizeOf(node);
            return true;
        });
        if (!ok) return false;
        length = bytes + kRpnEndSize + kRpnTrailerSize;
        if (length > kMaxProgramLength) {
            error = {CompileErrorKind::ProgramTooLong, 0, 0};
            return false;
        }
        return true;
    }

    void write(std::uint8_t* block) {
        std::size_t pos = 0;
        walkPostOrder(nodes_, root_, [&](int n) {
            pos += writeNode(block + pos, n);
            return true;
        });
        writeRpnHeader(block + pos, RpnInstruction{kOpEnd, 0, 0, 0});
    }

private:
    const Tree& at(int n) const { return nodes_[static_cast<std::size_t>(n)]; }

    std::size_t writeNode(std::uint8_t* out, int n) {
        const Tree& node = at(n);
        RpnInstruction header;
        header.tokenStart = static_cast<std::uint16_t>(node.tokenStart);
        header.tokenEnd = static_cast<std::uint16_t>(node.tokenEnd);
        switch (node.kind) {
        case kTreeCall:
            header.opcode = static_cast<std::int16_t>(node.opcode);
            header.count = static_cast<std::int16_t>(argumentCount(nodes_, node));
            writeRpnHeader(out, header);
            break;
        case kTreeLabelCall:
            header.opcode = kOpLabelCall;
            header.count = static_cast<std::int16_t>(argumentCount(nodes_, node));
            writeRpnHeader(out, header);
            writeRpnText(out, node.value.text);
            break;
        case kTreeOperator:
            header.opcode = static_cast<std::int16_t>(n == root_ && assignment_ ? kOpAssign : node.opcode);
            writeRpnHeader(out, header);
            break;
        case kTreeConstant:
            header.opcode = static_cast<std::int16_t>(node.opcode);
            writeRpnHeader(out, header);
            break;
        case kTreeString:
            header.opcode = kOpString;
            writeRpnHeader(out, header);
            writeRpnText(out, node.value.text);
            break;
        case kTreeVariable:
            header.opcode = static_cast<std::int16_t>(n == variableTarget_ ? kOpString : kOpVariable);
            writeRpnHeader(out, header);
            writeRpnText(out, node.value.text);
            break;
        case kTreeNumber:
            header.opcode = kOpNumber;
            writeRpnHeader(out, header);
            writeRpnNumber(out, node.value.number);
            break;
        case kTreeRange:
            header.opcode = kOpRange;
            writeRpnHeader(out, header);
            writeRpnRange(out, {node.value.first, node.value.second, node.value.key});
            break;
        case kTreeAddress:
            header.opcode = kOpAddress;
            writeRpnHeader(out, header);
            writeRpnAddress(out, {node.value.first, node.value.key, kCompiledCacheWord});
            break;
        case kTreeLabel: {
            header.opcode = kOpLabel;
            writeRpnHeader(out, header);
            writeRpnText(out, node.value.text);
            // Stored as their low 16 bits: "end" (the largest coordinate) and
            // a value not given both read back as -1.
            std::int16_t values[4];
            for (int i = 0; i < 4; ++i) values[i] = static_cast<std::int16_t>(node.constraints[i] & 0xFFFF);
            writeRpnConstraints(out, node.value.text.size(), values);
            break;
        }
        default:
            break;
        }
        return instructionSizeOf(node);
    }

    const ParseTree& nodes_;
    int root_;
    bool assignment_ = false;
    int variableTarget_ = kNoNode;
};

}  // namespace

ProgramBlock treeToRPN(const ParseTree& nodes, int root, int macroMode, int& len, CompileError& error) {
    len = 0;
    error = {};
    ProgramWriter writer(nodes, root, macroMode);
    std::size_t length = 0;
    if (!writer.measure(length, error)) return nullptr;
    ProgramBlock block = allocateProgramBlock(length);
    writer.write(block.get());
    len = static_cast<int>(length);
    return block;
}

ProgramBlock treeToRPN(const ParseTree& nodes, int root, int* errStart, int* errEnd, int& len, int macroMode) {
    CompileError error;
    ProgramBlock block = treeToRPN(nodes, root, macroMode, len, error);
    if (error.failed() && errStart && errEnd) {
        *errStart = error.start;
        *errEnd = error.end;
    }
    return block;
}

}  // namespace vorn
