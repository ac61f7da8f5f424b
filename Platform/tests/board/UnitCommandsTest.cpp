#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "process/ProgramLauncher.h"
#include "settings/HostSettings.h"
#include "system/UnitCommands.h"
#include "tests/board/BoardFixture.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

class UnitCommandsTest : public test::BoardTest {
protected:
    void SetUp() override
    {
        test::BoardTest::SetUp();
        char pattern[] = "/tmp/unit-commands-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        base = pattern;
        root = base + "/flash";
        outside = base + "/outside";
        fs::create_directories(root + "/pelkoftp/presets/sub");
        fs::create_directories(root + "/usr/factorytunings");
        fs::create_directories(outside);
        setFlashRoot(root);
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(base, ignored);
        test::BoardTest::TearDown();
    }
    static void lay(const std::string& path, const std::string& text = "x") { std::ofstream(path) << text; }

    std::string base;
    std::string root;
    std::string outside;
};

TEST_F(UnitCommandsTest, RemovalsActOnlyStrictlyUnderTheFlashRoot)
{
    lay(outside + "/keep.txt");
    lay(root + "/PelkoLockOut.xml");
    fs::create_symlink(outside, root + "/pelkoftp/escape");
    struct RemovalCase {
        const char* unitPath;
        bool tree;
        bool acts;
    };
    const std::vector<RemovalCase> cases = {
        {"/mnt/nandfs", true, false},             // the root itself
        {"/mnt/nandfs/", true, false},
        {"/mnt/nandfs/..", true, false},          // lexically outside
        {"/mnt/nandfs/../../tmp", true, false},
        {"/tmp", true, false},                    // another file system
        {"mnt/nandfs/pelkoftp", true, false},     // relative
        {"/mnt/nandfs/pelkoftp/escape/keep.txt", false, false}, // through a link out of the root
        {"/mnt/nandfs/pelkoftp/presets", false, false},         // "rm" takes no folder
        {"/mnt/nandfs/PelkoLockOut.xml", false, true},
        {"/mnt/nandfs/pelkoftp/presets", true, true},
    };
    for (const RemovalCase& c : cases) {
        const bool acted = c.tree ? removeUnitTree(c.unitPath) : removeUnitFile(c.unitPath);
        EXPECT_EQ(c.acts, acted) << c.unitPath;
    }
    EXPECT_TRUE(fs::exists(outside + "/keep.txt"));
    EXPECT_TRUE(fs::exists(root + "/usr/factorytunings"));
    EXPECT_FALSE(fs::exists(root + "/PelkoLockOut.xml"));
    EXPECT_FALSE(fs::exists(root + "/pelkoftp/presets"));
    // A tree removal takes a link away without following it.
    EXPECT_TRUE(removeUnitTree("/mnt/nandfs/pelkoftp"));
    EXPECT_TRUE(fs::exists(outside + "/keep.txt"));
}

// Stops dead at a chosen step of a removal, as a power cut would: nothing
// after it runs.
struct PowerCut {};
class CutRemoval : public FileOperations {
public:
    explicit CutRemoval(int cutAt) : m_cutAt(cutAt) {}
    bool rename(const std::string& from, const std::string& to) override
    {
        step();
        return FileOperations::rename(from, to);
    }
    bool syncFolder(const std::string& folder) override
    {
        step();
        return FileOperations::syncFolder(folder);
    }

private:
    void step()
    {
        if (++m_steps == m_cutAt)
            throw PowerCut();
    }
    int m_cutAt;
    int m_steps = 0;
};

TEST_F(UnitCommandsTest, ARemovalCutAtAnyStepLeavesTheTreeWholeOrGone)
{
    const std::string presets = root + "/pelkoftp/presets";
    const std::string aside = root + "/pelkoftp/.presets.removing";
    EXPECT_EQ(aside, removalAside(presets));
    EXPECT_EQ(aside, removalAside(presets + "/"));
    const std::vector<std::string> files = {"/Preset_1.preset", "/Preset_2.preset", "/sub/Preset_3.preset"};
    // The first step sets the tree aside; a cut at the second finds it gone
    // from its place before a file of it is removed.
    for (int cutAt : {1, 2}) {
        fs::create_directories(presets + "/sub");
        for (const std::string& file : files)
            lay(presets + file);
        CutRemoval cut(cutAt);
        EXPECT_THROW(removeUnitTree("/mnt/nandfs/pelkoftp/presets", cut), PowerCut) << "cut at " << cutAt;
        if (cutAt == 1) {
            for (const std::string& file : files)
                EXPECT_TRUE(fs::exists(presets + file)) << file;
        } else {
            EXPECT_FALSE(fs::exists(presets));
            for (const std::string& file : files)
                EXPECT_TRUE(fs::exists(aside + file)) << file;
        }
        // The next removal takes what the cut one left, and the tree.
        EXPECT_TRUE(removeUnitTree("/mnt/nandfs/pelkoftp/presets"));
        EXPECT_FALSE(fs::exists(presets));
        EXPECT_FALSE(fs::exists(aside));
    }
    // A removal of nothing leaves what a cut removal left no longer either.
    fs::create_directories(aside);
    EXPECT_TRUE(removeUnitTree("/mnt/nandfs/pelkoftp/presets"));
    EXPECT_FALSE(fs::exists(aside));
}

