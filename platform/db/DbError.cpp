/*
 * Joins name and reason for what() before moving each into its member.
 */
#include "platform/db/DbError.h"

namespace vorn {

DbError::DbError(std::string name, std::string reason)
    : std::runtime_error(name + ": " + reason), name_(std::move(name)), reason_(std::move(reason)) {}

DbError::~DbError() = default;

}  // namespace vorn
