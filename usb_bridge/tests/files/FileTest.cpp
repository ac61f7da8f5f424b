/*
 * Checks File and Time through real calls on the host's file system, with no mocks. The fixture
 * gives each FileTest case a new temporary folder in base, and the cases build their trees there
 * with write() and look at results with read(), stat() or std::filesystem, so that File is not its
 * own witness. Cases that depend on folder modes or on a second file system skip that part where
 * the host cannot offer it. The mount point case also changes the Platform flash root, a setting
 * that outlives the fixture and has to be reset.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/File.h"
#include "files/Time.h"
#include "flash/UnitPath.h"
#include "settings/HostSettings.h"

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array
        // and not a string literal.
        char pattern[] = "/tmp/vitrel-file-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        base = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Tests leave folders with mode 0555, whose entries cannot be removed. The iterator enters
        // a folder only when it advances, so each folder has its mode restored before it is
        // opened.
        for (auto& entry : std::filesystem::recursive_directory_iterator(base, ignored)) {
            ::chmod(entry.path().c_str(), 0755);
        }
        ::chmod(base.c_str(), 0755);
        // The overload with an error code does not throw, so a leftover entry cannot upset the end
        // of a test.
        std::filesystem::remove_all(base, ignored);
    }
    // Creates the file under base together with the folders above it, and returns its absolute
    // path. The mode is set by chmod afterwards, which makes it exact whatever the umask is.
    std::string write(const std::string& relative, const std::string& content, unsigned mode = 0644)
    {
        const std::string path = base + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The unnamed stream is destroyed at the end of this statement, so the content is on file
        // before the mode changes and before a test reads it.
        std::ofstream(path) << content;
        ::chmod(path.c_str(), mode);
        return path;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file, so tests
    // compare with non-empty content.
    static std::string read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string base;
};

TEST_F(FileTest, TheEmptyPathIsAFolderThatDoesNotExist)
{
    const File empty("");
    EXPECT_FALSE(empty.exists());
    // The empty path answers as a folder although it does not exist, so isDirectory() alone does
    // not prove that something is there.
    EXPECT_TRUE(empty.isDirectory());
    // Nothing is there to delete, which counts as success.
    EXPECT_TRUE(empty.deleteFile());
    EXPECT_FALSE(empty.create());
    EXPECT_TRUE(empty.createDirectory());
    // A slash is put between the empty path and the name, so the child lands directly under the
    // root.
    EXPECT_EQ("/name", empty.getChildFile("name").getFullPathName());
    EXPECT_EQ(0, empty.getSize());
}

TEST_F(FileTest, ParentsChildrenAndNames)
{
    // Expected results of splitting a path at its last slash. "/usr/lib" gives "/usr" and "lib",
    // while "/usr/lib/" gives "/usr/lib" and an empty name. A path without a slash is its own
    // parent.
    struct Case {
        const char* path;
        const char* parent;
        const char* upToSlash;
        const char* name;
    };
    const Case cases[] = {
        {"/usr", "/", "/", "usr"},       {"/usr/lib", "/usr", "/usr", "lib"}, {"/usr/lib/", "/usr/lib", "/usr/lib", ""},
        {"name", "name", "name", "name"}, {"/", "/", "/", ""},                 {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const File file(c.path);
        EXPECT_EQ(c.parent, file.getParentDirectory().getFullPathName()) << c.path;
        EXPECT_EQ(c.upToSlash, file.getPathUpToLastSlash()) << c.path;
        EXPECT_EQ(c.name, file.getFileName()) << c.path;
    }
    // A child name that starts with a slash or a tilde replaces the parent path instead of
    // extending it. Otherwise one slash joins the two, and none is added when the parent already
    // ends in one.
    struct Child {
        const char* path;
        const char* name;
        const char* child;
    };
    const Child children[] = {
        {"/usr", "lib", "/usr/lib"},   {"/usr/", "lib", "/usr/lib"}, {"/usr", "/etc", "/etc"},
        {"/usr", "~me", "~me"},        {"rel", "x", "rel/x"},        {"/", "x", "/x"},
    };
    for (const Child& c : children) {
        EXPECT_EQ(c.child, File(c.path).getChildFile(c.name).getFullPathName()) << c.path << " " << c.name;
    }
    EXPECT_TRUE(File("/a") == File("/a"));
    // Equality follows the text of the path, so a trailing slash makes two objects differ even
    // where they lead to the same folder.
    EXPECT_TRUE(File("/a") != File("/a/"));
}

TEST_F(FileTest, CreatingFilesAndFolders)
{
    // A relative path is refused, so no folder appears in the working directory of the test run.
    EXPECT_FALSE(File("vitrel-missing-relative-name").createDirectory());
    // A folder that is already there counts as created.
    EXPECT_TRUE(File("/").createDirectory());
    const File deep(base + "/a/b/c");
    EXPECT_TRUE(deep.createDirectory());
    EXPECT_TRUE(deep.isDirectory());
    EXPECT_TRUE(File(base + "/a/b/c/").createDirectory());
    const File made(base + "/x/y/new.txt");
    // create() makes the missing folders x and y on the way.
    EXPECT_TRUE(made.create());
    EXPECT_TRUE(made.exists());
    EXPECT_EQ(0, made.getSize());
    const std::string kept = write("kept.txt", "data");
    // Creating a file that exists succeeds and must not truncate it, which the next check proves.
    EXPECT_TRUE(File(kept).create());
    EXPECT_EQ("data", read(kept));
    EXPECT_FALSE(File(kept + "/under").create()) << "the parent is a file";
    EXPECT_FALSE(File(kept + "/under/folder").createDirectory());
}

TEST_F(FileTest, DeletingEntriesAndTrees)
{
    write("tree/one.txt", "1");
    write("tree/sub/two.txt", "2");
    EXPECT_FALSE(File(base + "/tree").deleteFile()) << "not empty";
    // A missing entry counts as deleted, as with the empty path.
    EXPECT_TRUE(File(base + "/missing").deleteFile());
    // An entry that cannot be listed cannot go: its folder and their ancestors stay.
    ASSERT_EQ(0, ::symlink((base + "/nothing").c_str(), (base + "/tree/sub/dangling").c_str()));
    // The failure on one entry does not stop the rest of the work: one.txt goes, while sub stays
    // because the link is still in it.
    EXPECT_FALSE(File(base + "/tree").deleteRecursively());
    EXPECT_FALSE(File(base + "/tree/one.txt").exists());
    EXPECT_TRUE(std::filesystem::is_symlink(base + "/tree/sub/dangling"));
    EXPECT_TRUE(File(base + "/tree/sub").isDirectory());
    ::unlink((base + "/tree/sub/dangling").c_str());
    // The first pass removed one.txt, so it is written again to show that a later failure also
    // leaves the siblings deletable.
    write("tree/one.txt", "1");
    write("tree/locked/stuck.txt", "3");
    ::chmod((base + "/tree/locked").c_str(), 0555);
    // A privileged user can write in spite of mode 0555, and the delete expected to fail would
    // then succeed. TearDown still runs after a skip.
    if (::access((base + "/tree/locked").c_str(), W_OK) == 0) {
        GTEST_SKIP() << "running with rights that ignore folder modes";
    }
    EXPECT_FALSE(File(base + "/tree").deleteRecursively());
    EXPECT_TRUE(File(base + "/tree/locked/stuck.txt").exists());
    EXPECT_FALSE(File(base + "/tree/one.txt").exists());
    // The dangling link was unlinked above, so nothing holds this folder back any more.
    EXPECT_FALSE(File(base + "/tree/sub").exists());
    ::chmod((base + "/tree/locked").c_str(), 0755);
    EXPECT_TRUE(File(base + "/tree").deleteRecursively());
    EXPECT_FALSE(File(base + "/tree").exists());
}

// A link inside a tree leads to a folder outside it. Copying, changing modes and deleting must
// each treat the link as an entry of its own and leave the sentinel behind it as it was.
TEST_F(FileTest, TreeOperationsNeverGoThroughALink)
{
    const std::string sentinel = write("outside/sentinel.txt", "keep");
    write("inside/own.txt", "own");
    ASSERT_EQ(0, ::symlink((base + "/outside").c_str(), (base + "/inside/link").c_str()));
    EXPECT_TRUE(File(base + "/inside").copyDirectoryTo(File(base + "/copy")));
    EXPECT_TRUE(File(base + "/copy/own.txt").exists());
    EXPECT_FALSE(File(base + "/copy/link").exists()) << "a link is left out of a copy";
    EXPECT_TRUE(File(base + "/inside").setReadOnly(true, true));
    struct stat info {};
    ASSERT_EQ(0, ::stat(sentinel.c_str(), &info));
    // The sentinel was written with mode 0644, so its owner write bit 0200 is set unless the
    // change followed the link.
    EXPECT_NE(0u, info.st_mode & 0200) << "the read-only change left the link's target alone";
    // The read-only state is taken back first, since removing entries needs write permission on
    // their folder.
    EXPECT_TRUE(File(base + "/inside").setReadOnly(false, true));
    EXPECT_TRUE(File(base + "/inside").deleteRecursively());
    // The delete removed the link itself and not what it pointed to.
    EXPECT_EQ("keep", read(sentinel));
    EXPECT_FALSE(File(base + "/inside").exists());
}

TEST_F(FileTest, CopyingFiles)
{
    const std::string source = write("src.txt", "payload", 0640);
    // Copying a file onto itself must succeed without opening it for truncation, or the content
    // would be lost before it was read.
    EXPECT_TRUE(File(source).copyFileTo(File(source)));
    EXPECT_EQ("payload", read(source));
    write("full/child.txt", "x");
    // A folder with something in it is not replaced by a file.
    EXPECT_FALSE(File(source).copyFileTo(File(base + "/full")));
    EXPECT_TRUE(File(source).copyFileTo(File(base + "/dst.txt")));
    EXPECT_EQ("payload", read(base + "/dst.txt"));
    struct stat info {};
    ASSERT_EQ(0, ::stat((base + "/dst.txt").c_str(), &info));
    // The mask drops the file type bits of st_mode and keeps the permission bits, so the copy must
    // have exactly the 0640 of its source.
    EXPECT_EQ(0640u, info.st_mode & 07777);
    // A folder cannot be read as a file: the copy fails rather than make an empty file.
    EXPECT_FALSE(File(base + "/full").copyFileTo(File(base + "/from-folder")));
}

TEST_F(FileTest, CopyingFoldersMergesIntoAnExistingFolder)
{
    write("from/same.txt", "new");
    write("from/sub/deep.txt", "deep");
    write("to/same.txt", "old");
    write("to/other.txt", "other");
    EXPECT_TRUE(File(base + "/from").copyDirectoryTo(File(base + "/to")));
    // Where both folders hold the same name, the source's file wins.
    EXPECT_EQ("new", read(base + "/to/same.txt"));
    // Files that only the target has survive the copy.
    EXPECT_EQ("other", read(base + "/to/other.txt"));
    EXPECT_EQ("deep", read(base + "/to/sub/deep.txt"));
    // The source has to be a folder; a plain file is refused here.
    EXPECT_FALSE(File(base + "/from/same.txt").copyDirectoryTo(File(base + "/nowhere")));
}

TEST_F(FileTest, TreesDeeperThanTheLimitAndCopiesIntoThemselvesAreRefused)
{
    std::string deep = base + "/deep";
    // Builds one level more than File::kMaxTreeDepth below the folder "deep", which is the
    // smallest tree that must be refused.
    for (int level = 0; level < File::kMaxTreeDepth + 1; ++level) {
        deep += "/d";
    }
    ASSERT_TRUE(File(deep).createDirectory());
    EXPECT_FALSE(File(base + "/deep").copyDirectoryTo(File(base + "/copy")));
    EXPECT_FALSE(File(base + "/deep").setReadOnly(false, true));
    EXPECT_FALSE(File(base + "/deep").deleteRecursively());
    EXPECT_TRUE(File(deep).isDirectory()) << "the part below the limit stays";
    // Cutting the last two characters removes one "/d", so this deletes the parent of the
    // innermost folder, a tree of one level.
    EXPECT_TRUE(File(deep.substr(0, deep.size() - 2)).deleteRecursively()) << "a tree within the limit goes";

    write("self/a.txt", "a");
    // A target inside the source would be copied into itself without end. The trailing and the
    // doubled slash show that the spelling of the path does not hide this.
    for (const char* into : {"/self/inner", "/self/inner/", "/self//x"}) {
        EXPECT_FALSE(File(base + "/self").copyDirectoryTo(File(base + into))) << into;
    }
    EXPECT_FALSE(File(base + "/self/inner").exists());
    EXPECT_TRUE(File(base + "/self").copyDirectoryTo(File(base + "/self/"))) << "onto itself: nothing to do";
    // "selfish" and "self2" begin with the text "self" but are siblings. A check by bare prefix
    // would refuse them.
    EXPECT_TRUE(File(base + "/self").copyDirectoryTo(File(base + "/selfish")));
    EXPECT_TRUE(File(base + "/self").copyDirectoryTo(File(base + "/self2")));
    EXPECT_TRUE(File(base + "/self2/a.txt").exists());
}

TEST_F(FileTest, MovingWithinAndAcrossFileSystems)
{
    const std::string source = write("move/me.txt", "moving", 0600);
    EXPECT_TRUE(File(source).moveFileTo(File(base + "/moved.txt")));
    EXPECT_FALSE(File(source).exists());
    EXPECT_EQ("moving", read(base + "/moved.txt"));

    // The second file system is looked for under /dev/shm, which is usually a separate memory file
    // system on Linux.
    char pattern[] = "/dev/shm/vitrel-move-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        GTEST_SKIP() << "no second file system";
    }
    const std::string other = pattern;
    struct stat here {};
    struct stat there {};
    ::stat(base.c_str(), &here);
    ::stat(other.c_str(), &there);
    // Equal device numbers mean that a plain rename would do, and the move across file systems
    // would not be exercised.
    if (here.st_dev == there.st_dev) {
        // TearDown clears only base, so this folder has to be removed on each way out of the test.
        std::filesystem::remove_all(other);
        GTEST_SKIP() << "one file system";
    }
    const std::string script = write("run.sh", "#!/bin/sh\n", 0751);
    EXPECT_TRUE(File(script).moveFileTo(File(other + "/run.sh")));
    EXPECT_FALSE(File(script).exists());
    EXPECT_EQ("#!/bin/sh\n", read(other + "/run.sh"));
    struct stat moved {};
    ::stat((other + "/run.sh").c_str(), &moved);
    // The move across has to carry the mode too: 0751 is neither a usual default nor what a umask
    // would leave by chance.
    EXPECT_EQ(0751u, moved.st_mode & 07777);
    write("folder/inner.txt", "x");
    EXPECT_FALSE(File(base + "/folder").moveFileTo(File(other + "/folder"))) << "a folder is not copied across";
    // A refused move leaves the source complete.
    EXPECT_TRUE(File(base + "/folder/inner.txt").exists());
    EXPECT_FALSE(std::filesystem::exists(other + "/folder")) << "nothing is left where it would have gone";
    std::filesystem::remove_all(other);
}

// The folders that stand for the unit's mount points lose their contents to
// a recursive delete, but they stay, as the unit's system answers: EBUSY.
TEST_F(FileTest, MountPointsCanBeEmptiedButNotRemovedOrRenamed)
{
    Platform::setFlashRoot(base + "/flash");
    std::filesystem::create_directories(base + "/flash");
    struct Case {
        const char* unitPath;
        bool emptied; // "/" keeps the mount points it holds
    };
    const Case cases[] = {{"/mnt/sdfs", true}, {"/dev/shmem", true}, {"/", false}, {"/mnt/nandfs", false}};
    for (const Case& c : cases) {
        std::string host;
        ASSERT_TRUE(Platform::mapUnitPath(c.unitPath, host)) << c.unitPath;
        // write() puts base and a slash in front of its argument, so both are cut from the host
        // path first. This needs the mapped path to lie below base.
        write(host.substr(base.size() + 1) + "/sub/file.txt", "x");
        // errno keeps its value from earlier calls, so it is cleared to make sure that EBUSY comes
        // from the call under test.
        errno = 0;
        EXPECT_FALSE(File(host).moveFileTo(File(base + "/elsewhere"))) << c.unitPath;
        EXPECT_EQ(EBUSY, errno) << c.unitPath;
        EXPECT_FALSE(std::filesystem::exists(base + "/elsewhere")) << c.unitPath;
        // The refused move must not have touched the content.
        EXPECT_TRUE(File(host + "/sub/file.txt").exists()) << c.unitPath;
        errno = 0;
        EXPECT_FALSE(File(host).deleteRecursively()) << c.unitPath;
        EXPECT_EQ(EBUSY, errno) << c.unitPath;
        EXPECT_TRUE(File(host).isDirectory()) << c.unitPath;
        // The delete reports failure and yet has removed what the folder held.
        EXPECT_FALSE(File(host + "/sub").exists()) << c.unitPath;
        if (c.emptied) {
            EXPECT_TRUE(std::filesystem::is_empty(host)) << c.unitPath;
        }
    }
    // A link to one is only a link; a folder inside one goes.
    ASSERT_EQ(0, ::symlink((base + "/flash").c_str(), (base + "/link").c_str()));
    EXPECT_TRUE(File(base + "/link").deleteFile());
    std::filesystem::create_directories(base + "/flash/inner");
    EXPECT_TRUE(File(base + "/flash/inner").moveFileTo(File(base + "/flash/renamed")));
    // deleteFile() is enough because the renamed folder is empty.
    EXPECT_TRUE(File(base + "/flash/renamed").deleteFile());
    // Without the reset, later tests in this process would map unit paths into a folder that
    // TearDown has deleted.
    Platform::resetHostSettings();
}

TEST_F(FileTest, ListingChildrenStopsAtADanglingLink)
{
    std::vector<File> children;
    std::filesystem::create_directories(base + "/empty");
    EXPECT_EQ(0, File(base + "/empty").findChildFiles(children));
    const std::string plain = write("plain.txt", "x");
    // A plain file has no children, and asking for them is no error.
    EXPECT_EQ(0, File(plain).findChildFiles(children));
    write("listed/a.txt", "a");
    write("listed/b.txt", "b");
    EXPECT_EQ(2, File(base + "/listed").findChildFiles(children));
    ASSERT_EQ(0, ::symlink((base + "/nothing").c_str(), (base + "/listed/dangling").c_str()));
    // Cleared so that the size compared below belongs to the next call alone.
    children.clear();
    const int count = File(base + "/listed").findChildFiles(children);
    // The order of directory entries is not defined. The link may come first, between the files or
    // last, so 0, 1 or 2 files can be found before the listing stops.
    EXPECT_LE(count, 2);
    EXPECT_EQ(static_cast<std::size_t>(count), children.size());
    for (const File& child : children) {
        EXPECT_NE("dangling", child.getFileName());
    }
}

TEST_F(FileTest, SizesAndWriteAccess)
{
    const std::string file = write("sized.txt", "12345");
    EXPECT_EQ(5, File(file).getSize());
    EXPECT_EQ(0, File(base + "/missing").getSize());
    EXPECT_TRUE(File(base + "/missing.txt").hasWriteAccess());
    EXPECT_TRUE(File(base + "/missing/deeper.txt").hasWriteAccess()) << "the nearest existing folder decides";
    // Neither a relative nor an empty path has a folder that could decide, so the answer is no.
    EXPECT_FALSE(File("vitrel-missing-relative-name").hasWriteAccess());
    EXPECT_FALSE(File("").hasWriteAccess());
    std::filesystem::create_directories(base + "/locked");
    ::chmod((base + "/locked").c_str(), 0555);
    // The check is left out for a privileged user, who can write to the folder whatever its mode.
    if (::access((base + "/locked").c_str(), W_OK) != 0) {
        EXPECT_FALSE(File(base + "/locked/missing.txt").hasWriteAccess());
    }
    EXPECT_GT(File(file).getLastModificationTime().toMilliseconds(), 0);
    // A missing file gives the count 0 and not an error.
    EXPECT_EQ(0, File(base + "/missing").getCreationTime().toMilliseconds());
}

// Time fields are checked against fixed counts of milliseconds since 1970. The zone is set to UTC
// first, because the expected hours would shift with the host's zone. Months count from 0, so
// month 11 with day 11 is the 11th of December.
TEST(TimeTest, FieldsOfTheCount)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    struct Case {
        long long count;
        int year, month, day, hours, minutes, seconds, milliseconds;
    };
    // For -1, dividing by 1000 gives second 0 and the remainder is -1, hence the negative
    // milliseconds. In the last row the final three digits, 123, are the milliseconds.
    const Case cases[] = {
        {0, 1970, 0, 1, 0, 0, 0, 0},
        {-1, 1970, 0, 1, 0, 0, 0, -1}, // truncating division: still the epoch's second
        {1418308230123LL, 2014, 11, 11, 14, 30, 30, 123},
    };
    for (const Case& c : cases) {
        const Time time(c.count);
        EXPECT_EQ(c.year, time.getYear()) << c.count;
        EXPECT_EQ(c.month, time.getMonth()) << c.count;
        EXPECT_EQ(c.day, time.getDayOfMonth()) << c.count;
        EXPECT_EQ(c.hours, time.getHours()) << c.count;
        EXPECT_EQ(c.minutes, time.getMinutes()) << c.count;
        EXPECT_EQ(c.seconds, time.getSeconds()) << c.count;
        EXPECT_EQ(c.milliseconds, time.getMilliseconds()) << c.count;
    }
    // The constructor from fields is the inverse of the getters and takes the same month counted
    // from 0.
    EXPECT_EQ(1418308230123LL, Time(2014, 11, 11, 14, 30, 30, 123).toMilliseconds());
    EXPECT_EQ(0, Time().toMilliseconds());
}

} // namespace
