#ifndef PLATFORM_SHAREDMEMORY_H
#define PLATFORM_SHAREDMEMORY_H

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/types.h>

namespace Platform {

// A shared-memory object could not be made, found or mapped.
class SharedMemoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One named shared-memory object, mapped read-write and shared, for as long as
// this handle lives. Names follow the system's rule: one leading "/".
class SharedMemory {
public:
    // Removes an object of that name left from an earlier run, creates it
    // afresh for the owner only (mode 0600), zero-filled, of the size.
    static std::unique_ptr<SharedMemory> create(const std::string& name, std::size_t size);
    // Maps an existing object; "Wrong size" when it is not of the size.
    static std::unique_ptr<SharedMemory> open(const std::string& name, std::size_t size);

    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;
    // Unmaps; the name stays.
    ~SharedMemory();

    void* address() const { return m_address; }
    std::size_t size() const { return m_size; }
    const std::string& name() const { return m_name; }

    // What a look at the name finds.
    enum class Naming {
        Named,   // it still leads to this very object
        Gone,    // it was removed, or removed and created anew by someone else
        Unknown, // the look could not be made now: the process or the system
                 // is out of descriptors, which tells nothing of the name
    };
    Naming naming() const;
    // Removes the name, but only while it still leads to this object, so a
    // newer object of the same name is left alone.
    void unlinkName();

private:
    SharedMemory(std::string name, std::string named, int descriptor, void* address, std::size_t size);

    std::string m_name;
    std::string m_systemName;
    int m_descriptor;
    void* m_address;
    std::size_t m_size;
};

// Replaces the system's shm_open for every shared-memory object of the
// process (an empty function puts the system's back), so a test can make a
// look or a creation fail as a loaded system does.
using SharedMemoryOpenHook = std::function<int(const char* name, int flags, mode_t mode)>;
void setSharedMemoryOpenHook(SharedMemoryOpenHook hook);

} // namespace Platform

#endif
