// The tool bar folder on disk: its index and set files, damaged input, the
// names of sets as file names, and saves that must never lose the folder.
#include "app/toolbar/ToolBarFolder.h"
#include "app/toolbar/ToolSetNames.h"
#include "platform/foundation/TypedArchiver.h"

#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <sys/stat.h>

namespace vorn {
namespace {

namespace fs = std::filesystem;

// Reads the bytes as they stand. A file that cannot be opened gives an empty string instead of an
// error.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The folder around it must already exist, since opening the
// stream creates the file but no directories.
void writeBytes(const fs::path& path, const ByteBuffer& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

unsigned modeOf(const fs::path& path) {
    // Zeroed so that a failed stat gives mode 0, which matches neither the 0700 nor the 0600 the
    // tests expect.
    struct stat info{};
    ::stat(path.c_str(), &info);
    // The mask drops the file type bits, leaving only the permissions of owner, group and others.
    return info.st_mode & 0777;
}

// An index as a hand-made archive, so damaged ones can be written.
ByteBuffer indexArchive(int count, int selected, std::array<float, 4> frame, std::vector<std::string> names) {
    TypedArchiver out;
    out.encodeInt(3);
    // The count is written apart from the names, so a test can store one that disagrees with the
    // strings that follow.
    out.encodeInt(count);
    out.encodeInt(selected);
    // This value comes back as lastDefault, which the damaged index test checks.
    out.encodeInt(7);
    out.encodeInt(0);
    for (float value : frame) out.encodeFloat(value);
    for (const std::string& name : names) out.encodeString(name);
    return out.takeData();
}

// The filled cell holds two types, text and a private one, so a round trip has to keep more than a
// single representation per slot.
ToolShelfGrid fullGrid() {
    ToolShelfGrid grid = ToolShelfGrid::empty(2, 3);
    QMimeData data;
    data.setText(QStringLiteral("parked"));
    data.setData(QStringLiteral("application/x-vorn-TbCellType"), QByteArray("\x01\x02\x03", 3));
    grid.cells[4].takeDrop(data);
    return grid;
}

// Sorted because directory iteration has no fixed order. Names starting with a dot are listed too,
// so a leftover temporary file beside the folder would show up. A missing folder throws.
std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class ToolBarFolderTest : public ::testing::Test {
protected:
    // Neither of the two levels exists in a fresh temporary directory, so a first save has to
    // create both.
    fs::path folder() const { return fs::path(dir.path().toStdString()) / "Vorn" / "Toolbar.vorn"; }
    ToolBarSaveResult save(const std::vector<std::string>& names, bool lock = false) {
        ToolBarIndex index;
        index.names = names;
        // Filled completely before any address is taken, because growing the vector later would
        // leave the pointers in sets dangling. One full grid goes with each name.
        grids.assign(names.size(), fullGrid());
        std::vector<const ToolShelfGrid*> sets;
        for (const ToolShelfGrid& grid : grids) sets.push_back(&grid);
        return writeToolBarFolder(folder(), index, sets, lock);
    }
    // The write fault is set through a free function and so outlives the fixture. Clearing it here
    // keeps it out of the next test even when an assertion ends this one early.
    ~ToolBarFolderTest() override { setToolBarWriteFault({}); }

    QTemporaryDir dir;
    std::vector<ToolShelfGrid> grids;
};

TEST_F(ToolBarFolderTest, SavedFolderReadsBackWholeWithPrivatePermissions) {
    ASSERT_EQ(save({"Tool Set1", "Toolset2"}), ToolBarSaveResult::saved);
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(folder() / "index"), 0600u);
    EXPECT_EQ(modeOf(folder() / "Toolset2"), 0600u);
    const ToolBarFolderContents contents = readToolBarFolder(folder());
    ASSERT_TRUE(contents.index);
    EXPECT_EQ(contents.index->names, (std::vector<std::string>{"Tool Set1", "Toolset2"}));
    ASSERT_EQ(contents.sets.size(), 2u);
    ASSERT_TRUE(contents.sets[1]);
    // Grids are compared by their archives, which covers every encoded cell at once.
    EXPECT_EQ(encodeToolSet(*contents.sets[1]), encodeToolSet(fullGrid()));
    // Equal archives would not reveal something that encoding leaves out on both sides, so the
    // slot's own bytes are checked as well.
    const RyShelf2Item& slot = contents.sets[1]->cells[4];
    EXPECT_TRUE(slot.hasContents());
    ASSERT_NE(slot.getRepForType(QStringLiteral("application/x-vorn-TbCellType")), nullptr);
    EXPECT_EQ(*slot.getRepForType(QStringLiteral("application/x-vorn-TbCellType")), QByteArray("\x01\x02\x03", 3));
}

TEST_F(ToolBarFolderTest, LockOnlyWhenAskedAndRemovedSetsGo) {
    ASSERT_EQ(save({"A", "B"}), ToolBarSaveResult::saved);
    EXPECT_FALSE(fs::exists(folder() / "lock"));
    ASSERT_EQ(save({"A"}, true), ToolBarSaveResult::saved);
    // The lock file contains its own full path.
    EXPECT_EQ(readText(folder() / "lock"), (folder() / "lock").string());
    EXPECT_FALSE(fs::exists(folder() / "B"));
    // The parent holds nothing but the folder, so the replacing save left no working copy or
    // backup behind.
    EXPECT_EQ(entriesOf(folder().parent_path()), (std::vector<std::string>{"Toolbar.vorn"}));
}

TEST_F(ToolBarFolderTest, SaveFailingMidwayLeavesThePreviousFolderWhole) {
    ASSERT_EQ(save({"A", "B"}), ToolBarSaveResult::saved);
    const std::string indexBefore = readText(folder() / "index");
    const std::string setBefore = readText(folder() / "B");
    // The hook answers true for the name whose write is to fail. The failing save drops A,
    // rewrites B and adds C, so the checks below cover a removal, an overwrite and an addition,
    // none of which may show.
    setToolBarWriteFault([](const std::string& name) { return name == "C"; });
    EXPECT_EQ(save({"B", "C", "D"}), ToolBarSaveResult::fileError);
    EXPECT_EQ(readText(folder() / "index"), indexBefore);
    EXPECT_EQ(readText(folder() / "B"), setBefore);
    EXPECT_TRUE(fs::exists(folder() / "A"));
    EXPECT_FALSE(fs::exists(folder() / "C"));
    EXPECT_EQ(entriesOf(folder().parent_path()), (std::vector<std::string>{"Toolbar.vorn"}));
}

TEST_F(ToolBarFolderTest, NamesThatAreNoPlainFileNameAreRefused) {
    const std::vector<std::string> names{"One", "Two"};
    // The last argument is the position being renamed, here 0, so "Two" is refused as the name of
    // position 1. The explicit length keeps the zero byte inside the last string, which would
    // otherwise end at "x".
    for (const std::string& bad : std::vector<std::string>{"", "a/b", "..", ".hidden", "index", "lock", "Two", std::string("x\0y", 3)})
        EXPECT_TRUE(toolSetNameRefusal(bad, names, 0)) << bad;
    // A name does not clash with itself: position 1 may keep "Two".
    EXPECT_FALSE(toolSetNameRefusal("Two", names, 1));
    EXPECT_FALSE(toolSetNameRefusal("My tools", names, 0));
    // With 1 and 3 taken, the lowest free number is 2.
    EXPECT_EQ(repairedToolSetName({"Toolset1", "Toolset3"}), "Toolset2");
    // One bad name fails the save, and nothing is written where that name would lead, which is the
    // folder's parent.
    EXPECT_EQ(save({"A", "../escape"}), ToolBarSaveResult::fileError);
    EXPECT_FALSE(fs::exists(folder().parent_path() / "escape"));
}

TEST_F(ToolBarFolderTest, BadNamesInTheIndexAreRepairedAndNeverRead) {
    fs::create_directories(folder());
    // A file beside the folder that a name climbing out would reach.
    writeBytes(folder().parent_path() / "outside", encodeToolSet(fullGrid()));
    writeBytes(folder() / "Good", encodeToolSet(fullGrid()));
    // Only position 1 is usable: position 0 climbs out, 2 repeats a name, 3 is the index file
    // itself and 4 is hidden.
    writeBytes(folder() / "index",
               indexArchive(5, 0, {4, 4, 438, 315}, {"../outside", "Good", "Good", "index", ".x"}));
    const ToolBarFolderContents contents = readToolBarFolder(folder());
    ASSERT_TRUE(contents.index);
    const std::vector<std::string>& names = contents.index->names;
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[1], "Good");
    // Repair keeps the number and order of the sets. Each name must now pass the same check a
    // rename does, and only "Good" has contents. Position 0 would have a set if the file outside
    // had been read, and position 2 would if the duplicate had been read twice.
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(toolSetNameRefusal(names[i], names, int(i))) << names[i];
        EXPECT_EQ(contents.sets[i].has_value(), i == 1) << i;
    }
}

