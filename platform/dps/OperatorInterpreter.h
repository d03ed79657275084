#pragma once
// Runs the flat operator stream of binary object sequences on a PaintEngine:
// literal objects go on the operand stack, executable names run their
// operator. Only the operators the program sends are known; there are no
// procedures, dictionaries or text to scan. The array VornPatterns is built
// in: "VornPatterns n get setpattern" selects native tile n + 1.

#include "platform/dps/BinaryObjectSequence.h"
#include "platform/dps/PaintEngine.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

class OperatorInterpreter {
public:
    explicit OperatorInterpreter(PaintEngine& engine) : engine_(engine) {}

    // Runs every top-level object. Returns false, with the error in
    // lastError(), when an operator fails; the rest of the sequence is then
    // skipped and the operand stack cleared. Unless settle is false, what
    // the sequence painted is all on the painter when it returns.
    bool run(const BinaryObjectSequence& sequence, bool settle = true);
    const std::string& lastError() const { return lastError_; }

    // Takes a boolean left on top of the operand stack.
    bool takeBoolean(bool& value);
    std::size_t stackDepth() const { return stack_.size(); }

    static constexpr std::size_t maxStack = 4096;

    // An operand is small and trivially copyable: drawing streams push and
    // pop numbers by the hundred thousand. What does not fit in a number
    // (strings, arrays and names of the sequence; matrices) lives beside the
    // stack and the operand holds its index there.
    struct Operand {
        enum class Kind : std::uint8_t { Integer, Real, Boolean, String, Array, Name, Matrix, PatternArray, Pattern, Mark, Null };
        Kind kind = Kind::Null;
        bool executable = false;
        // Booleans (0 or 1), pattern numbers, and the index of an object or
        // matrix beside the stack.
        std::uint32_t index = 0;
        double number = 0; // integers and reals
    };

private:
    // A chart's point marker at the gsave at i, run in one engine call; i
    // is left on its last object. False, nothing run, for anything else.
    bool markerInSavedStates(const BinaryObjectSequence& sequence, std::size_t& i, int& whereIndex);
    // A run of "x y moveto dx dy rlineto" (an axis's ticks) from the number
    // at i, run in one engine call; i is left on its last object. False,
    // nothing run, for a shorter run or anything else.
    bool movesAndLines(const BinaryObjectSequence& sequence, std::size_t& i, int& whereIndex);
    void execute(const BosValue& name);
    void dispatch(int op);
    void push(Operand operand);
    void pushObject(const BosValue& value);
    void pushMatrix(const std::array<double, 6>& matrix);
    Operand pop();
    const BosValue& objectOf(const Operand& operand) const { return objects_[operand.index]; }
    void keepMatricesInUse();
    double popNumber();
    int popInteger();
    std::array<double, 6> popMatrix();
    std::vector<double> numbersOf(const Operand& array);
    void rectangles(std::vector<double>& out);
    QPainterPath userPath(const Operand& array);
    // At a column's fill in a saved state, its outline straight after, at
    // at, run with it; last then the outline's operator.
    bool filledAndOutlined(std::size_t at, const double* rgb, std::size_t& last);

    PaintEngine& engine_;
    const BinaryObjectSequence* sequence_ = nullptr;
    std::vector<Operand> stack_;
    // Beside the stack: objects of the running sequence, and matrices,
    // which may stay on the stack from one sequence to the next.
    std::vector<BosValue> objects_;
    std::vector<std::array<double, 6>> matrices_;
    std::vector<double> rectangles_;
    std::vector<double> pairs_;
    std::string lastError_;
};

}  // namespace vorn
