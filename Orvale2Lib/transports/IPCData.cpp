/*
 * Sets up and takes down a shared-memory record whose mutex and conditions work across processes.
 * open publishes a new Mapping under m_lock, and acquire hands out shared ownership of it, so the
 * memory stays mapped while a waiter still uses it. release detaches the Mapping, marks it closed
 * and wakes the waiters on both conditions. Lock passes its results through recover, so a peer's
 * death does not end the use of the record.
 */
#include "transports/IPCData.h"

#include <cerrno>
#include <ctime>
#include <iostream>

namespace OV2 {
namespace {

void logLine(const std::string& text) { std::cout << text << std::endl; }

timespec deadlineAfter(clockid_t clock, std::chrono::milliseconds time)
{
    timespec now{};
    clock_gettime(clock, &now);
    // The part below a second may overflow tv_nsec, so the carry goes to the seconds: 1700 ms from
    // half a second past gives 1200000000 ns, thus 2 more seconds and 200000000 ns.
    const long long nanoseconds = now.tv_nsec + static_cast<long long>(time.count() % 1000) * 1000000LL;
    now.tv_sec += static_cast<time_t>(time.count() / 1000 + nanoseconds / 1000000000LL);
    now.tv_nsec = static_cast<long>(nanoseconds % 1000000000LL);
    return now;
}

// Makes a mutex whose owner died usable again.
int recover(pthread_mutex_t& mutex, int result)
{
    if (result == EOWNERDEAD) {
        // Unlocked without this, a robust mutex would fail each later lock.
        pthread_mutex_consistent(&mutex);
        return 0;
    }
    return result;
}

void initialise(IPCSegment& segment)
{
    pthread_mutexattr_t mutexAttributes;
    pthread_mutexattr_init(&mutexAttributes);
    pthread_mutexattr_setpshared(&mutexAttributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&mutexAttributes, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_init(&segment.mutex, &mutexAttributes);
    pthread_mutexattr_destroy(&mutexAttributes);

    pthread_condattr_t conditionAttributes;
    pthread_condattr_init(&conditionAttributes);
    pthread_condattr_setpshared(&conditionAttributes, PTHREAD_PROCESS_SHARED);
    // waitFor computes its deadline on this clock, so a change of the system time neither
    // stretches nor cuts a wait.
    pthread_condattr_setclock(&conditionAttributes, CLOCK_MONOTONIC);
    pthread_cond_init(&segment.dataWritten, &conditionAttributes);
    pthread_cond_init(&segment.dataTaken, &conditionAttributes);
    pthread_condattr_destroy(&conditionAttributes);
}

} // namespace

IPCData::Lock::Lock(IPCSegment& segment) : m_segment(segment) { lock(); }

IPCData::Lock::~Lock() { unlock(); }

void IPCData::Lock::lock()
{
    if (m_held)
        return;
    recover(m_segment.mutex, pthread_mutex_lock(&m_segment.mutex));
    m_held = true;
}

void IPCData::Lock::unlock()
{
    // Lets the destructor run after an explicit unlock without unlocking twice.
    if (!m_held)
        return;
    pthread_mutex_unlock(&m_segment.mutex);
    m_held = false;
}

bool IPCData::Lock::waitFor(pthread_cond_t& condition, std::chrono::milliseconds time)
{
    const timespec deadline = deadlineAfter(CLOCK_MONOTONIC, time);
    // The wait takes the mutex again and so may also find its owner dead. True also comes for a
    // spurious wake-up, so the caller looks at the record again.
    return recover(m_segment.mutex, pthread_cond_timedwait(&condition, &m_segment.mutex, &deadline)) != ETIMEDOUT;
}

IPCData::IPCData(bool create, const PyxString& name) : m_create(create), m_name(name) {}

IPCData::~IPCData()
{
    release();
    unlinkCreated();
}

std::string IPCData::objectName() const { return "/" + std::string(m_name.c_str(), m_name.size()) + "Shared"; }

void IPCData::open()
{
    const std::string name(m_name.c_str(), m_name.size());
    logLine("open " + name);
    release();
    auto mapping = std::make_shared<Mapping>();
    if (m_create) {
        mapping->memory = Platform::SharedMemory::create(objectName(), sizeof(IPCSegment));
        logLine("Created shared mem " + name);
        mapping->segment = static_cast<IPCSegment*>(mapping->memory->address());
        initialise(*mapping->segment);
    } else {
        // The creating side sets up the mutex and conditions; doing it again here would break
        // threads that already use them.
        mapping->memory = Platform::SharedMemory::open(objectName(), sizeof(IPCSegment));
        logLine("Found shared mem " + name);
        mapping->segment = static_cast<IPCSegment*>(mapping->memory->address());
    }
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_create)
        m_created = mapping;
    m_mapping = std::move(mapping);
}

void IPCData::release()
{
    std::shared_ptr<Mapping> mapping;
    {
        // Only the swap needs m_lock; wake may wait up to 50 ms for the record's mutex, and
        // acquire is not held up by that.
        std::lock_guard<std::mutex> guard(m_lock);
        mapping.swap(m_mapping);
    }
    if (!mapping)
        return;
    // Set before the broadcast, so a woken thread finds it true.
    mapping->closed = true;
    wake(*mapping);
}

void IPCData::unlinkCreated()
{
    std::shared_ptr<Mapping> created;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        created = m_created;
    }
    if (created)
        created->memory->unlinkName();
}

void IPCData::close()
{
    release();
    if (!m_create)
        return;
    // Every close removes the name and says so, a repeated one too; what
    // the name leads to by then is left alone unless it is still ours.
    unlinkCreated();
    logLine("Removed shared mem " + std::string(m_name.c_str(), m_name.size()));
}

std::shared_ptr<IPCData::Mapping> IPCData::acquire() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_mapping;
}

void IPCData::wake(Mapping& mapping)
{
    // Broadcast under the mutex so that a thread about to wait cannot miss
    // it; a peer stuck holding the mutex must not block the close, so the
    // lock is given up after a short while.
    IPCSegment& segment = *mapping.segment;
    // pthread_mutex_timedlock measures its deadline on the realtime clock, unlike the conditions
    // here.
    const timespec deadline = deadlineAfter(CLOCK_REALTIME, std::chrono::milliseconds(50));
    const bool locked = recover(segment.mutex, pthread_mutex_timedlock(&segment.mutex, &deadline)) == 0;
    pthread_cond_broadcast(&segment.dataWritten);
    pthread_cond_broadcast(&segment.dataTaken);
    if (locked)
        pthread_mutex_unlock(&segment.mutex);
}

} // namespace OV2
