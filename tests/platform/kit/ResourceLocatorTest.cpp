/*
 * Checks how resource files are found by name in the program's folder or in a folder set in its
 * place. A name is resolved against the folder and accepted only if it leads to an existing file
 * inside it.
 */
#include "platform/kit/ResourceLocator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace vorn {

namespace {

namespace fs = std::filesystem;

TEST(ResourceLocator, FindsTheProgramsResourcesByName) {
    const auto dir = resourceDirectory();
    ASSERT_TRUE(dir.has_value());
    EXPECT_TRUE(resourcePath("ErrorStrings.strings").has_value());
    EXPECT_FALSE(resourcePath("NoSuchTable.strings").has_value());
    EXPECT_FALSE(resourcePath("").has_value());
}

TEST(ResourceLocator, NamesCannotLeaveTheFolder) {
    char pattern[] = "/tmp/vorn-loc-XXXXXX";
    // mkdtemp writes the name it chose into pattern, which therefore has to be a writable array.
    const fs::path root = mkdtemp(pattern);
    fs::create_directory(root / "Resources");
    std::ofstream(root / "outside.txt") << "x";
    std::ofstream(root / "Resources" / "inside.txt") << "x";
    fs::create_directory(root / "Resources" / "sub");
    std::ofstream(root / "Resources" / "sub" / "nested.txt") << "x";

    const fs::path dir = root / "Resources";
    EXPECT_EQ(resourcePathIn(dir, "inside.txt"), dir / "inside.txt");
    EXPECT_EQ(resourcePathIn(dir, "sub/nested.txt"), dir / "sub" / "nested.txt");
    EXPECT_FALSE(resourcePathIn(dir, "../outside.txt").has_value());
    EXPECT_FALSE(resourcePathIn(dir, "sub/../../outside.txt").has_value());
    // Joining a path with an absolute one yields the absolute one alone, so such a name would
    // leave the folder without any dots.
    EXPECT_FALSE(resourcePathIn(dir, (root / "outside.txt").string()).has_value());
    EXPECT_FALSE(resourcePathIn(dir, "sub").has_value());  // a folder is no resource file

    setResourceDirectoryOverride(dir);
    EXPECT_EQ(resourceDirectory(), dir);
    EXPECT_EQ(resourcePath("inside.txt"), dir / "inside.txt");
    setResourceDirectoryOverride(root / "missing");
    EXPECT_FALSE(resourceDirectory().has_value());
    // The override holds for the whole process; an empty path brings back the usual folder for
    // later tests.
    setResourceDirectoryOverride({});
    EXPECT_NE(resourceDirectory(), dir);
    fs::remove_all(root);
}

}  // namespace

}  // namespace vorn
