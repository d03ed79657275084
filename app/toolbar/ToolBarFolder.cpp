#include "app/toolbar/ToolBarFolder.h"

#include "app/toolbar/ToolSetNames.h"
#include "platform/foundation/ArchiveError.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/TypedArchiver.h"
#include "platform/foundation/TypedUnarchiver.h"
#include "platform/kit/ResourceLocator.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

namespace fs = std::filesystem;

std::function<bool(const std::string&)>& writeFault() {
    static std::function<bool(const std::string&)> fault;
    return fault;
}

// The least bytes one slot's archive takes (an empty slot: "c" 0).
constexpr std::size_t kMinSlotBytes = 2;

bool syncPath(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Writes a new file and leaves it open in pending, for syncAndClose.
bool writeFile(const fs::path& path, const std::uint8_t* bytes, std::size_t size, std::vector<int>& pending) {
    if (const auto& fault = writeFault(); fault && fault(path.filename().string())) return false;
    // Made here for the first time, in a folder made for this save: a name
    // that is already there, or a link, is not written through.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    pending.push_back(fd);
    if (::fchmod(fd, 0600) != 0) return false;
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= std::size_t(written);
    }
    return true;
}

// Syncs every file and closes it. The syncs run side by side, so the file
// system can commit them together instead of once per file.
bool syncAndClose(std::vector<int>& pending) {
    std::atomic<bool> ok = true;
    std::atomic<std::size_t> next = 0;
    auto worker = [&] {
        for (std::size_t i = next++; i < pending.size(); i = next++)
            if (::fsync(pending[i]) != 0) ok = false;
    };
    {
        std::vector<std::jthread> workers;
        const std::size_t count = std::min<std::size_t>(pending.size(), 16);
        for (std::size_t i = 1; i < count; ++i) workers.emplace_back(worker);
        worker();
    }
    for (int fd : pending)
        if (::close(fd) != 0) ok = false;
    pending.clear();
    return ok;
}

bool makeFolder(const fs::path& path) {
    if (::mkdir(path.c_str(), 0700) != 0) return false;
    return ::chmod(path.c_str(), 0700) == 0;
}

// Makes the folder that holds the tool bar folder (0700 where this makes
// it) with any missing folders above it.
bool makeParent(const fs::path& parent) {
    std::error_code error;
    if (fs::is_directory(parent, error)) return true;
    const fs::path above = parent.parent_path();
    if (!above.empty() && above != parent && !fs::is_directory(above, error)) {
        fs::create_directories(above, error);
        if (error) return false;
    }
    return makeFolder(parent);
}

// Puts fresh where folder is; the old folder, if any, goes.
bool swapIn(const fs::path& fresh, const fs::path& folder) {
    std::error_code error;
    if (!fs::exists(folder, error)) return ::rename(fresh.c_str(), folder.c_str()) == 0;
    // One atomic exchange where the file system has it: at no moment is
    // there no folder.
    if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0) {
        fs::remove_all(fresh, error);
        return true;
    }
    const fs::path old = folder.parent_path() / ("." + folder.filename().string() + ".old");
    fs::remove_all(old, error);
    if (::rename(folder.c_str(), old.c_str()) != 0) return false;
    if (::rename(fresh.c_str(), folder.c_str()) != 0) {
        ::rename(old.c_str(), folder.c_str());
        return false;
    }
    fs::remove_all(old, error);
    return true;
}

// Far more than any tool set holds: a shelf of 100 by 100 slots of long
// command names stays well under it.
constexpr std::uint64_t kMaxToolBarFileBytes = 16u << 20;

std::optional<ByteBuffer> readFile(const fs::path& path) { return readRegularFile(path.string(), kMaxToolBarFileBytes); }

