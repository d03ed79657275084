#pragma once
// Raised when a text property list or a strings file cannot be read: where
// the text went wrong (line and column, both from 1, the column counted in
// characters) and why. A file that cannot be opened has line and column 0.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace vorn {

class PropertyListError : public std::runtime_error {
public:
    PropertyListError(const std::string& reason, std::size_t line, std::size_t column, const std::string& path = {});
    ~PropertyListError() override;

    const std::string& reason() const { return reason_; }
    std::size_t line() const { return line_; }
    std::size_t column() const { return column_; }
    // The file the text came from; empty for a text parsed in memory.
    const std::string& path() const { return path_; }

    // The same error, said of the file at path.
    PropertyListError inFile(const std::string& path) const;

private:
    std::string reason_;
    std::size_t line_;
    std::size_t column_;
    std::string path_;
};

}  // namespace vorn
