#ifndef TOLVANE_BRISANTMODULEBROWSER_H
#define TOLVANE_BRISANTMODULEBROWSER_H

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore.h>
#include <set>

#include "brisant/Message.h"
#include "brisant/RxMessageStream.h"
#include "brisant/TxMessageStream.h"
#include "browser/ILog.h"
#include "browser/IModuleBrowser.h"
#include "browser/IModuleBrowserListener.h"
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
        RxMessageQueue();
        RxMessageQueue(const RxMessageQueue&) = delete;
        RxMessageQueue& operator=(const RxMessageQueue&) = delete;
        ~RxMessageQueue();
        void AddMessage(RxMessageStream* stream);
        // The oldest message, waiting until the deadline for one; 2 without.
        RC GetMessage(Clock::time_point deadline, RxMessageStream** message, ILog* log);

    private:
        // Counts the messages in the list. The requester sleeps on it, not on
        // a condition of m_lock: woken, it takes the message without being
        // handed a lock first, so no further wake-up goes out.
        sem_t m_count;
        std::mutex m_lock;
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
    String GetGuid() const override { return String("fake-guid"); }
    void SetMaxResponseWaitTime(int milliseconds) override { m_maxResponseWait = milliseconds; }

    RC GetModules(String const& path, std::vector<String>* names) const override;
    RC GetParams(String const& path, std::vector<String>* names) const override;
    RC GetMeters(String const& path, std::vector<String>* names) const override;
    RC GetModuleAddresses(ModuleID const& module, std::vector<ModuleID>* ids) const override;
    RC GetParamAddresses(ModuleID const& module, std::vector<ParamID>* ids) const override;
    RC GetMeterAddresses(ModuleID const& module, std::vector<MeterID>* ids) const override;
    void AddListener(IModuleBrowserListener* listener) override;
    void RemoveListener(IModuleBrowserListener* listener) override;

    RC GetModuleID(String const& path, ModuleID* id) const override;
    RC GetPath(ModuleID const& id, String* path) override;
    RC AddListener(ModuleID const& module, IModuleBrowserListener* listener) override;
    RC RemoveListener(ModuleID const& module, IModuleBrowserListener* listener) override;
    RC RemoveAllListeners(ModuleID const& module) override;
    RC GetName(ModuleID const& id, String* name) const override;

    RC GetParamID(String const& path, ParamID* id) override;
    RC GetPath(ParamID const& id, String* path) override;
    void AddListener(ParamID const& param, IModuleBrowserListener* listener) override;
    void RemoveListener(ParamID const& param, IModuleBrowserListener* listener) override;
    void RemoveAllListeners(ParamID const& param) override;
    RC GetMin(ParamID const& id, float* value) const override;
    RC GetMax(ParamID const& id, float* value) const override;
    RC GetNumTicks(ParamID const& id, int* ticks) const override;
    RC GetDefaultValue(ParamID const& id, float* value) const override;
    RC GetType(ParamID const& id, int* type) const override;
    RC IsAutomatable(ParamID const& id, bool* automatable) const override;
    RC GetDimensions(ParamID const& id, Coordinate* dimensions) const override;
    RC GetValue(ParamID const& id, Coordinate element, float* value) const override;
    RC SetValue(ParamID const& id, float value, Coordinate element, bool flag, bool* accepted) override;
    RC SetValue(ParamID const& id, float value, Coordinate element, void const* context, bool flag,
                bool* accepted) override;
    RC GetName(ParamID const& id, String* name) const override;
    RC GetValueText(ParamID const& id, float value, Coordinate element, String* text) const override;
    RC HasTickValueText(ParamID const& id, bool* has) const override;
    RC GetTickValueText(ParamID const& id, int tick, String* text) const override;
    RC GetUnits(ParamID const& id, String* units) const override;
    RC IsActive(ParamID const& id, bool* active) const override;

    RC GetMeterID(String const& path, MeterID* id) override;
    RC GetPath(MeterID const& id, String* path) override;
    RC GetMin(MeterID const& id, float* value) const override;
    RC GetMax(MeterID const& id, float* value) const override;
    RC GetNumTicks(MeterID const& id, int* ticks) const override;
    RC GetName(MeterID const& id, String* name) const override;
    RC GetValueText(MeterID const& id, float value, Coordinate element, String* text) const override;
    RC HasTickValueText(MeterID const& id, bool* has) const override;
    RC GetTickValueText(MeterID const& id, int tick, String* text) const override;
    RC GetType(MeterID const& id, int* type) const override;
    RC GetUnits(MeterID const& id, String* units) const override;
    RC IsActive(MeterID const& id, bool* active) const override;
    RC GetValue(MeterID const& id, Coordinate element, float* value) const override;
    RC GetDimensions(MeterID const& id, Coordinate* dimensions) const override;

    RC SendPOSpec(ModuleID const& module, String const& className, String const& label) override;
    RC SendPOSpecProperty(ModuleID const& module, String const& label, CProperty const& property) override;
    RC SendRoute(ModuleID const& module, String const& source, unsigned int sourcePort, String const& destination,
                 unsigned int destinationPort, unsigned int last) override;
    RC SendReconfigure(ModuleID const& module) override;

    // "major.minor" of the DSP's protocol; "???" when it does not answer.
    RC GetServerProtocolVersion(Tolvane::String* version);
    // Echo of up to 120 bytes; the count that came back through echoed.
    RC TestServerEcho(char const* data, unsigned int count, char* out, unsigned int* echoed) override;
    // Echo of one 32-bit word; an echo of another size is an unexpected response.
    RC PingServer(int const& value, int* echoed) override;
    void HandleAsyncMessage(RxMessageStream*) {}
    void PrintStats() {}
    void ResetStats() {}

    // The exchange's steps.
    RC SendMessage(CBrisantAddress const& address, Message const& message, ILog* log) const;
    template <class T> RC ParseResponse(RxMessageStream* stream, std::unique_ptr<T>* response, ILog* log) const;
    template <class T>
    RC SendRequest(CBrisantAddress const& address, T const& request, unsigned int waitMs,
                   std::unique_ptr<typename T::ResponseType>* response) const;

    // The listeners of one param.
    struct ParamRelay {
        std::set<IModuleBrowserListener*> listeners;
    };

