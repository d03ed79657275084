#pragma once
// Raised when a typed stream cannot be read as asked: a damaged or foreign
// record, a wrong type code, a length past the end of the bytes.

#include <stdexcept>
#include <string>

namespace vorn {

class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const std::string& message);
    ~ArchiveError() override;
};

}  // namespace vorn
