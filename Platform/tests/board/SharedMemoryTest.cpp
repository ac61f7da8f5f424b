#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "settings/HostSettings.h"
#include "shm/SharedMemory.h"
#include "tests/board/BoardFixture.h"

namespace Platform {
namespace {

using SharedMemoryTest = test::BoardTest;

bool systemHas(const std::string& name)
{
    const int descriptor = ::shm_open(name.c_str(), O_RDONLY, 0);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

TEST_F(SharedMemoryTest, ThePrefixGoesAfterTheLeadingSlashAndKeepsPairsApart)
{
    const std::string name = "/PelkoShmPrefixTest" + std::to_string(::getpid());
    setSharedMemoryPrefix("pairA_");
    auto first = SharedMemory::create(name, 64);
    setSharedMemoryPrefix("pairB_");
    auto second = SharedMemory::create(name, 64);

    const std::string firstName = "/pairA_" + name.substr(1);
    const std::string secondName = "/pairB_" + name.substr(1);
    EXPECT_TRUE(systemHas(firstName));
    EXPECT_TRUE(systemHas(secondName));
    EXPECT_FALSE(systemHas(name));
    EXPECT_EQ(name, first->name());

    static_cast<char*>(first->address())[0] = 'A';
    static_cast<char*>(second->address())[0] = 'B';
    setSharedMemoryPrefix("pairA_");
    auto reopened = SharedMemory::open(name, 64);
    EXPECT_EQ('A', static_cast<const char*>(reopened->address())[0]);

    EXPECT_EQ(SharedMemory::Naming::Named, first->naming());
    first->unlinkName();
    second->unlinkName();
    EXPECT_FALSE(systemHas(firstName));
    EXPECT_FALSE(systemHas(secondName));
}

TEST_F(SharedMemoryTest, WithoutAPrefixTheNameIsTheSystemsName)
{
    ::unsetenv("PELKO_SHM_PREFIX");
    EXPECT_EQ("", sharedMemoryPrefix());
    const std::string name = "/PelkoShmPlainTest" + std::to_string(::getpid());
    auto memory = SharedMemory::create(name, 16);
    EXPECT_TRUE(systemHas(name));
    memory->unlinkName();
    EXPECT_FALSE(systemHas(name));
}

// Puts a look at a name that fails with the error in place while it lives.
struct FailingLook {
    explicit FailingLook(int error)
    {
        setSharedMemoryOpenHook([error](const char* name, int flags, mode_t mode) {
            if ((flags & O_CREAT) == 0 && (flags & O_ACCMODE) == O_RDONLY) {
                errno = error;
                return -1;
            }
            return ::shm_open(name, flags, mode);
        });
    }
    ~FailingLook() { setSharedMemoryOpenHook(nullptr); }
};

// A look that cannot open the name for want of descriptors tells nothing of
// the name; any other failure to open it is taken for the name being gone.
// The object itself still has its name then (which shm_open gives it alone),
// so a removal goes ahead where the look tells nothing, and not where it
// finds the name gone.
TEST_F(SharedMemoryTest, ALookThatFindsNoDescriptorFreeTellsNothing)
{
    const struct {
        int error;
        SharedMemory::Naming naming;
        bool removes;
    } cases[] = {
        {EMFILE, SharedMemory::Naming::Unknown, true},
        {ENFILE, SharedMemory::Naming::Unknown, true},
        {ENOENT, SharedMemory::Naming::Gone, false},
        {EACCES, SharedMemory::Naming::Gone, false},
    };
    const std::string name = "/PelkoShmLookTest" + std::to_string(::getpid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        auto memory = SharedMemory::create(name, 16);
        {
            FailingLook failing(c.error);
            EXPECT_EQ(c.naming, memory->naming());
            memory->unlinkName();
        }
        EXPECT_EQ(c.removes, !systemHas(name));
        ::shm_unlink(name.c_str());
    }
}

TEST_F(SharedMemoryTest, AReplacedOrRemovedNameIsGone)
{
    const std::string name = "/PelkoShmGoneTest" + std::to_string(::getpid());
    auto first = SharedMemory::create(name, 16);
    EXPECT_EQ(SharedMemory::Naming::Named, first->naming());
    auto second = SharedMemory::create(name, 16);
    EXPECT_EQ(SharedMemory::Naming::Gone, first->naming());
    EXPECT_EQ(SharedMemory::Naming::Named, second->naming());
    first->unlinkName();
    EXPECT_TRUE(systemHas(name)) << "the newer object keeps its name";
    second->unlinkName();
    EXPECT_FALSE(systemHas(name));
    EXPECT_EQ(SharedMemory::Naming::Gone, second->naming());
}

// The same without a stand-in: a process whose every descriptor is taken.
TEST_F(SharedMemoryTest, AProcessOutOfDescriptorsCannotTellWhetherANameIsGone)
{
    const std::string name = "/PelkoShmLimitTest" + std::to_string(::getpid());
    auto memory = SharedMemory::create(name, 16);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The lowest free number: every one below it is taken.
        const int lowest = ::open("/dev/null", O_RDONLY);
        if (lowest < 0)
            ::_exit(2);
        ::close(lowest);
        const rlimit limit{static_cast<rlim_t>(lowest), static_cast<rlim_t>(lowest)};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            ::_exit(2);
        if (::shm_open(name.c_str(), O_RDONLY, 0) >= 0 || errno != EMFILE)
            ::_exit(3);
        ::_exit(memory->naming() == SharedMemory::Naming::Unknown ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "1: taken for gone; 2, 3: the limit could not be set up";
    memory->unlinkName();
}

} // namespace
} // namespace Platform
