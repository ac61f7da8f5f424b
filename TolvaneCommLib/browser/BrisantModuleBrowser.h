#ifndef TOLVANE_BRISANTMODULEBROWSER_H
#define TOLVANE_BRISANTMODULEBROWSER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "brisant/Message.h"
#include "brisant/RxMessageStream.h"
#include "brisant/TxMessageStream.h"
#include "browser/ILog.h"
#include "browser/IModuleBrowser.h"
#include "messages/Requests.h"
#include "messages/Responses.h"
#include "ports/IPort.h"
#include "ports/IPortListener.h"

// The client side of the Brisant protocol on a byte port. One exchange runs at
// a time under the browser's recursive lock: the request goes out, then the
// exchange waits (one mutex, a predicate loop, until its deadline) for a
// response with its serial number. Responses with another serial number (late
// answers to exchanges that gave up) are dropped, so one late answer never
// poisons the exchanges after it.
class BrisantModuleBrowser : public IModuleBrowser, public IPortListener {
public:
    using Clock = std::chrono::steady_clock;

    // Complete messages from the receive thread to the waiting exchange,
    // linked through the streams themselves.
    class RxMessageQueue {
    public:
        RxMessageQueue() = default;
        RxMessageQueue(const RxMessageQueue&) = delete;
        RxMessageQueue& operator=(const RxMessageQueue&) = delete;
        ~RxMessageQueue();
        void AddMessage(RxMessageStream* stream);
        // The oldest message, waiting until the deadline for one; 2 without.
        RC GetMessage(Clock::time_point deadline, RxMessageStream** message, ILog* log);

    private:
        std::mutex m_lock;
        std::condition_variable m_added;
        RxMessageStream* m_head = nullptr;
        RxMessageStream* m_tail = nullptr;
    };

    static constexpr int kDefaultResponseWaitMs = 1000;

    // Registers itself as the port's listener.
    BrisantModuleBrowser(Tolvane::String const& name, IPort* port);
    ~BrisantModuleBrowser() override;
    BrisantModuleBrowser(const BrisantModuleBrowser&) = delete;
    BrisantModuleBrowser& operator=(const BrisantModuleBrowser&) = delete;

    void OnDataReceived(char const* data, unsigned long count) override;

    Tolvane::String const& GetName() const override { return m_name; }
    void SetMaxResponseWaitTime(int milliseconds) override { m_maxResponseWait = milliseconds; }

    // "major.minor" of the DSP's protocol; "???" when it does not answer.
    RC GetServerProtocolVersion(Tolvane::String* version);
    // Echo of up to 120 bytes; the count that came back through echoed.
    RC TestServerEcho(char const* data, unsigned int count, char* out, unsigned int* echoed);
    // Echo of one 32-bit word; an echo of another size is an unexpected response.
    RC PingServer(int const& value, int* echoed);
    void HandleAsyncMessage(RxMessageStream*) {}
    void PrintStats() {}
    void ResetStats() {}

    // The exchange's steps.
    RC SendMessage(CBrisantAddress const& address, Message const& message, ILog* log) const;
    template <class T> RC ParseResponse(RxMessageStream* stream, std::unique_ptr<T>* response, ILog* log) const;
    template <class T>
    RC SendRequest(CBrisantAddress const& address, T const& request, unsigned int waitMs,
                   std::unique_ptr<typename T::ResponseType>* response) const;

protected:
    unsigned int ResponseWait() const;

    Tolvane::String m_name;
    IPort* m_port;
    mutable std::recursive_mutex m_lock;
    mutable TxMessageStream m_tx;
    RxMessageStream* m_assembling = nullptr; // touched only by the receive thread
    mutable RxMessageQueue m_asyncQueue;
    mutable RxMessageQueue m_responseQueue;
    std::atomic<int> m_maxResponseWait{kDefaultResponseWaitMs};
};

template <class T>
IModuleBrowser::RC BrisantModuleBrowser::ParseResponse(RxMessageStream* stream, std::unique_ptr<T>* response,
                                                       ILog* log) const
{
    const unsigned int type = Message::GetType(*stream);
    Message::GetSize(*stream);
    const short serial = static_cast<short>(Message::GetSerialNumber(*stream));
    if (type == T::kType) {
        std::unique_ptr<T> parsed(new T(serial));
        if (!parsed->ReadPayload(*stream)) {
            log->Error("Malformed response");
            return kUnexpectedResponse;
        }
        *response = std::move(parsed);
        return kSuccess;
    }
    if (type == Message::kFailureResponse) {
        FailureResponse failure(serial);
        failure.ReadPayload(*stream);
        log->Error(Tolvane::String("server returned failure response: ", failure.text));
        return kFailureResponse;
    }
    log->Error("Unexpected response type");
    return kUnexpectedResponse;
}

template <class T>
IModuleBrowser::RC BrisantModuleBrowser::SendRequest(CBrisantAddress const& address, T const& request,
                                                     unsigned int waitMs,
                                                     std::unique_ptr<typename T::ResponseType>* response) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    NullLog log;
    response->reset();
    RC rc = SendMessage(address, request, &log);
    if (rc != kSuccess) {
        return rc;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        RxMessageStream* message = nullptr;
        rc = m_responseQueue.GetMessage(deadline, &message, &log);
        if (rc != kSuccess) {
            return rc;
        }
        std::unique_ptr<RxMessageStream> owned(message);
        // Responses come without an address: the serial number follows the
        // type byte and the size.
        const unsigned short serial = static_cast<unsigned short>(
            static_cast<unsigned char>(owned->PeekByte(owned->GetAddressLength() + 5)) |
            (static_cast<unsigned char>(owned->PeekByte(owned->GetAddressLength() + 6)) << 8));
        if (serial != static_cast<unsigned short>(request.GetSerialNumber())) {
            log.Error(Tolvane::String(
                Tolvane::String("Response from server had serial number ", Tolvane::String(serial, 1)),
                Tolvane::String(" instead of serial number ",
                                Tolvane::String(static_cast<unsigned short>(request.GetSerialNumber()), 1))));
            continue; // a late answer to an earlier exchange: drop it and keep waiting
        }
        return ParseResponse(owned.get(), response, &log);
    }
}

#endif
