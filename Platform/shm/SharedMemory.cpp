/*
 * Wraps a POSIX shared-memory object in a handle that owns its descriptor and its mapping.
 * Creating and opening both turn the caller's name into the prefixed system name, open it through
 * a function a test hook can divert, and map the result; a failed open or mapping throws. The
 * descriptor stays open after mapping because the later look at the name compares its device and
 * inode with whatever the name leads to then, and removing the name depends on that answer.
 */
#include "shm/SharedMemory.h"

#include "settings/HostSettings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

std::mutex& hookLock()
{
    static std::mutex lock;
    return lock;
}

SharedMemoryOpenHook& openHook()
{
    static SharedMemoryOpenHook hook;
    return hook;
}

int openName(const std::string& name, int flags, mode_t mode)
{
    SharedMemoryOpenHook hook;
    {
        std::lock_guard<std::mutex> guard(hookLock());
        // Copied under the lock and called outside it, so a hook that itself sets a new hook does
        // not deadlock on this mutex.
        hook = openHook();
    }
    return hook ? hook(name.c_str(), flags, mode) : ::shm_open(name.c_str(), flags, mode);
}

[[noreturn]] void fail(const std::string& what, const std::string& name, int error)
{
    throw SharedMemoryError(what + " " + name + ": " + std::strerror(error));
}

void* mapShared(int descriptor, std::size_t size, const std::string& name)
{
    void* address = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (address == MAP_FAILED) {
        // Saved first, since close may overwrite errno. The descriptor is closed here because no
        // SharedMemory object owns it yet, so no destructor would do it.
        const int error = errno;
        ::close(descriptor);
        fail("mmap", name, error);
    }
    return address;
}

// The name the system sees: the host's prefix goes after the leading "/", so
// "/Foo" with prefix "t1_" is "/t1_Foo".
std::string systemName(const std::string& name)
{
    const std::string prefix = sharedMemoryPrefix();
    if (prefix.empty())
        return name;
    return "/" + prefix + (name.empty() || name[0] != '/' ? name : name.substr(1));
}

bool sameObject(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

SharedMemory::SharedMemory(std::string name, std::string named, int descriptor, void* address, std::size_t size)
    : m_name(std::move(name)), m_systemName(std::move(named)), m_descriptor(descriptor), m_address(address), m_size(size)
{
}

std::unique_ptr<SharedMemory> SharedMemory::create(const std::string& name, std::size_t size)
{
    const std::string named = systemName(name);
    ::shm_unlink(named.c_str());
    // O_EXCL makes the call fail with EEXIST if another process takes the name just after the
    // unlink, instead of quietly sharing that process's object.
    const int descriptor = openName(named, O_CREAT | O_EXCL | O_RDWR, 0600);
    if (descriptor < 0)
        fail("shm_open", name, errno);
    // A new object has length zero, so it needs its size before use: touching a mapped page beyond
    // the end raises SIGBUS.
    if (::ftruncate(descriptor, static_cast<off_t>(size)) != 0) {
        const int error = errno;
        ::close(descriptor);
        ::shm_unlink(named.c_str());
        fail("ftruncate", name, error);
    }
    void* address = nullptr;
    try {
        address = mapShared(descriptor, size, name);
    } catch (...) {
        ::shm_unlink(named.c_str());
        // The descriptor is already closed by mapShared, so the name is all that is left to undo.
        throw;
    }
    return std::unique_ptr<SharedMemory>(new SharedMemory(name, named, descriptor, address, size));
}

std::unique_ptr<SharedMemory> SharedMemory::open(const std::string& name, std::size_t size)
{
    const std::string named = systemName(name);
    const int descriptor = openName(named, O_RDWR, 0);
    if (descriptor < 0)
        fail("shm_open", name, errno);
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && static_cast<std::size_t>(status.st_size) != size) {
        ::close(descriptor);
        throw SharedMemoryError("Wrong size");
    }
    void* address = mapShared(descriptor, size, name);
    return std::unique_ptr<SharedMemory>(new SharedMemory(name, named, descriptor, address, size));
}

SharedMemory::~SharedMemory()
{
    ::munmap(m_address, m_size);
    ::close(m_descriptor);
}

SharedMemory::Naming SharedMemory::naming() const
{
    struct stat mine {};
    // A link count of zero means this object's name was removed, even if a newer object has since
    // taken the same name, so no lookup is needed.
    if (::fstat(m_descriptor, &mine) != 0 || mine.st_nlink == 0)
        return Naming::Gone;
    const int named = openName(m_systemName, O_RDONLY, 0);
    if (named < 0) {
        // A burst of connections may take every descriptor for a while: the
        // name is not gone for that.
        const int error = errno;
        return error == EMFILE || error == ENFILE ? Naming::Unknown : Naming::Gone;
    }
    struct stat current {};
    // Device and inode together identify the object. The open descriptor keeps this one alive, so
    // its inode number cannot pass to a newer object and give a false match.
    const bool same = ::fstat(named, &current) == 0 && sameObject(mine, current);
    ::close(named);
    return same ? Naming::Named : Naming::Gone;
}

void SharedMemory::unlinkName()
{
    // Unknown: the object still has a name (its link count says so), and
    // shm_open gives an object no other, so the name is still this one's.
    if (naming() != Naming::Gone)
        ::shm_unlink(m_systemName.c_str());
}

void setSharedMemoryOpenHook(SharedMemoryOpenHook hook)
{
    std::lock_guard<std::mutex> guard(hookLock());
    openHook() = std::move(hook);
}

} // namespace Platform
