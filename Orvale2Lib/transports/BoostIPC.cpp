#include "transports/BoostIPC.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <thread>

#include "exceptions/Exceptions.h"
#include "settings/HostSettings.h"

namespace OV2 {
namespace {

void logLine(const char* text) { std::cout << text << std::endl; }

PyxString segmentName(const PyxString& baseName, const char* suffix) { return PyxString(baseName + suffix); }

} // namespace

BoostIPC::Timings BoostIPC::Timings::host()
{
    return Timings{std::chrono::milliseconds(Platform::ipcSendTimeoutMs()),
                   std::chrono::milliseconds(Platform::ipcRetryDelayMs()), std::chrono::milliseconds(250)};
}

BoostIPC::BoostIPC(const PyxString& baseName, bool server) : BoostIPC(baseName, server, Timings::host()) {}

BoostIPC::BoostIPC(const PyxString& baseName, bool server, const Timings& timings)
    : tx(server, segmentName(baseName, server ? SERVER_TX : CLIENT_TX)),
      rx(server, segmentName(baseName, server ? CLIENT_TX : SERVER_TX)), m_server(server), m_timings(timings)
{
    if (server) {
        tx.open();
        rx.open();
        m_opened = true;
    }
}

BoostIPC::~BoostIPC() = default;

void BoostIPC::connect()
{
    logLine("connect IPC ");
    try {
        tx.open();
        rx.open();
        m_opened = true;
    } catch (const std::exception&) {
        // Missing, foreign or half-made segments: stay closed, so the next
        // read or write fails and the caller tries again later.
        m_opened = false;
        tx.close();
        rx.close();
    }
}

void BoostIPC::reopen()
{
    if (!m_server) {
        connect();
        return;
    }
    close();
    tx.open();
    rx.open();
    m_timedOut = false;
    m_opened = true;
}

void BoostIPC::fail(bool logReadFail)
{
    if (logReadFail)
        logLine("IPC Read fail");
    throw SocketException();
}

void BoostIPC::failClosed(bool logReadFail)
{
    std::this_thread::sleep_for(m_timings.retryDelay);
    fail(logReadFail);
}

bool BoostIPC::segmentsGone() const
{
    const auto sending = tx.acquire();
    const auto receiving = rx.acquire();
    // A look that cannot be made (no descriptor free) is no sign the peer
    // left: the channel stays, and the next poll looks again.
    using Naming = Platform::SharedMemory::Naming;
    return !sending || !receiving || sending->memory->naming() == Naming::Gone ||
           receiving->memory->naming() == Naming::Gone;
}

uint32_t BoostIPC::blockingRead(uint8_t* buffer, uint32_t length)
{
    const auto mapping = m_opened ? rx.acquire() : nullptr;
    if (!mapping)
        failClosed(true);
    IPCSegment& segment = *mapping->segment;
    IPCData::Lock lock(segment);
    for (;;) {
        if (mapping->closed || !m_opened)
            fail(true);
        if (segment.pending != 0)
            break;
        // A peer's close wakes us without data; a peer that vanished
        // without a word is found by the periodic look at the names.
        if (!lock.waitFor(segment.dataWritten, m_timings.livenessPoll) && segmentsGone()) {
            m_opened = false;
            fail(true);
        }
    }
    const uint32_t pending = segment.pending;
    const uint32_t offset = segment.readOffset;
    if (uint64_t(offset) + pending > IPCSegment::PAYLOAD_SIZE) {
        // The record was not written by a sound peer: nothing in it can be
        // trusted any more.
        m_opened = false;
        fail(true);
    }
    const uint32_t taken = std::min(length, pending);
    std::memcpy(buffer, segment.payload + offset, taken);
    segment.readOffset = offset + taken;
    segment.pending = pending - taken;
    // After the mutex: the writer it wakes finds it free.
    lock.unlock();
    pthread_cond_broadcast(&segment.dataTaken);
    return taken;
}

uint32_t BoostIPC::blockingWrite(const uint8_t* buffer, uint32_t length)
{
    const auto mapping = m_opened ? tx.acquire() : nullptr;
    if (!mapping)
        failClosed(false);
    if (length == 0)
        return 0;
    IPCSegment& segment = *mapping->segment;
    IPCData::Lock lock(segment);
    uint32_t written = 0;
    while (written < length) {
        const auto deadline = std::chrono::steady_clock::now() + m_timings.sendTimeout;
        for (;;) {
            if (mapping->closed || !m_opened)
                fail(false);
            if (segment.pending == 0)
                break;
            const auto now = std::chrono::steady_clock::now();
            if (now >= deadline) {
                logLine("Timeout sending to IPC");
                m_opened = false;
                m_timedOut = true;
                // Our own reader must not wait for a peer that has gone.
                if (const auto receiving = rx.acquire())
                    pthread_cond_broadcast(&receiving->segment->dataWritten);
                fail(false);
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) + std::chrono::milliseconds(1);
            if (!lock.waitFor(segment.dataTaken, std::min(left, m_timings.livenessPoll)) && segmentsGone()) {
                m_opened = false;
                fail(false);
            }
        }
        const uint32_t block = std::min(length - written, IPCSegment::PAYLOAD_SIZE);
        std::memcpy(segment.payload, buffer + written, block);
        segment.readOffset = 0;
        segment.pending = block;
        written += block;
        // After the mutex: the reader it wakes finds it free.
        lock.unlock();
        pthread_cond_broadcast(&segment.dataWritten);
        if (written < length)
            lock.lock();
    }
    return length;
}

void BoostIPC::close()
{
    logLine("close IPC ");
    m_opened = false;
    tx.close();
    rx.close();
    logLine("closed IPC ");
}

} // namespace OV2