TEST_F(UnitCommandsTest, CopyCreatesTheFolderAndTakesOnlyRegularHdfFiles)
{
    const std::string factory = root + "/usr/factorytunings";
    lay(factory + "/A.hdf", "tuning A");
    lay(factory + "/B.hdf", "tuning B");
    lay(factory + "/notes.txt");
    lay(factory + "/C.hdf.bak");
    fs::create_directories(factory + "/D.hdf");
    lay(outside + "/secret.hdf");
    fs::create_symlink(outside + "/secret.hdf", factory + "/E.hdf");

    // The folder it makes is written by its owner only, whatever the umask.
    const mode_t mask = ::umask(0);
    EXPECT_TRUE(copyUnitHdfFiles("/mnt/nandfs/usr/factorytunings/", "/mnt/nandfs/pelkoftp/SpeakerTunings/"));
    ::umask(mask);
    struct stat made {};
    ASSERT_EQ(0, ::stat((root + "/pelkoftp/SpeakerTunings").c_str(), &made));
    EXPECT_EQ(0755u, made.st_mode & 07777);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root + "/pelkoftp/SpeakerTunings")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"A.hdf", "B.hdf"}), names);
    std::ifstream copied(root + "/pelkoftp/SpeakerTunings/B.hdf");
    std::string text;
    std::getline(copied, text);
    EXPECT_EQ("tuning B", text);

    // Neither side may leave the flash root.
    EXPECT_FALSE(copyUnitHdfFiles("/mnt/nandfs/../outside", "/mnt/nandfs/pelkoftp/X"));
    EXPECT_FALSE(fs::exists(root + "/pelkoftp/X"));
    EXPECT_FALSE(copyUnitHdfFiles("/mnt/nandfs/usr/factorytunings", "/tmp/elsewhere"));
    // A missing factory folder copies nothing.
    EXPECT_FALSE(copyUnitHdfFiles("/mnt/nandfs/usr/none", "/mnt/nandfs/pelkoftp/Y"));
}

// A child that sleeps until it is ended; its name is that of the program file.
pid_t startSleeper(const std::string& programPath)
{
    pid_t pid = 0;
    EXPECT_EQ(0, startProgram(programPath, {programPath, "30"}, pid));
    return pid;
}

// Whether the child ends by the signal within a minute; one that runs on is
// killed then, so that no sleeper outlives the test.
bool endedBySignal(pid_t pid, int signalNumber)
{
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFSIGNALED(status) && WTERMSIG(status) == signalNumber;
}

TEST_F(UnitCommandsTest, SlayEndsOnlyTheRecordedModelProcess)
{
    // A copy of sleep named as the model program, and one named otherwise.
    const std::string model = base + "/Pelko_Model";
    const std::string other = base + "/Other_Program";
    fs::copy_file("/bin/sleep", model);
    fs::copy_file("/bin/sleep", other);
    fs::permissions(model, fs::perms::owner_all);
    fs::permissions(other, fs::perms::owner_all);

    setModelProcessId(0);
    EXPECT_FALSE(slayModelProgram()); // unset: nothing ended

    const pid_t otherPid = startSleeper(other);
    setModelProcessId(otherPid);
    EXPECT_FALSE(slayModelProgram()); // not the model program
    EXPECT_EQ(0, ::kill(otherPid, 0));
    ::kill(otherPid, SIGKILL);
    EXPECT_TRUE(endedBySignal(otherPid, SIGKILL));

    const pid_t modelPid = startSleeper(model);
    setModelProcessId(modelPid);
    // Give the child the moment it needs to become the program (comm name).
    for (int i = 0; i < 200; ++i) {
        std::ifstream comm("/proc/" + std::to_string(modelPid) + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name == "Pelko_Model") {
            break;
        }
        ::usleep(5000);
    }
    EXPECT_TRUE(slayModelProgram());
    EXPECT_TRUE(endedBySignal(modelPid, SIGTERM));
}

// A program path or an argument holding a NUL byte would reach the program
// cut at the NUL: the start is refused and nothing runs.
TEST_F(UnitCommandsTest, APathOrArgumentWithANulByteStartsNothing)
{
    const std::string tool = base + "/tool";
    const std::string mark = base + "/ran.txt";
    lay(tool, "#!/bin/sh\necho \"$1\" > " + mark + "\n");
    fs::permissions(tool, fs::perms::owner_all);
    struct Case {
        const char* name;
        std::string path;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"path", tool + std::string("\0x", 2), {}},
        {"argument", tool, {tool, std::string("one\0two", 7)}},
    };
    for (const Case& c : cases) {
        pid_t pid = 0;
        const int result = startProgram(c.path, c.arguments, pid);
        EXPECT_EQ(EINVAL, result) << c.name;
        if (result == 0) {
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
        EXPECT_FALSE(fs::exists(mark)) << c.name;
    }
    // The same program without the NUL runs.
    pid_t pid = 0;
    ASSERT_EQ(0, startProgram(tool, {tool, "one"}, pid));
    int status = 0;
    ASSERT_EQ(pid, ::waitpid(pid, &status, 0));
    std::ifstream ran(mark);
    std::string text;
    std::getline(ran, text);
    EXPECT_EQ("one", text);
}

} // namespace
} // namespace Platform
