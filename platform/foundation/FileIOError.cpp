/*
 * Forms the error's text, adding the system's wording for an errno value after a colon.
 */
#include "platform/foundation/FileIOError.h"

#include <cstring>

namespace vorn {

FileIOError::FileIOError(const std::string& message) : std::runtime_error(message) {}

FileIOError::~FileIOError() = default;

void throwFileIOErrorFromErrno(const std::string& what, int error) {
    throw FileIOError(what + ": " + std::strerror(error));
}

}  // namespace vorn
