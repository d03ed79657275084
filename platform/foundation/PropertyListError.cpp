/*
 * Builds the exception thrown for property-list faults. The message is composed once from parts
 * that are also stored separately, which lets inFile make a second error with the path in front.
 */
#include "platform/foundation/PropertyListError.h"

namespace vorn {

namespace {

std::string messageOf(const std::string& reason, std::size_t line, std::size_t column, const std::string& path) {
    std::string message = path.empty() ? std::string() : path + ": ";
    if (line > 0) message += "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
    return message + reason;
}

}  // namespace

PropertyListError::PropertyListError(const std::string& reason, std::size_t line, std::size_t column,
                                     const std::string& path)
    : std::runtime_error(messageOf(reason, line, column, path)),
      reason_(reason),
      line_(line),
      column_(column),
      path_(path) {}

PropertyListError::~PropertyListError() = default;

PropertyListError PropertyListError::inFile(const std::string& path) const {
    return PropertyListError(reason_, line_, column_, path);
}

}  // namespace vorn
