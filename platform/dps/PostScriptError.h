#pragma once
// An error of the operator stream, named as PostScript names its errors
// ("stackunderflow", "typecheck", "nocurrentpoint", ...). Executing a
// sequence stops at the first one.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace vorn {

class PostScriptError : public std::runtime_error {
public:
    explicit PostScriptError(const std::string& name) : std::runtime_error(name) {}

    // In one engine call that stands for a run of operators, which of them
    // failed, counted from 0 in the order the call lists them; 0 otherwise.
    std::size_t step() const { return step_; }
    void setStep(std::size_t step) { step_ = step; }

private:
    std::size_t step_ = 0;
};

// Inside a catch block: throws the exception being handled again, a
// PostScriptError with its step set to step.
[[noreturn]] inline void rethrowAtStep(std::size_t step) {
    try {
        throw;
    } catch (PostScriptError& e) {
        e.setStep(step);
        throw;
    }
}

}  // namespace vorn