TEST_F(ToolBarFolderTest, DamagedIndexesAreRefusedOrMended) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // No usable set is left in these three: a count of zero, a negative count, and a count of two
    // with no names behind it.
    EXPECT_FALSE(decodeToolBarIndex(indexArchive(0, 0, {4, 4, 438, 315}, {"A"})));
    EXPECT_FALSE(decodeToolBarIndex(indexArchive(-3, 0, {4, 4, 438, 315}, {"A"})));
    EXPECT_FALSE(decodeToolBarIndex(indexArchive(2, 0, {4, 4, 438, 315}, {})));
    ByteBuffer truncated = indexArchive(1, 0, {4, 4, 438, 315}, {"A"});
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(decodeToolBarIndex(truncated));

    // A count past the names stored keeps those there are.
    const auto past = decodeToolBarIndex(indexArchive(9, 1, {4, 4, 438, 315}, {"A", "B"}));
    ASSERT_TRUE(past);
    EXPECT_EQ(past->names.size(), 2u);
    EXPECT_EQ(past->lastDefault, 7);
    // The selection is clamped to the sets there are: -4 becomes 0, while 2 and 1 << 30 both
    // become 1, the last of two.
    for (int selected : {-4, 2, 1 << 30}) {
        const auto clamped = decodeToolBarIndex(indexArchive(2, selected, {4, 4, 438, 315}, {"A", "B"}));
        ASSERT_TRUE(clamped);
        EXPECT_EQ(clamped->sheetIndex, selected < 0 ? 0 : 1);
    }
    // One value that is not a number discards the whole frame for the default one, not just that
    // coordinate.
    const auto framed = decodeToolBarIndex(indexArchive(1, 0, {4, nan, 438, 315}, {"A"}));
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->frame, kNewShelfFrame);
}