// Where the folder is saved: a link is saved through, as a document is, so
// the folder it names is replaced and the link stays. None when what is
// there is no folder: a save never puts a folder in place of a file or a
// device.
std::optional<fs::path> saveTarget(const fs::path& folder) {
    std::error_code error;
    const fs::file_status link = fs::symlink_status(folder, error);
    if (error || link.type() == fs::file_type::not_found) return folder;
    fs::path target = folder;
    if (link.type() == fs::file_type::symlink) {
        target = fs::canonical(folder, error);
        if (error) return std::nullopt;
    }
    if (!fs::is_directory(fs::symlink_status(target, error))) return std::nullopt;
    return target;
}

}  // namespace

ToolShelfGrid ToolShelfGrid::empty(int rows, int columns) {
    ToolShelfGrid grid;
    grid.rows = rows;
    grid.columns = columns;
    grid.cells.resize(std::size_t(rows) * std::size_t(columns));
    return grid;
}

ByteBuffer encodeToolBarIndex(const ToolBarIndex& index) {
    TypedArchiver out;
    out.encodeInt(kToolBarVersion);
    out.encodeInt(static_cast<std::int32_t>(index.names.size()));
    out.encodeInt(index.sheetIndex);
    out.encodeInt(index.lastDefault);
    out.encodeInt(static_cast<std::int32_t>(index.tabWidthBits));
    for (float value : index.frame) out.encodeFloat(value);
    for (const std::string& name : index.names) out.encodeString(name);
    return out.takeData();
}

std::optional<ToolBarIndex> decodeToolBarIndex(const ByteBuffer& bytes) {
    try {
        TypedUnarchiver in(bytes);
        ToolBarIndex index;
        index.version = in.decodeInt();
        const std::int32_t count = in.decodeInt();
        if (count < 1) return std::nullopt;
        index.sheetIndex = in.decodeInt();
        index.lastDefault = in.decodeInt();
        index.tabWidthBits = static_cast<std::uint32_t>(in.decodeInt());
        for (float& value : index.frame) value = in.decodeFloat();
        for (float value : index.frame)
            if (!std::isfinite(value)) index.frame = kNewShelfFrame;
        while (static_cast<std::int32_t>(index.names.size()) < count && !in.atEnd())
            index.names.push_back(in.decodeString());
        if (index.names.empty()) return std::nullopt;
        index.sheetIndex = std::clamp(index.sheetIndex, 0, static_cast<int>(index.names.size()) - 1);
        return index;
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
}

ByteBuffer encodeToolSet(const ToolShelfGrid& grid) {
    TypedArchiver out;
    out.encodeInt(grid.rows);
    out.encodeInt(grid.columns);
    for (const RyShelf2Item& slot : grid.cells) slot.encode(out);
    return out.takeData();
}

std::optional<ToolShelfGrid> decodeToolSet(const ByteBuffer& bytes) {
    try {
        TypedUnarchiver in(bytes);
        const std::int32_t rows = in.decodeInt();
        const std::int32_t columns = in.decodeInt();
        if (rows <= 0 || columns <= 0) return std::nullopt;
        const std::uint64_t count = std::uint64_t(rows) * std::uint64_t(columns);
        if (count > (bytes.size() - in.position()) / kMinSlotBytes) return std::nullopt;
        ToolShelfGrid grid = ToolShelfGrid::empty(rows, columns);
        for (RyShelf2Item& slot : grid.cells) slot.decode(in);
        return grid;
    } catch (const ArchiveError&) {
        return std::nullopt;
    }
}

std::optional<fs::path> personalToolBarFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') return fs::path(data) / "Vorn" / "Toolbar.vorn";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "Vorn" / "Toolbar.vorn";
    return std::nullopt;
}

std::optional<fs::path> defaultToolBarFolder() {
    std::error_code error;
    if (const auto resources = resourceDirectory()) {
        const fs::path folder = *resources / "Toolbar.vorn";
        if (fs::is_directory(folder, error)) return folder;
    }
#ifdef VORN_DEFAULT_TOOLBAR_DIR
    if (fs::is_directory(VORN_DEFAULT_TOOLBAR_DIR, error)) return fs::path(VORN_DEFAULT_TOOLBAR_DIR);
#endif
    return std::nullopt;
}

