#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "flash/UnitPath.h"
#include "tests/bridge/UsbbridgeProgram.h"
#include "tests/support/VitrelTestClient.h"

namespace {

// Usbbridge on a temporary flash root inside a folder that also holds a
// sentinel outside the flash root, with a test client attached.
class FileRequestsTest : public ::testing::Test {
protected:
    void SetUp() override { start(0); }
    void start(rlim_t fileSizeLimit)
    {
        char pattern[] = "/tmp/vitrel-files-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        folder = pattern;
        flash = folder + "/flash";
        outside = folder + "/outside";
        std::filesystem::create_directories(flash);
        put(outside + "/sentinel.txt", "keep");
        program = std::make_unique<UsbbridgeProgram>(flash, folder + "/usb.sock", fileSizeLimit);
        ASSERT_TRUE(program->started());
        ASSERT_TRUE(client.attach(folder + "/usb.sock"));
        ASSERT_TRUE(program->waitForOutput("USB Inserted\n")) << program->output();
    }
    void TearDown() override
    {
        client.detach();
        program.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static void put(const std::string& path, const std::string& content)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << content;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    VitrelFrame call(const VitrelFrameBuilder& builder)
    {
        VitrelFrame answer;
        EXPECT_TRUE(client.sendFrame(builder.frame()));
        EXPECT_TRUE(client.readAnswer(answer));
        return answer;
    }
    // The failure text, or "" for a success response, or "type N".
    std::string outcome(VitrelFrameBuilder builder)
    {
        const VitrelFrame answer = call(builder);
        VitrelPayloadReader reader(answer.payload);
        reader.s32();
        if (answer.type == 2) {
            return "";
        }
        if (answer.type == 3) {
            return reader.string();
        }
        return "type " + std::to_string(answer.type);
    }
    int64_t open(const std::string& path, int access, int disposition)
    {
        VitrelFrameBuilder builder(10);
        const VitrelFrame answer = call(builder.s32(1).string(path).s8(access).s8(disposition));
        EXPECT_EQ(11, answer.type) << path;
        VitrelPayloadReader reader(answer.payload);
        reader.s32();
        return reader.s64();
    }
    // The data of a read, or the failure text after "!".
    std::string readHandle(int64_t handle, int count)
    {
        VitrelFrameBuilder builder(12);
        const VitrelFrame answer = call(builder.s32(2).s64(handle).s32(count));
        VitrelPayloadReader reader(answer.payload);
        reader.s32();
        if (answer.type == 3) {
            return "!" + reader.string();
        }
        EXPECT_EQ(13, answer.type);
        EXPECT_EQ(handle, reader.s64());
        const int32_t n = reader.s32();
        return std::string(answer.payload.begin() + 16, answer.payload.begin() + 16 + n);
    }
    std::vector<std::string> list(const std::string& path, std::vector<std::string>* folders = nullptr)
    {
        VitrelFrameBuilder builder(17);
        const VitrelFrame answer = call(builder.s32(3).string(path));
        EXPECT_EQ(18, answer.type) << path;
        VitrelPayloadReader reader(answer.payload);
        reader.s32();
        std::vector<std::string> files(static_cast<std::size_t>(reader.s32()));
        for (std::string& name : files) {
            name = reader.string();
        }
        std::vector<std::string> subfolders(static_cast<std::size_t>(reader.s32()));
        for (std::string& name : subfolders) {
            name = reader.string();
        }
        if (folders != nullptr) {
            *folders = subfolders;
        }
        return files;
    }

    std::string folder;
    std::string flash;
    std::string outside;
    std::unique_ptr<UsbbridgeProgram> program;
    VitrelTestClient client;
};

VitrelFrameBuilder entry(int type, bool isFolder, const std::string& path)
{
    VitrelFrameBuilder builder(static_cast<uint16_t>(type));
    builder.s32(1).s8(isFolder ? 1 : 0).string(path);
    return builder;
}

TEST_F(FileRequestsTest, EveryFailureText)
{
    put(flash + "/plain.txt", "x");
    put(flash + "/full/child.txt", "x");
    put(flash + "/stuck/inner.txt", "x");
    ASSERT_EQ(0, ::symlink((flash + "/nothing").c_str(), (flash + "/stuck/dangling").c_str()));
    ASSERT_EQ(0, ::symlink(outside.c_str(), (flash + "/out").c_str()));
    const int64_t readOnly = open("/mnt/nandfs/plain.txt", 1, 1);
    const int64_t beyond = open("/mnt/nandfs/plain.txt", 1, 1);
    ASSERT_EQ("", outcome(VitrelFrameBuilder(15).s32(1).s64(beyond).s64(100).s8(0)));
    struct Case {
        const char* name;
        VitrelFrameBuilder request;
        std::string text;
    };
    const Case cases[] = {
        {"info of the other kind", entry(4, false, "/"), "Entry type does not match request type"},
        {"create over an undeletable folder", entry(7, true, "/mnt/nandfs/stuck").s8(1),
         "The folder already exists and cannot be overwritten."},
        {"create under a file", entry(7, false, "/mnt/nandfs/plain.txt/x").s8(0),
         "The folder could not be created. Please check your permissions."},
        {"move of a missing source", entry(8, false, "/mnt/nandfs/missing").string("/mnt/nandfs/b").s8(0).s8(0),
         "The file or folder does not exist."},
        {"move of a folder as a file", entry(8, false, "/mnt/nandfs/full").string("/mnt/nandfs/b").s8(0).s8(0),
         "The path is not a file."},
        {"move of a file as a folder", entry(8, true, "/mnt/nandfs/plain.txt").string("/mnt/nandfs/b").s8(0).s8(0),
         "The path is not a folder."},
        {"folder copy onto a file", entry(8, true, "/mnt/nandfs/full").string("/mnt/nandfs/plain.txt").s8(1).s8(0),
         "The folder could not be copied."},
        {"file move onto a full folder", entry(8, false, "/mnt/nandfs/plain.txt").string("/mnt/nandfs/full").s8(0).s8(0),
         "The file could not be copied."},
        {"delete of a missing folder", entry(9, true, "/mnt/nandfs/missing").s8(0).s8(0), "The folder does not exist."},
        {"delete of a missing file", entry(9, false, "/mnt/nandfs/missing").s8(0).s8(0), "The file does not exist."},
        {"delete of a full folder", entry(9, true, "/mnt/nandfs/full").s8(0).s8(0), "The folder could not be deleted."},
        {"delete of a full folder as a file", entry(9, false, "/mnt/nandfs/full").s8(0).s8(0),
         "The file could not be deleted."},
        {"listing of a file", VitrelFrameBuilder(17).s32(1).string("/mnt/nandfs/plain.txt"), "The folder does not exist."},
        {"listing with a dangling link", VitrelFrameBuilder(17).s32(1).string("/mnt/nandfs/stuck"),
         "No such file or directory"},
        {"open with disposition 2", VitrelFrameBuilder(10).s32(1).string("/mnt/nandfs/plain.txt").s8(1).s8(2),
         "Bad File Mode."},
        {"open of a missing file", VitrelFrameBuilder(10).s32(1).string("/mnt/nandfs/missing").s8(1).s8(1),
         "No such file or directory"},
        {"read of an unknown handle", VitrelFrameBuilder(12).s32(1).s64(999).s32(4), "Invalid file descriptor."},
        {"write of an unknown handle", VitrelFrameBuilder(14).s32(1).s64(999).s32(1).s8('x'), "Invalid file descriptor."},
        {"seek of an unknown handle", VitrelFrameBuilder(15).s32(1).s64(999).s64(0).s8(0), "Invalid file descriptor."},
        {"close of an unknown handle", VitrelFrameBuilder(16).s32(1).s64(999), "Invalid file descriptor."},
        {"read beyond the end", VitrelFrameBuilder(12).s32(1).s64(beyond).s32(4), "Input/output error"},
        {"write to a read-only handle", VitrelFrameBuilder(14).s32(1).s64(readOnly).s32(1).s8('x'), "Bad file descriptor"},
        {"write count past the data", VitrelFrameBuilder(14).s32(1).s64(readOnly).s32(5).s8('x'), "Malformed request."},
        {"write count negative", VitrelFrameBuilder(14).s32(1).s64(readOnly).s32(-1).s8('x'), "Malformed request."},
        {"seek before the start", VitrelFrameBuilder(15).s32(1).s64(readOnly).s64(-5).s8(0), "Unable to seek file."},
        {"relative path", entry(4, false, "mnt/nandfs/plain.txt"), Platform::kUnitPathRefusedText},
        {"link out of the flash root", entry(7, false, "/mnt/nandfs/out/new.txt").s8(0), Platform::kUnitPathRefusedText},
        {"destination out of the flash root",
         entry(8, false, "/mnt/nandfs/plain.txt").string("/mnt/nandfs/out/copy.txt").s8(1).s8(0),
         Platform::kUnitPathRefusedText},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, outcome(c.request)) << c.name;
    }
    EXPECT_EQ("x", read(flash + "/plain.txt")) << "nothing was written";
    EXPECT_FALSE(std::filesystem::exists(outside + "/new.txt"));
    EXPECT_FALSE(std::filesystem::exists(outside + "/copy.txt"));
}

TEST_F(FileRequestsTest, HandlesReadWriteAndSeekAsSpecified)
{
    put(flash + "/ten.txt", "0123456789");
    const int64_t first = open("/mnt/nandfs/ten.txt", 1, 1);
    const int64_t second = open("/mnt/nandfs/ten.txt", 1, 1);
    EXPECT_NE(first, second);
    EXPECT_EQ("0123", readHandle(first, 4));
    EXPECT_EQ("4567", readHandle(first, 4));
    EXPECT_EQ("89", readHandle(first, 4));
    EXPECT_EQ("", readHandle(first, 4));
    EXPECT_EQ("01", readHandle(second, 2)) << "each handle has its own position";

    const int64_t writer = open("/mnt/nandfs/ten.txt", 2, 1);
    EXPECT_EQ("", outcome(VitrelFrameBuilder(15).s32(1).s64(writer).s64(12).s8(0)));
    EXPECT_EQ("", outcome(VitrelFrameBuilder(14).s32(1).s64(writer).s32(2).raw({'A', 'B'})));
    EXPECT_EQ(std::string("0123456789\0\0AB", 14), read(flash + "/ten.txt"));
    EXPECT_EQ("", outcome(VitrelFrameBuilder(15).s32(1).s64(second).s64(-2).s8(2)));
    EXPECT_EQ("AB", readHandle(second, 10));
    EXPECT_EQ("", outcome(VitrelFrameBuilder(16).s32(1).s64(second)));
    EXPECT_EQ("!Invalid file descriptor.", readHandle(second, 1));

    // More than a frame holds: EIO, and the position is back for a smaller retry.
    put(flash + "/big.bin", std::string(9000, 'b') + "tail");
    const int64_t big = open("/mnt/nandfs/big.bin", 1, 1);
    EXPECT_EQ("!Input/output error", readHandle(big, 9000));
    EXPECT_EQ(std::string(8000, 'b'), readHandle(big, 8000));

    EXPECT_EQ("No such file or directory",
              outcome(VitrelFrameBuilder(10).s32(1).string("/mnt/nandfs/new/made.txt").s8(2).s8(0)))
        << "disposition 0 makes no folders";
    const int64_t made = open("/mnt/nandfs/made.txt", 2, 0);
    EXPECT_EQ("", outcome(VitrelFrameBuilder(14).s32(1).s64(made).s32(3).raw({'n', 'e', 'w'})));
    EXPECT_EQ("new", read(flash + "/made.txt"));

    // A suspend closes every handle.
    client.suspend();
    ASSERT_TRUE(program->waitForOutput("USB Removed\n")) << program->output();
    client.resume();
    // Back again: the first "USB Inserted" may have come before the banner.
    ASSERT_TRUE(program->waitForOutput("USB Removed\nUSB Inserted\n")) << program->output();
    EXPECT_EQ("!Invalid file descriptor.", readHandle(first, 1));
}

TEST_F(FileRequestsTest, EntryInfoAndTreeRequests)
{
    const VitrelFrame missing = call(entry(4, true, "/mnt/nandfs/missing/../missing"));
    ASSERT_EQ(5, missing.type);
    std::vector<unsigned char> expected = {1, 0, 0, 0, 1};
    const std::string path = "/mnt/nandfs/missing/../missing";
    expected.push_back(static_cast<unsigned char>(path.size()));
    expected.insert(expected.end(), {0, 0, 0});
    expected.insert(expected.end(), path.begin(), path.end());
    expected.insert(expected.end(), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int stamp = 0; stamp < 3; ++stamp) {
        expected.insert(expected.end(), {0xB2, 0x07, 0, 1, 0, 0}); // 1970-01-01 00:00
    }
    EXPECT_EQ(expected, missing.payload) << "the unit path as sent, exists false, size 0, writable, time 0";

    EXPECT_EQ("", outcome(entry(7, true, "/mnt/nandfs/a/b/c").s8(0)));
    EXPECT_TRUE(std::filesystem::is_directory(flash + "/a/b/c"));
    put(flash + "/a/b/c/f.txt", "data");
    EXPECT_EQ("", outcome(entry(7, false, "/mnt/nandfs/a/b/c/f.txt").s8(0)));
    EXPECT_EQ("data", read(flash + "/a/b/c/f.txt"));
    EXPECT_EQ("", outcome(entry(7, false, "/mnt/nandfs/a/b/c/f.txt").s8(1)));
    EXPECT_EQ("", read(flash + "/a/b/c/f.txt"));
    EXPECT_EQ("", outcome(entry(8, true, "/mnt/nandfs/a").string("/mnt/nandfs/copy").s8(1).s8(0)));
    EXPECT_TRUE(std::filesystem::exists(flash + "/copy/b/c/f.txt"));
    EXPECT_EQ("", outcome(entry(8, true, "/mnt/nandfs/copy").string("/mnt/nandfs/moved").s8(0).s8(0)));
    EXPECT_FALSE(std::filesystem::exists(flash + "/copy"));
    EXPECT_TRUE(std::filesystem::exists(flash + "/moved/b/c/f.txt"));
    EXPECT_EQ("", outcome(entry(7, false, "/mnt/nandfs/moved").s8(1))) << "a folder replaced by a file";
    EXPECT_TRUE(std::filesystem::is_regular_file(flash + "/moved"));
    EXPECT_EQ("", outcome(entry(9, false, "/mnt/nandfs/a").s8(1).s8(0)));
    EXPECT_FALSE(std::filesystem::exists(flash + "/a"));

    put(flash + "/listed/one.txt", "1");
    put(flash + "/listed/two.txt", "2");
    std::filesystem::create_directories(flash + "/listed/sub");
    std::vector<std::string> folders;
    const std::vector<std::string> files = list("/mnt/nandfs/listed/", &folders);
    EXPECT_EQ((std::set<std::string>{"one.txt", "two.txt"}), std::set<std::string>(files.begin(), files.end()));
    EXPECT_EQ(std::vector<std::string>{"sub"}, folders);
}

TEST_F(FileRequestsTest, EveryPathStaysInsideTheFlashRoot)
{
    std::vector<std::string> folders;
    list("/", &folders);
    EXPECT_EQ((std::set<std::string>{"dev", "mnt"}), std::set<std::string>(folders.begin(), folders.end()));
    list("/mnt", &folders);
    EXPECT_EQ((std::set<std::string>{"nandfs", "sdfs"}), std::set<std::string>(folders.begin(), folders.end()));

    const std::string other = flash + "/" + Platform::kUnitOtherFileSystemsFolder;
    EXPECT_EQ("", outcome(entry(7, false, "/dev/shmem/x").s8(0)));
    EXPECT_EQ("", outcome(entry(7, false, "/mnt/sdfs/LoopraStereo/y").s8(0)));
    EXPECT_TRUE(std::filesystem::exists(other + "/dev/shmem/x"));
    EXPECT_TRUE(std::filesystem::exists(other + "/mnt/sdfs/LoopraStereo/y"));

    for (const char* path : {"/mnt/nandfs/../../etc/passwd", "/etc/hostname"}) {
        EXPECT_EQ("No such file or directory",
                  outcome(VitrelFrameBuilder(10).s32(1).string(path).s8(1).s8(1)))
            << path;
    }
    EXPECT_EQ(Platform::kUnitPathRefusedText, outcome(VitrelFrameBuilder(17).s32(1).string("relative")));

    // A folder holding a link to the folder outside: copied and deleted
    // without the sentinel being touched.
    put(flash + "/holder/own.txt", "own");
    ASSERT_EQ(0, ::symlink(outside.c_str(), (flash + "/holder/link").c_str()));
    EXPECT_EQ(Platform::kUnitPathRefusedText, outcome(VitrelFrameBuilder(17).s32(1).string("/mnt/nandfs/holder/link")));
    EXPECT_EQ("", outcome(entry(8, true, "/mnt/nandfs/holder").string("/mnt/nandfs/held").s8(1).s8(0)));
    EXPECT_TRUE(std::filesystem::exists(flash + "/held/own.txt"));
    EXPECT_FALSE(std::filesystem::exists(flash + "/held/link"));
    EXPECT_EQ("", outcome(entry(9, true, "/mnt/nandfs/holder").s8(1).s8(0)));
    EXPECT_FALSE(std::filesystem::exists(flash + "/holder"));
    EXPECT_EQ("keep", read(outside + "/sentinel.txt"));
}

// A path holding a NUL byte would reach the system calls cut at the NUL;
// every request kind that names a path refuses it before anything is done.
TEST_F(FileRequestsTest, APathWithANulByteIsRefusedByEveryRequestKind)
{
    put(flash + "/keep/file.txt", "kept");
    const std::string nul = std::string("/mnt/nandfs/keep\0", 17);
    struct Case {
        const char* kind;
        VitrelFrameBuilder request;
    };
    const Case cases[] = {
        {"entry info", entry(4, true, nul)},
        {"create over a folder", entry(7, true, nul).s8(1)},
        {"create a file", entry(7, false, nul + "/new").s8(0)},
        {"move from", entry(8, true, nul).string("/mnt/nandfs/moved").s8(0).s8(1)},
        {"move onto", entry(8, true, "/mnt/nandfs/keep").string(nul).s8(1).s8(1)},
        {"delete", entry(9, true, nul).s8(1).s8(0)},
        {"open", VitrelFrameBuilder(10).s32(1).string(nul + "/file.txt").s8(2).s8(0)},
        {"folder contents", VitrelFrameBuilder(17).s32(1).string(nul)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Platform::kUnitPathRefusedText, outcome(c.request)) << c.kind;
        EXPECT_EQ("kept", read(flash + "/keep/file.txt")) << c.kind;
        EXPECT_FALSE(std::filesystem::exists(flash + "/moved")) << c.kind;
        EXPECT_FALSE(std::filesystem::exists(flash + "/keep/new")) << c.kind;
    }
    // The frame as a host sent it: a recursive delete of "/" and a NUL. The
    // bridge answers it and goes on answering.
    ASSERT_TRUE(client.sendFrame({0x09, 0x00, 0x0d, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x02, 0x00, 0x00,
                                  0x00, 0x2f, 0x00, 0x01, 0x00}));
    VitrelFrame answer;
    ASSERT_TRUE(client.readAnswer(answer));
    EXPECT_EQ(3, answer.type);
    EXPECT_EQ(1, call(VitrelFrameBuilder(0).s32(2)).type) << "who am I still answered";
    EXPECT_EQ("kept", read(flash + "/keep/file.txt"));
}

// The folders the unit mounts its file systems on can be emptied but not
// removed or renamed: their contents go as asked, the folder itself stays.
TEST_F(FileRequestsTest, MountPointsAreEmptiedButNeverRemovedOrMoved)
{
    const std::string other = flash + "/" + Platform::kUnitOtherFileSystemsFolder;
    // What is left in a folder: its entries' names.
    auto names = [](const std::string& path) {
        std::set<std::string> found;
        for (const auto& item : std::filesystem::directory_iterator(path)) {
            found.insert(item.path().filename().string());
        }
        return found;
    };
    // The flash root also holds the stand-in of the other file systems,
    // which is a mount point of its own.
    const std::set<std::string> onlyTheStandIn{Platform::kUnitOtherFileSystemsFolder};
    struct Case {
        const char* unitPath;
        std::string hostPath;
        std::set<std::string> left;
        const char* moveTo;
        std::string moveToHost;
    };
    const Case cases[] = {
        {"/mnt/nandfs", flash, onlyTheStandIn, "/mnt/sdfs/moved", other + "/mnt/sdfs/moved"},
        {"/mnt/sdfs", other + "/mnt/sdfs", {}, "/mnt/nandfs/moved", flash + "/moved"},
        {"/dev/shmem", other + "/dev/shmem", {}, "/mnt/nandfs/moved", flash + "/moved"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ("", outcome(entry(7, false, std::string(c.unitPath) + "/sub/file.txt").s8(0))) << c.unitPath;
        EXPECT_EQ("The folder could not be copied.", outcome(entry(8, true, c.unitPath).string(c.moveTo).s8(0).s8(0)))
            << c.unitPath;
        EXPECT_TRUE(std::filesystem::exists(c.hostPath + "/sub/file.txt")) << c.unitPath;
        EXPECT_FALSE(std::filesystem::exists(c.moveToHost)) << "no stray entry: " << c.unitPath;

        EXPECT_EQ("The folder could not be deleted.", outcome(entry(9, true, c.unitPath).s8(1).s8(0))) << c.unitPath;
        EXPECT_TRUE(std::filesystem::is_directory(c.hostPath)) << c.unitPath;
        EXPECT_EQ(c.left, names(c.hostPath)) << c.unitPath;
    }
    // A folder inside one is the host's to manage.
    EXPECT_EQ("", outcome(entry(7, true, "/mnt/sdfs/inner").s8(0)));
    EXPECT_EQ("", outcome(entry(8, true, "/mnt/sdfs/inner").string("/mnt/nandfs/inner").s8(0).s8(0)));
    EXPECT_EQ("", outcome(entry(9, true, "/mnt/nandfs/inner").s8(1).s8(0)));
    EXPECT_EQ(onlyTheStandIn, names(flash));
    // Overwriting the flash root's folder empties it and then fails.
    put(flash + "/usr/x.txt", "x");
    EXPECT_EQ("The folder already exists and cannot be overwritten.", outcome(entry(7, true, "/mnt/nandfs").s8(1)));
    EXPECT_TRUE(std::filesystem::is_directory(flash));
    EXPECT_FALSE(std::filesystem::exists(flash + "/usr"));
}

TEST_F(FileRequestsTest, AListingThatDoesNotFitOneFrameFails)
{
    for (int i = 0; i < 2000; ++i) {
        put(flash + "/many/" + std::string(60, 'n') + std::to_string(i), "");
    }
    EXPECT_EQ("Message too long", outcome(VitrelFrameBuilder(17).s32(1).string("/mnt/nandfs/many")));
    const std::string longPath = "/mnt/nandfs/" + std::string(8150, 'p');
    EXPECT_EQ("Message too long", outcome(entry(4, false, longPath)));
}

class FileSizeLimitTest : public FileRequestsTest {
protected:
    void SetUp() override { start(100); }
};

TEST_F(FileSizeLimitTest, APartialWriteIsReported)
{
    put(flash + "/limited.bin", "");
    const int64_t handle = open("/mnt/nandfs/limited.bin", 2, 1);
    ASSERT_EQ("", outcome(VitrelFrameBuilder(15).s32(1).s64(handle).s64(99).s8(0)));
    EXPECT_EQ("couldn't write all requested bytes.",
              outcome(VitrelFrameBuilder(14).s32(1).s64(handle).s32(2).raw({'a', 'b'})));
    EXPECT_EQ(100u, std::filesystem::file_size(flash + "/limited.bin"));
}

TEST_F(FileRequestsTest, LaunchedProgramsDoNotInheritOpenFiles)
{
    put(flash + "/held.txt", "x");
    const int64_t handle = open("/mnt/nandfs/held.txt", 1, 1);
    // The shell may hold a descriptor of that number itself (its script's,
    // say, where the bridge's descriptors run high): only one that names the
    // held file counts.
    put(flash + "/bin/probe", "#!/bin/sh\ncase \"$(readlink /proc/$$/fd/" + std::to_string(handle) +
                                  ")\" in */held.txt) exit 1 ;; esac\nexit 0\n");
    ::chmod((flash + "/bin/probe").c_str(), 0755);
    const VitrelFrame launched = call(VitrelFrameBuilder(23).s32(1).string("/mnt/nandfs/bin/probe").s32(0).s8(0));
    ASSERT_EQ(24, launched.type);
    VitrelFrame ended;
    ASSERT_TRUE(client.readAnswer(ended));
    ASSERT_EQ(0x8000, ended.type);
    VitrelPayloadReader reader(ended.payload);
    reader.s64();
    EXPECT_EQ(0, reader.s32()) << "the launched program saw the host's open file";
}

} // namespace
