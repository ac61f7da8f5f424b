#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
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

    EXPECT_TRUE(first->stillNamed());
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

} // namespace
} // namespace Platform