ToolBarFolderContents readToolBarFolder(const fs::path& folder) {
    ToolBarFolderContents contents;
    const auto indexBytes = readFile(folder / "index");
    if (indexBytes) contents.index = decodeToolBarIndex(*indexBytes);
    if (!contents.index) {
        vornLog("Can't open %s\n", (folder / "index").c_str());
        return contents;
    }
    std::vector<std::string>& names = contents.index->names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::vector<std::string> before(names.begin(), names.begin() + std::ptrdiff_t(i));
        if (toolSetNameRefusal(names[i], before, -1)) {
            // Never a path: the set keeps its tab under a usable name and
            // opens empty.
            std::vector<std::string> taken = names;
            const std::string repaired = repairedToolSetName(taken);
            vornLog("Tool set name \"%s\" in %s cannot be used; it becomes \"%s\"", names[i].c_str(),
                    (folder / "index").c_str(), repaired.c_str());
            names[i] = repaired;
            contents.sets.emplace_back();
            continue;
        }
        const fs::path path = folder / names[i];
        std::optional<ToolShelfGrid> grid;
        if (const auto bytes = readFile(path)) grid = decodeToolSet(*bytes);
        if (!grid) vornLog("Can't open %s\n", path.c_str());
        contents.sets.push_back(std::move(grid));
    }
    return contents;
}

ToolBarSaveResult writeToolBarFolder(const fs::path& named, const ToolBarIndex& index,
                                     const std::vector<const ToolShelfGrid*>& sets, bool withLock) {
    for (std::size_t i = 0; i < index.names.size(); ++i) {
        const std::vector<std::string> before(index.names.begin(), index.names.begin() + std::ptrdiff_t(i));
        if (toolSetNameRefusal(index.names[i], before, -1)) return ToolBarSaveResult::fileError;
    }
    const std::optional<fs::path> target = saveTarget(named);
    if (!target) {
        vornLog("Cannot save the tool bar to %s: it is not a folder", named.c_str());
        return ToolBarSaveResult::folderError;
    }
    const fs::path& folder = *target;
    const fs::path parent = folder.parent_path();
    if (!makeParent(parent)) return ToolBarSaveResult::folderError;
    // A fresh name made exclusively (0700), so that nothing already there
    // is written into or removed.
    std::string pattern = (parent / ("." + folder.filename().string() + ".XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return ToolBarSaveResult::folderError;
    const fs::path fresh = pattern;
    std::error_code error;
    auto abandon = [&](ToolBarSaveResult result) {
        fs::remove_all(fresh, error);
        return result;
    };
    std::vector<int> pending;
    auto failed = [&](ToolBarSaveResult result) {
        for (int fd : pending) ::close(fd);
        return abandon(result);
    };
    if (withLock) {
        // The lock is only a mark: without it the tool bar is still saved.
        const std::string text = (folder / "lock").string();
        if (!writeFile(fresh / "lock", reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), pending)) {
            vornLog("File creation error for toolbar!");
            fs::remove(fresh / "lock", error);
        }
    }
    const ByteBuffer indexBytes = encodeToolBarIndex(index);
    if (!writeFile(fresh / "index", indexBytes.data(), indexBytes.size(), pending))
        return failed(ToolBarSaveResult::fileError);
    for (std::size_t i = 0; i < sets.size() && i < index.names.size(); ++i) {
        const ByteBuffer bytes = encodeToolSet(*sets[i]);
        if (!writeFile(fresh / index.names[i], bytes.data(), bytes.size(), pending))
            return failed(ToolBarSaveResult::fileError);
    }
    // The new folder's own entries are synced in the same batch as its files.
    const int folderFd = ::open(fresh.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return failed(ToolBarSaveResult::folderError);
    pending.push_back(folderFd);
    if (!syncAndClose(pending)) return abandon(ToolBarSaveResult::fileError);
    if (!swapIn(fresh, folder)) return abandon(ToolBarSaveResult::folderError);
    syncPath(parent);
    return ToolBarSaveResult::saved;
}

void setToolBarWriteFault(std::function<bool(const std::string&)> fault) { writeFault() = std::move(fault); }

}  // namespace vorn
