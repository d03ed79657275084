#pragma once
// Runs the flat operator stream of binary object sequences on a PaintEngine:
// literal objects go on the operand stack, executable names run their
// operator. Only the operators the program sends are known; there are no
// procedures, dictionaries or text to scan. The array VornPatterns is built
// in: "VornPatterns n get setpattern" selects native tile n + 1.

#include "platform/dps/BinaryObjectSequence.h"
#include "platform/dps/PaintEngine.h"

#include <array>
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

    struct Operand {
        enum class Kind { Integer, Real, Boolean, String, Array, Name, Matrix, PatternArray, Pattern, Mark, Null };
        Kind kind = Kind::Null;
        bool executable = false;
        double number = 0;
        bool boolean = false;
        int pattern = 0;
        BosValue value; // strings, arrays and names: their place in the sequence
        std::array<double, 6> matrix{};
    };

private:
    void execute(const BosValue& name);
    void dispatch(int op);
    void push(Operand operand);
    Operand pop();
    double popNumber();
    int popInteger();
    std::array<double, 6> popMatrix();
    std::vector<double> numbersOf(const Operand& array);
    void rectangles(std::vector<double>& out);
    QPainterPath userPath(const Operand& array);

    PaintEngine& engine_;
    const BinaryObjectSequence* sequence_ = nullptr;
    std::vector<Operand> stack_;
    std::vector<double> rectangles_;
    std::string lastError_;
};

}  // namespace vorn
