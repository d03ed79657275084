/*
 * Resolves a resource name to an existing file in two steps: resourceDirectory picks the folder,
 * and resourcePathIn checks the name and looks inside it. The folder is searched for anew on each
 * call and not cached, so an override takes effect at the next lookup. The override path is shared
 * between threads and is read and written under overrideMutex.
 */
#include "platform/kit/ResourceLocator.h"

#include <mutex>
#include <system_error>

namespace vorn {

namespace {

std::mutex& overrideMutex() {
    static std::mutex mutex;
    return mutex;
}

std::filesystem::path& overrideDirectory() {
    static std::filesystem::path directory;
    return directory;
}

bool isDirectory(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::optional<std::filesystem::path> executableDirectory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) return std::nullopt;
    return exe.parent_path();
}

}  // namespace

void setResourceDirectoryOverride(const std::filesystem::path& directory) {
    std::lock_guard lock(overrideMutex());
    overrideDirectory() = directory;
}

std::optional<std::filesystem::path> resourceDirectory() {
    {
        std::lock_guard lock(overrideMutex());
        if (!overrideDirectory().empty()) {
            // An override that is no folder ends the search with none instead of falling back. The
            // returned path is a copy made while the lock is held.
            if (isDirectory(overrideDirectory())) return overrideDirectory();
            return std::nullopt;
        }
    }
    if (const auto dir = executableDirectory()) {
        // For /opt/app/bin/prog this tries /opt/app/bin/Resources, then /opt/app/Resources.
        for (const auto& candidate : {*dir / "Resources", dir->parent_path() / "Resources"})
            if (isDirectory(candidate)) return candidate;
    }
#ifdef VORN_RESOURCE_DIR
    if (isDirectory(VORN_RESOURCE_DIR)) return std::filesystem::path(VORN_RESOURCE_DIR);
#endif
    return std::nullopt;
}

std::optional<std::filesystem::path> resourcePathIn(const std::filesystem::path& directory,
                                                    std::string_view name) {
    if (name.empty()) return std::nullopt;
    const std::filesystem::path relative(name);
    // Joining an absolute path with operator/ would drop the directory altogether.
    if (relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    const std::filesystem::path path = directory / relative;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> resourcePath(std::string_view name) {
    const auto directory = resourceDirectory();
    if (!directory) return std::nullopt;
    return resourcePathIn(*directory, name);
}

}  // namespace vorn
