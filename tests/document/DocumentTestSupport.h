#pragma once
// A scratch folder per test and small readers of what the archive wrote.

#include "platform/foundation/ByteBuffer.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // The names in the folder, sorted.
    std::vector<std::string> names() const;

private:
    std::filesystem::path path_;
};

ByteBuffer readWholeFile(const std::string& path);
void writeWholeFile(const std::string& path, const ByteBuffer& bytes);
ByteBuffer bytesOf(const std::string& text);

// A header word as this host stores it.
std::uint32_t hostWord(const ByteBuffer& bytes, std::size_t offset);
