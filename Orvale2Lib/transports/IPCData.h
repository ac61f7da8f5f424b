#ifndef OV2_IPCDATA_H
#define OV2_IPCDATA_H

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

#include "shm/SharedMemory.h"
#include "text/PyxString.h"
#include "transports/IPCSegment.h"

namespace OV2 {

// One direction of a console channel: a named shared-memory object holding
// an IPCSegment. The creating side (the server) owns the name.
class IPCData {
public:
    // One opening of the segment. A thread that waits on the record holds
    // this, so a close() from another thread never unmaps memory under it.
    struct Mapping {
        std::unique_ptr<Platform::SharedMemory> memory;
        IPCSegment* segment = nullptr;
        std::atomic<bool> closed{false};
    };

    IPCData(bool create, const PyxString& name);
    IPCData(const IPCData&) = delete;
    IPCData& operator=(const IPCData&) = delete;
    // Removes the name when this side created it and it is still its own.
    ~IPCData();

    // Creating side: replaces any object of the name with a fresh, zeroed,
    // owner-only one and sets up its mutex and conditions. Opening side: maps
    // the existing object, which must be of the record's size.
    // Platform::SharedMemoryError on failure. A previous opening is closed.
    void open();
    // Marks the opening closed and wakes every thread that waits on the
    // record, in either process. The creating side removes the name, on
    // every call (a repeated one too, while the name still leads to the
    // object it created) and logs it each time; the opening side never
    // does, so a client cannot take the server's names.
    void close();

    // The current opening, or null when closed.
    std::shared_ptr<Mapping> acquire() const;
    // The object's name: "/", the segment name, "Shared".
    std::string objectName() const;
    const PyxString& name() const { return m_name; }

    // The record's locking, shared by both sides of the channel: a peer that
    // died holding the mutex leaves it to the next locker.
    class Lock {
    public:
        explicit Lock(IPCSegment& segment);
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        ~Lock();
        // Waits on the condition until it is raised or the time has passed;
        // false on time-out.
        bool waitFor(pthread_cond_t& condition, std::chrono::milliseconds time);
        // Lets the mutex go before the end of the scope (so a waiter woken
        // next does not wake only to wait for it), and takes it again.
        void unlock();
        void lock();

    private:
        IPCSegment& m_segment;
        bool m_held = false;
    };

private:
    // Ends the current opening, if any: marks it closed and wakes its waiters.
    void release();
    // Removes the name of the creating side's last object while it leads there.
    void unlinkCreated();
    static void wake(Mapping& mapping);

    bool m_create;
    PyxString m_name;
    mutable std::mutex m_lock;
    std::shared_ptr<Mapping> m_mapping;
    // The creating side's last object, kept so that every close (and the
    // destructor) can remove its name while the name still leads to it.
    std::shared_ptr<Mapping> m_created;
};

} // namespace OV2

#endif
