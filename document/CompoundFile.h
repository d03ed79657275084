#pragma once
// The compound-document container that Excel workbook files of version 5 and
// later live in: a small file system of named streams inside one file, read
// through its directory and sector chains (small streams sit in the mini
// stream). Only this file's implementation knows the library that reads it.

#include "platform/foundation/ByteBuffer.h"

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace vorn {

class CompoundFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~CompoundFileError() override;
};

// Whether the bytes begin with the container's signature.
bool hasCompoundFileSignature(ByteView file);

// The bytes of the first of the named streams found at the container's top
// (names compared without regard to letter case); found gets the stream's
// name. Raises CompoundFileError when the container is damaged (a sector
// chain that loops or leads out of the file, a stream longer than the file)
// or holds none of the streams.
ByteBuffer readCompoundFileStream(ByteView file, std::initializer_list<const char*> names,
                                  std::string* found = nullptr);

}  // namespace vorn