protected:
    unsigned int ResponseWait() const;
    // Builds the request under the lock (it takes a serial number) and runs the exchange.
    template <class T, class... Args>
    RC Exchange(CBrisantAddress const& to, std::unique_ptr<typename T::ResponseType>* response,
                Args const&... args) const
    {
        std::lock_guard<std::recursive_mutex> guard(m_lock);
        return SendRequest(to, T(args...), ResponseWait(), response);
    }
    // The id of a name inside a module: one address in the answer, or 1.
    RC FindNamed(CBrisantAddress const& module, AddressesResponse const& answer, CBrisantAddress* found) const;
    // A param (or meter) path: the module path before the last "/", the name after it.
    RC ResolveNamed(String const& path, bool param, CBrisantAddress* found) const;
    template <class Request> RC ListGroup(CBrisantAddress const& module, std::vector<CBrisantAddress>* found) const;
    template <class AddressesRequestT, class NameRequest>
    RC GetNamesForGroup(String const& path, std::vector<String>* names) const;
    RC AskInfo(CBrisantAddress const& id, std::unique_ptr<ParamInfoResponse>* answer) const;
    RC AskInfo(CBrisantAddress const& id, std::unique_ptr<MeterInfoResponse>* answer) const;
    RC UpdateParamInfoCache(ParamID const& id) const;
    RC UpdateMeterInfoCache(MeterID const& id) const;
    template <class F> RC WithParamInfo(ParamID const& id, F read) const;
    template <class F> RC WithMeterInfo(MeterID const& id, F read) const;
    template <class Id, class Request> RC CachedPath(std::map<Id, String>& cache, Id const& id, String* path);

    Tolvane::String m_name;
    IPort* m_port;
    mutable std::recursive_mutex m_lock;
    mutable TxMessageStream m_tx;
    RxMessageStream* m_assembling = nullptr; // touched only by the receive thread
    mutable RxMessageQueue m_asyncQueue;
    mutable RxMessageQueue m_responseQueue;
    std::atomic<int> m_maxResponseWait{kDefaultResponseWaitMs};
    std::map<ParamID, std::unique_ptr<ParamRelay>> m_paramRelays;
    std::set<IModuleBrowserListener*> m_globalListeners;
    std::map<ParamID, String> m_paramPaths;
    std::map<ModuleID, String> m_modulePaths;
    std::map<MeterID, String> m_meterPaths;
    mutable CBrisantAddress m_paramInfoAddress;
    mutable std::unique_ptr<ParamInfoResponse> m_paramInfo;
    mutable CBrisantAddress m_meterInfoAddress;
    mutable std::unique_ptr<MeterInfoResponse> m_meterInfo;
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
