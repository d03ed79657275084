#pragma once
// A tool bar folder on disk, with no window: the personal one under
// $XDG_DATA_HOME/Vorn (else ~/.local/share/Vorn) and the default one
// shipped with the program. The folder holds:
//   "index": version ("i", 3), set count n ("i"), selected set ("i"), the
//     set-name counter ("i"), the 32 bits of the tab width ("i"), the
//     selected shelf's frame (four "f": x, y, width, height), then the n
//     set names (strings) in tab order;
//   one file per set, named by the set: rows ("i"), columns ("i"), then
//     every slot's archive in row-major order (RyShelf2Item.h);
//   "lock" (personal folder only, when the window was open at the save):
//     its own path as text.
// Folders are made 0700 and files 0600. A save writes a new sibling
// folder under a fresh name made exclusively, its files each created anew
// (never through a link), syncs it and swaps it in by rename, so a failure
// or a crash leaves the previous folder whole. A folder name that is a link
// is saved through, as a document is; one that names something other than
// a folder is refused. The files are read only when they are regular files
// of at most 16 MB (platform/foundation/RegularFile), so that a FIFO, a
// device or a folder in their place cannot hang or end the program.

#include "app/toolbar/RyShelf2Item.h"
#include "platform/foundation/ByteBuffer.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

inline constexpr int kToolBarVersion = 3;

struct ToolBarIndex {
    int version = kToolBarVersion;
    int sheetIndex = 0;
    int lastDefault = 1;
    std::uint32_t tabWidthBits = 0;
    std::array<float, 4> frame{4, 4, 438, 315};
    std::vector<std::string> names;
};

// One shelf's grid of cells, row-major.
struct ToolShelfGrid {
    int rows = 0;
    int columns = 0;
    std::vector<RyShelf2Item> cells;

    static ToolShelfGrid empty(int rows, int columns);
};

// The shelf frame of a new tool bar, and the grid it holds.
inline constexpr std::array<float, 4> kNewShelfFrame{4, 4, 438, 315};
inline constexpr int kNewShelfRows = 5;
inline constexpr int kNewShelfColumns = 6;
inline constexpr const char* kFirstToolSetName = "Tool Set1";

ByteBuffer encodeToolBarIndex(const ToolBarIndex& index);
// None for an index that does not read or names no set. A count past the
// names stored keeps those there are; the selected set is clamped into
// the sets and a frame with a value that is not finite becomes the frame
// of a new tool bar. Names are taken as stored: callers check them.
std::optional<ToolBarIndex> decodeToolBarIndex(const ByteBuffer& bytes);

ByteBuffer encodeToolSet(const ToolShelfGrid& grid);
// None for a set file that does not read whole: rows or columns not above
// 0 or more cells than the bytes can hold, or a damaged slot.
std::optional<ToolShelfGrid> decodeToolSet(const ByteBuffer& bytes);

// The personal folder; none without XDG_DATA_HOME and HOME.
std::optional<std::filesystem::path> personalToolBarFolder();
// The default folder: Toolbar.vorn in the resources, else the one made in
// the build tree; none when neither exists.
std::optional<std::filesystem::path> defaultToolBarFolder();

struct ToolBarFolderContents {
    std::optional<ToolBarIndex> index;
    // Beside each name of the index: its set, or none when the file is
    // missing or damaged (logged "Can't open <path>").
    std::vector<std::optional<ToolShelfGrid>> sets;
};
// An unreadable index gives no index and no sets.
ToolBarFolderContents readToolBarFolder(const std::filesystem::path& folder);

enum class ToolBarSaveResult {
    saved,
    folderError,  // a folder could not be made or swapped in
    fileError,    // a file could not be written
};
// Writes the folder whole (the index's names name the sets, in order);
// folderError also for a folder name that is no folder;
// withLock adds a "lock" file holding its own path. A set name that is no
// usable file name fails the save. On any failure the folder is left as
// it was.
ToolBarSaveResult writeToolBarFolder(const std::filesystem::path& folder, const ToolBarIndex& index,
                                     const std::vector<const ToolShelfGrid*>& sets, bool withLock);

// Tests make writes fail: the hook is asked before each file is written
// (by its name) and a true answer fails that write. Null restores writing.
void setToolBarWriteFault(std::function<bool(const std::string& fileName)> fault);

}  // namespace vorn
