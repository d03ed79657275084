#include "platform/foundation/ArchiveError.h"

ArchiveError::ArchiveError(const std::string& message) : std::runtime_error(message) {}

ArchiveError::~ArchiveError() = default;
