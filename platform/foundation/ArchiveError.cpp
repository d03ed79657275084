/*
 * Gives the exception's virtual functions one home, beside its constructor.
 */
#include "platform/foundation/ArchiveError.h"

namespace vorn {

ArchiveError::ArchiveError(const std::string& message) : std::runtime_error(message) {}

ArchiveError::~ArchiveError() = default;

}  // namespace vorn
