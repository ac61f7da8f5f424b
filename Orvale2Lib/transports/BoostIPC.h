#ifndef OV2_BOOSTIPC_H
#define OV2_BOOSTIPC_H

#include <atomic>
#include <chrono>

#include "text/PyxString.h"
#include "transports/BoostSocketBase.h"
#include "transports/IPCData.h"

namespace OV2 {

// One side of the shared-memory console channel between the model program
// (server) and the controller program (client). Each direction is one
// segment with a single block slot; a writer puts the next block in only
// after the reader has taken all of the previous one.
//
// Recovery: the server reopens a channel that timed out or was closed with
// reopen(), which replaces both objects. A client notices that its objects
// are no longer the named ones (removed or replaced) while it waits, fails
// its read or write, and connects again to the new ones. A look at the names
// that the system cannot make for want of descriptors leaves the channel as
// it is, on both sides.
class BoostIPC : public BoostSocketBase {
public:
    struct Timings {
        // A write waiting this long for the previous block gives the channel up.
        std::chrono::milliseconds sendTimeout;
        // Pause before a read or write on a closed channel fails.
        std::chrono::milliseconds retryDelay;
        // How often a waiting thread checks that the channel's objects are
        // still the named ones.
        std::chrono::milliseconds livenessPoll;
        // The host's settings (the unit's 10 s and 100 ms).
        static Timings host();
    };

    static constexpr const char* SERVER_TX = "_QuorServerTX";
    static constexpr const char* CLIENT_TX = "_QuorClientTX";

    // The server creates both segments at once (Platform::SharedMemoryError
    // on failure); the client opens nothing until connect().
    BoostIPC(const PyxString& baseName, bool server);
    BoostIPC(const PyxString& baseName, bool server, const Timings& timings);
    ~BoostIPC() override;

    // Client: opens both segments; a failure leaves the channel closed and
    // may be retried.
    void connect();
    // Server: replaces both segments with new ones and opens the channel, so
    // a new client can connect; a failure (Platform::SharedMemoryError)
    // leaves it closed, and reopen() may be called again. Client: connect().
    // Call it when no other thread uses the channel.
    void reopen();

    // Waits for a block and takes up to length bytes of it (at least one).
    // SocketException when the channel is or becomes closed, times out, its
    // objects vanish or are replaced, or the peer left a block that does not
    // fit the payload.
    uint32_t blockingRead(uint8_t* buffer, uint32_t length) override;
    // Puts the bytes in as blocks of at most the payload size and returns
    // length; SocketException when the channel is or becomes closed before
    // every block is in, or the peer takes no block within sendTimeout.
    uint32_t blockingWrite(const uint8_t* buffer, uint32_t length) override;
    void close() override;
    bool isOpen() const override { return m_opened; }
    bool timedOut() const { return m_timedOut; }

private:
    [[noreturn]] void fail(bool logReadFail);
    [[noreturn]] void failClosed(bool logReadFail);
    // Whether either object is seen removed or replaced.
    bool segmentsGone() const;

    IPCData tx;
    IPCData rx;
    std::atomic<bool> m_opened{false};
    std::atomic<bool> m_timedOut{false};
    bool m_server;
    Timings m_timings;
};

} // namespace OV2

#endif
