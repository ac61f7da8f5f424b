// Folders the system makes on the flash are written by their owner only,
// whatever the umask, and folders left open to others are closed again.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "flash/FlashFolder.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

// The permission bits of the file at path (not followed when a link).
unsigned modeOf(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? static_cast<unsigned>(status.st_mode & 07777) : 01000000u;
}

// A temporary folder, and the umask of the test (restored at the end).
class FlashFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/flash-folder-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        base = pattern;
        savedMask = ::umask(0);
    }
    void TearDown() override
    {
        ::umask(savedMask);
        std::error_code ignored;
        fs::remove_all(base, ignored);
    }

    std::string base;
    mode_t savedMask = 022;
};

TEST_F(FlashFolderTest, MadeFoldersAreWrittenByTheirOwnerOnlyWhateverTheUmask)
{
    const struct {
        mode_t mask;
        unsigned mode;
    } cases[] = {
        {0, FOLDER_MODE_PRIVATE},
        {0, FOLDER_MODE_SHARED},
        {022, FOLDER_MODE_PRIVATE},
        {077, FOLDER_MODE_SHARED}, // a strict umask does not take the reading rights
    };
    int made = 0;
    for (const auto& c : cases) {
        ::umask(c.mask);
        const std::string top = base + "/case" + std::to_string(++made);
        const std::string folder = top + "/a/b/";
        std::string failure;
        ASSERT_TRUE(makeFolders(folder, c.mode, failure)) << failure;
        EXPECT_EQ(c.mode, modeOf(top + "/a/b")) << made;
        EXPECT_EQ(FOLDER_MODE_SHARED, modeOf(top + "/a")) << made << ": a parent";
        EXPECT_EQ(FOLDER_MODE_SHARED, modeOf(top)) << made << ": a parent";
        // Already there: as it is.
        ASSERT_EQ(0, ::chmod(top.c_str(), 0750));
        EXPECT_TRUE(makeFolders(top, c.mode, failure)) << failure;
        EXPECT_EQ(0750u, modeOf(top));
    }
    ::umask(0);
    // A file in the way is no folder.
    const std::string file = base + "/file";
    std::ofstream(file) << "x";
    std::string failure;
    EXPECT_FALSE(makeFolders(file + "/below", FOLDER_MODE_SHARED, failure));
    EXPECT_NE(std::string::npos, failure.find(file)) << failure;
}

TEST_F(FlashFolderTest, FoldersLeftOpenToOthersAreClosed)
{
    const std::string folder = base + "/open";
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0777));
    ASSERT_EQ(0777u, modeOf(folder));
    const struct {
        unsigned before;
        unsigned mode;
        unsigned after;
    } cases[] = {
        {0777, FOLDER_MODE_SHARED, 0755},
        {0777, FOLDER_MODE_PRIVATE, 0700},
        {0775, FOLDER_MODE_SHARED, 0755},
        {0755, FOLDER_MODE_PRIVATE, 0700},
        {0700, FOLDER_MODE_SHARED, 0700}, // never opened
        {0500, FOLDER_MODE_PRIVATE, 0500},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(0, ::chmod(folder.c_str(), static_cast<mode_t>(c.before)));
        std::string failure;
        EXPECT_TRUE(restrictFolderMode(folder + "/", c.mode, failure)) << failure;
        EXPECT_EQ(c.after, modeOf(folder)) << std::oct << c.before << " " << c.mode;
    }

    // A missing folder is no failure; a link and a file are left alone.
    std::string failure;
    EXPECT_TRUE(restrictFolderMode(base + "/missing", FOLDER_MODE_PRIVATE, failure)) << failure;
    ASSERT_EQ(0, ::chmod(folder.c_str(), 0777));
    const std::string link = base + "/link";
    ASSERT_EQ(0, ::symlink(folder.c_str(), link.c_str()));
    EXPECT_TRUE(restrictFolderMode(link + "/", FOLDER_MODE_PRIVATE, failure)) << failure;
    EXPECT_EQ(0777u, modeOf(folder)) << "not through a link";
    const std::string file = base + "/file";
    std::ofstream(file) << "x";
    ASSERT_EQ(0, ::chmod(file.c_str(), 0666));
    EXPECT_TRUE(restrictFolderMode(file, FOLDER_MODE_PRIVATE, failure)) << failure;
    EXPECT_EQ(0666u, modeOf(file));
}

// Every folder from the root down to the one named is closed, the root
// included; nothing above the root, nothing beside the way.
TEST_F(FlashFolderTest, TheWayFromTheRootDownIsClosedAndNothingAboveIt)
{
    const std::string root = base + "/root";
    const std::string way[] = {root, root + "/usr", root + "/usr/currentpreset"};
    for (const std::string& folder : way)
        ASSERT_EQ(0, ::mkdir(folder.c_str(), 0777));
    const std::string beside = root + "/usr/other";
    ASSERT_EQ(0, ::mkdir(beside.c_str(), 0777));
    ASSERT_EQ(0, ::chmod(base.c_str(), 0777));
    std::string failure;
    // Closing slashes and a doubled one change nothing.
    EXPECT_TRUE(restrictFolderPath(root + "/", root + "//usr/currentpreset/", FOLDER_MODE_PRIVATE, failure)) << failure;
    EXPECT_EQ(0755u, modeOf(root));
    EXPECT_EQ(0755u, modeOf(root + "/usr"));
    EXPECT_EQ(0700u, modeOf(root + "/usr/currentpreset"));
    EXPECT_EQ(0777u, modeOf(beside));
    EXPECT_EQ(0777u, modeOf(base)) << "above the root";

    // The way is closed also where its end is not made yet.
    ASSERT_EQ(0, ::chmod(root.c_str(), 0777));
    EXPECT_TRUE(restrictFolderPath(root, beside + "/presets", FOLDER_MODE_SHARED, failure)) << failure;
    EXPECT_EQ(0755u, modeOf(root));
    EXPECT_EQ(0755u, modeOf(beside));
    // The root alone.
    ASSERT_EQ(0, ::chmod(root.c_str(), 0777));
    EXPECT_TRUE(restrictFolderPath(root, root, FOLDER_MODE_SHARED, failure)) << failure;
    EXPECT_EQ(0755u, modeOf(root));

    // A folder not below the root is refused and changed nowhere.
    for (const std::string& outside : {base, base + "/rootless", std::string("/tmp")}) {
        EXPECT_FALSE(restrictFolderPath(root, outside, FOLDER_MODE_SHARED, failure)) << outside;
        EXPECT_NE(std::string::npos, failure.find("is not below")) << failure;
    }
    EXPECT_EQ(0777u, modeOf(base));
}

} // namespace
} // namespace Platform