TEST_F(ToolBarFolderTest, DamagedSetFilesReadAsNone) {
    // Dimensions and cells are written independently so they can contradict each other. A cell
    // whose first byte is 0 is empty and takes no further data.
    auto setArchive = [](int rows, int columns, int cells) {
        TypedArchiver out;
        out.encodeInt(rows);
        out.encodeInt(columns);
        for (int i = 0; i < cells; ++i) out.encodeChar(0);
        return out.takeData();
    };
    // The matching case comes first: it shows that the refusals below are due to the numbers and
    // not to the layout.
    EXPECT_TRUE(decodeToolSet(setArchive(2, 2, 4)));
    EXPECT_FALSE(decodeToolSet(setArchive(0, 2, 0)));
    EXPECT_FALSE(decodeToolSet(setArchive(2, -1, 0)));
    // The product is 10,000,000,000 cells, beyond a 32-bit int, while only four are stored.
    EXPECT_FALSE(decodeToolSet(setArchive(100000, 100000, 4)));
    EXPECT_FALSE(decodeToolSet(setArchive(2, 2, 3)));
    ByteBuffer cut = encodeToolSet(fullGrid());
    cut.resize(cut.size() - 5);
    EXPECT_FALSE(decodeToolSet(cut));

    // A missing or damaged set file leaves its name with no set.
    ASSERT_EQ(save({"A", "B"}), ToolBarSaveResult::saved);
    writeBytes(folder() / "A", cut);
    fs::remove(folder() / "B");
    const ToolBarFolderContents contents = readToolBarFolder(folder());
    ASSERT_EQ(contents.sets.size(), 2u);
    EXPECT_FALSE(contents.sets[0]);
    EXPECT_FALSE(contents.sets[1]);
}

