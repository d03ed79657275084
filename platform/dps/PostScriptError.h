#pragma once
// An error of the operator stream, named as PostScript names its errors
// ("stackunderflow", "typecheck", "nocurrentpoint", ...). Executing a
// sequence stops at the first one.

#include <stdexcept>
#include <string>

namespace vorn {

class PostScriptError : public std::runtime_error {
public:
    explicit PostScriptError(const std::string& name) : std::runtime_error(name) {}
};

}  // namespace vorn
