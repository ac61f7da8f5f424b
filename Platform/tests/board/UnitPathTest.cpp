/*
 * Checks how unit paths are normalised and mapped to host paths, and that the folders standing for
 * mount points cannot be removed or renamed. The fixture gives each test a fresh temporary folder
 * holding a flash root and, beside it, a folder that links can use to lead out of the root. Paths
 * under /mnt/nandfs map into the root itself; other absolute paths map into
 * kUnitOtherFileSystemsFolder inside that root. A refused path gives false and leaves the caller's
 * string alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "flash/UnitMountPoints.h"
#include "flash/UnitPath.h"
#include "settings/HostSettings.h"
#include "tests/board/BoardFixture.h"

namespace Platform {
namespace {

class UnitPathTest : public test::BoardTest {
protected:
    void SetUp() override
    {
        test::BoardTest::SetUp();
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/unit-path-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        base = pattern;
        root = base + "/flash";
        outside = base + "/outside";
        std::filesystem::create_directories(root + "/usr");
        std::filesystem::create_directories(outside);
        setFlashRoot(root);
    }
    void TearDown() override
    {
        // With an error code, remove_all reports a file system failure instead of throwing, so the
        // base class TearDown still runs.
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
        test::BoardTest::TearDown();
    }
    std::string base;
    std::string root;
    std::string outside;
};

TEST_F(UnitPathTest, NormalisesLexically)
{
    struct Case {
        const char* path;
        const char* normal;
    };
    // A ".." takes away the part before it and stops at "/": in /mnt/nandfs/../../x the two cancel
    // nandfs and mnt, leaving /x. A path that does not begin with "/" gives an empty string.
    const Case cases[] = {
        {"/", "/"},           {"//mnt///nandfs/", "/mnt/nandfs"}, {"/a/./b/../c", "/a/c"},
        {"/..", "/"},         {"/../../etc", "/etc"},             {"/mnt/nandfs/../../x", "/x"},
        {"relative", ""},     {"", ""},                           {"./x", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.normal, normaliseUnitPath(c.path)) << c.path;
    }
}

TEST_F(UnitPathTest, MapsIntoTheFlashRootOrItsStandInFolder)
{
    // Four kinds of link: straight out of the root, to a target that does not exist, relative and
    // staying inside, and relative but climbing out. The last starts at root/usr, so "../.." is
    // the base folder and usr/up/outside reaches the outside folder.
    ASSERT_EQ(0, ::symlink(outside.c_str(), (root + "/out").c_str()));
    ASSERT_EQ(0, ::symlink((outside + "/x").c_str(), (root + "/dangling").c_str()));
    ASSERT_EQ(0, ::symlink("usr", (root + "/inner").c_str()));
    ASSERT_EQ(0, ::symlink("../..", (root + "/usr/up").c_str()));
    const std::string other = root + "/" + kUnitOtherFileSystemsFolder;
    struct Case {
        std::string unitPath;
        std::string hostPath; // empty: refused
    };
    // The path is normalised before the root is matched, so /mnt/nandfs/../nandfs/usr is still in
    // the flash. The match ends at a whole name, which puts /mnt/nandfsX among the other file
    // systems. A link that stays inside keeps its own name in the result. The strings with a NUL
    // are built with a length, since the constructor without one would stop at the NUL.
    const Case cases[] = {
        {"/mnt/nandfs", root},
        {"/mnt/nandfs/", root},
        {"/mnt/nandfs/usr/PelkoDsp.ldr", root + "/usr/PelkoDsp.ldr"},
        {"/mnt/nandfs/../nandfs/usr", root + "/usr"},
        {"/mnt/nandfs/../../etc/passwd", other + "/etc/passwd"},
        {"/mnt/nandfsX", other + "/mnt/nandfsX"},
        {"/", other},
        {"/..", other},
        {"/mnt", other + "/mnt"},
        {"/dev/shmem/x", other + "/dev/shmem/x"},
        {"/mnt/sdfs/LoopraStereo/", other + "/mnt/sdfs/LoopraStereo"},
        {"/etc/passwd", other + "/etc/passwd"},
        {"/mnt/nandfs/inner/file", root + "/inner/file"},
        {"relative/path", ""},
        {"", ""},
        {"/mnt/nandfs/out", ""},
        {"/mnt/nandfs/out/file", ""},
        {"/mnt/nandfs/dangling", ""},
        {"/mnt/nandfs/usr/up/outside", ""},
        {std::string("/\0", 2), ""},
        {std::string("/mnt/nandfs/usr\0/x", 18), ""},
        {std::string("/mnt/sdfs\0", 10), ""},
    };
    for (const Case& c : cases) {
        // The marker text shows that a refusal does not write to the output string.
        std::string host = "untouched";
        const bool allowed = mapUnitPath(c.unitPath, host);
        EXPECT_EQ(!c.hostPath.empty(), allowed) << c.unitPath;
        EXPECT_EQ(c.hostPath.empty() ? std::string("untouched") : c.hostPath, host) << c.unitPath;
    }
}

TEST_F(UnitPathTest, TheStandInFolderListsTheUnitsFolders)
{
    // SetUp makes only usr under the root, so the folders checked below must exist by the time
    // mapUnitPath returns.
    std::string host;
    ASSERT_TRUE(mapUnitPath("/", host));
    struct stat info {};
    for (const char* folder : {"/mnt/sdfs", "/mnt/nandfs", "/dev/shmem"}) {
        EXPECT_EQ(0, ::stat((host + folder).c_str(), &info)) << folder;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << folder;
    }
    EXPECT_TRUE(std::filesystem::is_empty(host + "/mnt/nandfs"));
}

TEST_F(UnitPathTest, AMissingFlashRootRefusesEveryPath)
{
    setFlashRoot(base + "/absent");
    std::string host;
    EXPECT_FALSE(mapUnitPath("/mnt/nandfs/x", host));
}

// The folders the unit mounts its file systems on are neither removed nor
// renamed, away or over: EBUSY, and they stay. A link to one and a folder
// inside one are ordinary entries.
TEST_F(UnitPathTest, MountPointsAreNeitherRemovedNorRenamed)
{
    namespace fs = std::filesystem;
    const std::string other = root + "/" + kUnitOtherFileSystemsFolder;
    const std::string emptyMountPoints[] = {other + "/mnt/nandfs", other + "/mnt/sdfs", other + "/dev/shmem"};
    for (const std::string& folder : emptyMountPoints) {
        fs::create_directories(folder);
    }
    // The link's target is a mount point but the link is not, so the check must look at the entry
    // itself without following it.
    ASSERT_EQ(0, ::symlink((other + "/mnt/sdfs").c_str(), (root + "/link").c_str()));
    struct Case {
        std::string hostPath;
        bool mountPoint;
    };
    const Case cases[] = {
        {root, true},
        {other, true},
        {emptyMountPoints[0], true},
        {emptyMountPoints[1], true},
        {emptyMountPoints[2], true},
        {root + "/usr", false},
        {root + "/link", false},
        {other + "/mnt", false},
        {root + "/missing", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mountPoint, isUnitMountPoint(c.hostPath)) << c.hostPath;
    }

    // These folders are empty, so a plain rmdir or a rename over them could succeed; EBUSY has to
    // come from the mount point check.
    fs::create_directories(root + "/usr/spare");
    for (const std::string& folder : emptyMountPoints) {
        // Cleared before each call, so that an EBUSY left by the previous one cannot pass for this
        // one's.
        errno = 0;
        EXPECT_EQ(-1, removeUnitFolder(folder)) << folder;
        EXPECT_EQ(EBUSY, errno) << folder;
        errno = 0;
        EXPECT_EQ(-1, renameUnitEntry(folder, root + "/usr/moved")) << folder;
        EXPECT_EQ(EBUSY, errno) << folder;
        errno = 0;
        EXPECT_EQ(-1, renameUnitEntry(root + "/usr/spare", folder)) << "over " << folder;
        EXPECT_EQ(EBUSY, errno) << folder;
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
        EXPECT_TRUE(fs::is_directory(root + "/usr/spare")) << folder;
        EXPECT_FALSE(fs::exists(root + "/usr/moved")) << folder;
    }
    // The same calls still work on an ordinary folder, so the refusals above are not general.
    EXPECT_EQ(0, renameUnitEntry(root + "/usr/spare", root + "/usr/renamed"));
    EXPECT_EQ(0, removeUnitFolder(root + "/usr/renamed"));
    EXPECT_FALSE(fs::exists(root + "/usr/renamed"));
}

} // namespace
} // namespace Platform
