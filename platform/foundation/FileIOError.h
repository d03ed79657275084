#pragma once
// Raised when a file cannot be read or written: a failed open, read,
// write, sync or rename, a target that is no regular file, or (for a
// document) a file whose records do not fit inside it. The text says what
// went wrong and where; a document's caller shows it under "File IO Error:"
// and abandons the save or load in progress.

#include <stdexcept>
#include <string>

namespace vorn {

class FileIOError : public std::runtime_error {
public:
    explicit FileIOError(const std::string& message);
    ~FileIOError() override;
};

// The text of errno for messages: "what: reason".
[[noreturn]] void throwFileIOErrorFromErrno(const std::string& what, int error);

}  // namespace vorn
