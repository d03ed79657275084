#pragma once
// What the database layer raises: a name saying which kind of failure it is
// and a reason in plain words, the two texts the query alerts show. Neither
// ever holds a password.

#include <stdexcept>
#include <string>

namespace vorn {

class DbError : public std::runtime_error {
public:
    DbError(std::string name, std::string reason);
    ~DbError() override;

    const std::string& name() const { return name_; }
    const std::string& reason() const { return reason_; }

private:
    std::string name_;
    std::string reason_;
};

// The names used.
inline constexpr const char* kModelError = "ModelError";
inline constexpr const char* kQualifierError = "QualifierError";
inline constexpr const char* kConnectionError = "ConnectionError";
inline constexpr const char* kSqlError = "SQLError";

}  // namespace vorn
