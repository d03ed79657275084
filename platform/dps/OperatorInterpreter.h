#pragma once
// Runs the flat operator stream of binary object sequences on a PaintEngine:
// literal objects go on the operand stack, executable names run their
// operator. Only the operators the program sends are known; there are no
// procedures, dictionaries or text to scan. The array VornPatterns is built
// in: "VornPatterns n get setpattern" selects native tile n + 1.

#include "platform/dps/BinaryObjectSequence.h"
#include "platform/dps/FusedOperators.h"
#include "platform/dps/PaintEngine.h"

#include <array>
#include <cstdint>
#include <span>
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
    // How many runs row of fusedOperators() took since this interpreter was
    // made.
    std::uint64_t fusedRuns(std::size_t row) const { return fusedRuns_[row]; }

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
    // The first row of the short cuts starting with an object of kind
    // start that takes the run at i, run in one engine call; i is left on
    // its last object, and a failure names the operator of the run that
    // failed. False, nothing run, when no row takes it.
    bool runFused(FusedStart start, std::size_t& i, int& whereIndex);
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

    PaintEngine& engine_;
    const BinaryObjectSequence* sequence_ = nullptr;
    std::vector<Operand> stack_;
    // Beside the stack: objects of the running sequence, and matrices,
    // which may stay on the stack from one sequence to the next.
    std::vector<BosValue> objects_;
    std::vector<std::array<double, 6>> matrices_;
    // Rectangles read from the stream, and the numbers of a short cut.
    std::vector<double> rectangles_;
    // The short cuts asked at a gsave and at a number, found once: they are
    // asked at nearly every operator of a drawing stream.
    const std::span<const FusedOperator> gsaveRows_ = fusedOperatorsStartingWith(FusedStart::Gsave);
    const std::span<const FusedOperator> numberRows_ = fusedOperatorsStartingWith(FusedStart::Number);
    FusedRun fusedRun_;
    std::vector<std::uint64_t> fusedRuns_ = std::vector<std::uint64_t>(fusedOperators().size());
    std::string lastError_;
};

}  // namespace vorn