TEST_F(ToolBarFolderTest, PictureThatDoesNotDecodeLeavesTheSlotWithout) {
    // Built by hand because a slot filled by a drop could not carry a picture that fails to
    // decode.
    TypedArchiver out;
    out.encodeInt(1);
    out.encodeInt(1);
    out.encodeChar(1);  // full
    out.encodeChar(0);
    const char junk[] = "\x89PNG not really";
    out.encodeData(reinterpret_cast<const std::uint8_t*>(junk), sizeof junk);
    out.encodeString("");
    out.encodeInt(0);
    out.encodeInt(1);
    out.encodeString("text/plain");
    out.encodeData(reinterpret_cast<const std::uint8_t*>("hi"), 2);
    const auto grid = decodeToolSet(out.takeData());
    ASSERT_TRUE(grid);
    // Losing the picture must not cost the slot its data: it stays full and still offers its text.
    EXPECT_TRUE(grid->cells[0].hasContents());
    EXPECT_TRUE(grid->cells[0].image().isNull());
    EXPECT_EQ(*grid->cells[0].getRepForType(QStringLiteral("text/plain")), QByteArray("hi"));
}

}  // namespace
}  // namespace vorn

namespace vorn {
namespace {

TEST_F(ToolBarFolderTest, FilesThatAreNoRegularFilesAreNotReadAndDoNotHang) {
    ASSERT_EQ(save({"A", "B"}), ToolBarSaveResult::saved);
    // A set file that is a FIFO, or a link to the zero device, is a set
    // that cannot be opened; the other sets still read.
    fs::remove(folder() / "A");
    // Opening a FIFO to read normally blocks until a writer appears, and the zero device never
    // reaches an end, so a plain read of either would hang this test.
    ASSERT_EQ(::mkfifo((folder() / "A").c_str(), 0600), 0);
    fs::remove(folder() / "B");
    fs::create_symlink("/dev/zero", folder() / "B");
    ToolBarFolderContents contents = readToolBarFolder(folder());
    ASSERT_TRUE(contents.index);
    ASSERT_EQ(contents.sets.size(), 2u);
    EXPECT_FALSE(contents.sets[0]);
    EXPECT_FALSE(contents.sets[1]);

    // An index that is a folder, a FIFO or the zero device: no index.
    const fs::path index = folder() / "index";
    fs::remove(index);
    fs::create_directory(index);
    EXPECT_FALSE(readToolBarFolder(folder()).index);
    // This removes the empty directory, and further down the FIFO, so each case starts with the
    // name free.
    fs::remove(index);
    ASSERT_EQ(::mkfifo(index.c_str(), 0600), 0);
    EXPECT_FALSE(readToolBarFolder(folder()).index);
    fs::remove(index);
    fs::create_symlink("/dev/zero", index);
    EXPECT_FALSE(readToolBarFolder(folder()).index);
}

TEST_F(ToolBarFolderTest, AFolderNameThatIsALinkIsSavedThroughAndOneToNoFolderIsRefused) {
    const fs::path elsewhere = fs::path(dir.path().toStdString()) / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(folder().parent_path());
    fs::create_directory_symlink(elsewhere, folder());
    ASSERT_EQ(save({"A"}), ToolBarSaveResult::saved);
    // The link itself must survive. A save that put a new folder in its place would leave
    // "elsewhere" without an index.
    EXPECT_TRUE(fs::is_symlink(folder()));
    EXPECT_TRUE(fs::exists(elsewhere / "index"));
    EXPECT_TRUE(readToolBarFolder(folder()).index);

    // A link to a FIFO (as to a device) and a plain file are left as they are.
    const fs::path fifo = fs::path(dir.path().toStdString()) / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Removes only the link, not the folder it points to.
    fs::remove(folder());
    fs::create_symlink(fifo, folder());
    EXPECT_EQ(save({"A"}), ToolBarSaveResult::folderError);
    EXPECT_TRUE(fs::is_symlink(folder()));
    EXPECT_TRUE(fs::is_fifo(fifo));
    fs::remove(folder());
    writeBytes(folder(), ByteBuffer{1, 2, 3});
    EXPECT_EQ(save({"A"}), ToolBarSaveResult::folderError);
    EXPECT_EQ(readText(folder()), std::string("\x01\x02\x03"));
    EXPECT_EQ(entriesOf(folder().parent_path()), (std::vector<std::string>{"Toolbar.vorn"}));
}

}  // namespace
}  // namespace vorn
