#include "browser/BrisantModuleBrowser.h"

#include <cerrno>
#include <cstring>
#include <ctime>

BrisantModuleBrowser::RxMessageQueue::RxMessageQueue() { ::sem_init(&m_count, 0, 0); }

BrisantModuleBrowser::RxMessageQueue::~RxMessageQueue()
{
    while (m_head != nullptr) {
        RxMessageStream* next = m_head->GetNext();
        delete m_head;
        m_head = next;
    }
    ::sem_destroy(&m_count);
}

void BrisantModuleBrowser::RxMessageQueue::AddMessage(RxMessageStream* stream)
{
    stream->SetNext(nullptr);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_tail != nullptr) {
            m_tail->SetNext(stream);
        } else {
            m_head = stream;
        }
        m_tail = stream;
    }
    ::sem_post(&m_count);
}

IModuleBrowser::RC BrisantModuleBrowser::RxMessageQueue::GetMessage(Clock::time_point deadline,
                                                                    RxMessageStream** message, ILog* log)
{
    // The steady clock is the monotonic clock the semaphore waits by.
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch());
    timespec until{};
    until.tv_sec = static_cast<time_t>(sinceEpoch.count() / 1000000000);
    until.tv_nsec = static_cast<long>(sinceEpoch.count() % 1000000000);
    while (::sem_clockwait(&m_count, CLOCK_MONOTONIC, &until) != 0) {
        if (errno != EINTR) {
            log->Error("Timed out waiting for response from server.");
            *message = nullptr;
            return kNoResponse;
        }
    }
    std::lock_guard<std::mutex> guard(m_lock);
    *message = m_head;
    m_head = m_head->GetNext();
    if (m_head == nullptr) {
        m_tail = nullptr;
    }
    return kSuccess;
}

BrisantModuleBrowser::BrisantModuleBrowser(Tolvane::String const& name, IPort* port) : m_name(name), m_port(port)
{
    m_port->SetListener(this);
}

BrisantModuleBrowser::~BrisantModuleBrowser()
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    delete m_assembling; // the owner has stopped the port's deliveries
    m_assembling = nullptr;
}

void BrisantModuleBrowser::OnDataReceived(char const* data, unsigned long count)
{
    if (m_assembling == nullptr) {
        m_assembling = new RxMessageStream;
    }
    // Bytes after the end of the message are dropped: one message per frame.
    m_assembling->Write(data, static_cast<unsigned int>(count));
    if (!m_assembling->IsValid()) {
        return;
    }
    RxMessageStream* complete = m_assembling;
    m_assembling = nullptr;
    (complete->IsAsynchronous() ? m_asyncQueue : m_responseQueue).AddMessage(complete);
}

IModuleBrowser::RC BrisantModuleBrowser::SendMessage(CBrisantAddress const& address, Message const& message,
                                                     ILog* log) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_tx.Clear();
    m_tx.WriteAddress(address, false);
    if (message.Serialize(m_tx) != 0) {
        log->Error("Unable to serialize message for transmission");
        return kFailureResponse;
    }
    m_port->Write(m_tx.GetBuffer(), m_tx.GetCount());
    return kSuccess;
}

unsigned int BrisantModuleBrowser::ResponseWait() const
{
    const int wait = m_maxResponseWait;
    return wait > 0 ? static_cast<unsigned int>(wait) : 0u;
}

IModuleBrowser::RC BrisantModuleBrowser::GetServerProtocolVersion(Tolvane::String* version)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::unique_ptr<ProtocolInfoResponse> response;
    const RC rc = SendRequest(CBrisantAddress(), ProtocolInfoRequest(), ResponseWait(), &response);
    if (rc != kSuccess) {
        *version = Tolvane::String("???");
        return rc;
    }
    *version = Tolvane::String(Tolvane::String(unsigned(response->major), 1), Tolvane::String("."),
                               Tolvane::String(unsigned(response->minor), 1));
    return kSuccess;
}

IModuleBrowser::RC BrisantModuleBrowser::TestServerEcho(char const* data, unsigned int count, char* out,
                                                        unsigned int* echoed)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    *echoed = 0;
    if (count > EchoMessage::kMaxBytes) {
        return kFailureResponse; // does not fit one message: nothing is sent
    }
    std::unique_ptr<EchoMessage> response;
    const RC rc = SendRequest(CBrisantAddress(), EchoMessage(data, count), ResponseWait(), &response);
    if (rc != kSuccess) {
        return rc;
    }
    std::memcpy(out, response->bytes, response->count);
    *echoed = response->count;
    return kSuccess;
}

IModuleBrowser::RC BrisantModuleBrowser::PingServer(int const& value, int* echoed)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    *echoed = 0;
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    std::unique_ptr<EchoMessage> response;
    const RC rc = SendRequest(CBrisantAddress(), EchoMessage(bytes, 4), ResponseWait(), &response);
    if (rc != kSuccess) {
        return rc;
    }
    if (response->count != 4) {
        return kUnexpectedResponse;
    }
    std::memcpy(echoed, response->bytes, 4);
    return kSuccess;
}

// --- paths and names ------------------------------------------------------

namespace {

using String = Tolvane::String;

// No DSP lists more than this many pages; a longer listing is a DSP fault.
constexpr int kMaxPages = 1024;

std::string text(String const& s) { return std::string(s.c_str(), s.length()); }

} // namespace

IModuleBrowser::RC BrisantModuleBrowser::FindNamed(CBrisantAddress const&, AddressesResponse const& answer,
                                                   CBrisantAddress* found) const
{
    if (answer.addresses.GetCount() != 1 || answer.addresses.GetHead()->element.GetSize() == 0) {
        return kNotResolved;
    }
    *found = answer.addresses.GetHead()->element;
    return kSuccess;
}

// A name the DSP refuses with a failure response is not found (1); a link
// that does not answer keeps its own result, so a dead DSP is not mistaken
// for a missing name.
static IModuleBrowser::RC notFoundOr(IModuleBrowser::RC rc)
{
    return rc == IModuleBrowser::kFailureResponse ? IModuleBrowser::kNotResolved : rc;
}

IModuleBrowser::RC BrisantModuleBrowser::GetModuleID(String const& path, ModuleID* id) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    CBrisantAddress current;
    std::string rest = text(path);
    while (!rest.empty()) {
        std::string component;
        const std::size_t slash = rest.find('/');
        if (slash == std::string::npos) {
            component = rest;
            rest.clear();
        } else if (rest == "/") {
            rest.clear();
        } else {
            component = rest.substr(0, slash);
            rest = rest.substr(slash + 1);
        }
        std::unique_ptr<AddressesResponse> answer;
        const RC rc = Exchange<NamedSubmoduleAddressRequest>(current, &answer, String(component.c_str()));
        if (rc != kSuccess) {
            return notFoundOr(rc);
        }
        if (answer->addresses.GetCount() == 0) {
            return kNotResolved;
        }
        current = answer->addresses.GetHead()->element; // further addresses are ignored
    }
    *id = ModuleID(current);
    return kSuccess;
}

IModuleBrowser::RC BrisantModuleBrowser::ResolveNamed(String const& path, bool param, CBrisantAddress* found) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const std::string whole = text(path);
    const std::size_t slash = whole.rfind('/');
    std::string modulePath;
    std::string name = whole;
    if (slash != std::string::npos) {
        modulePath = slash == 0 ? "/" : whole.substr(0, slash);
        name = whole.substr(slash + 1);
    }
    ModuleID module;
    RC rc = GetModuleID(String(modulePath.c_str()), &module);
    if (rc != kSuccess) {
        return rc;
    }
    std::unique_ptr<AddressesResponse> answer;
    rc = param ? Exchange<NamedParamAddressRequest>(module.address, &answer, String(name.c_str()))
               : Exchange<NamedMeterAddressRequest>(module.address, &answer, String(name.c_str()));
    if (rc != kSuccess) {
        return notFoundOr(rc);
    }
    return FindNamed(module.address, *answer, found);
}

IModuleBrowser::RC BrisantModuleBrowser::GetParamID(String const& path, ParamID* id)
{
    CBrisantAddress found;
    const RC rc = ResolveNamed(path, true, &found);
    if (rc == kSuccess) {
        *id = ParamID(found);
    }
    return rc;
}

IModuleBrowser::RC BrisantModuleBrowser::GetMeterID(String const& path, MeterID* id)
{
    CBrisantAddress found;
    const RC rc = ResolveNamed(path, false, &found);
    if (rc == kSuccess) {
        *id = MeterID(found);
    }
    return rc;
}

template <class Id, class Request>
IModuleBrowser::RC BrisantModuleBrowser::CachedPath(std::map<Id, String>& cache, Id const& id, String* path)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto cached = cache.find(id);
    if (cached != cache.end()) {
        *path = cached->second;
        return kSuccess;
    }
    std::unique_ptr<StringResponse> answer;
    const RC rc = Exchange<Request>(id.address, &answer);
    if (rc != kSuccess) {
        return rc; // not cached: a later call asks again
    }
    cache[id] = answer->text;
    *path = answer->text;
    return kSuccess;
}

IModuleBrowser::RC BrisantModuleBrowser::GetPath(ModuleID const& id, String* path)
{
    return CachedPath<ModuleID, ModulePathRequest>(m_modulePaths, id, path);
}

IModuleBrowser::RC BrisantModuleBrowser::GetPath(ParamID const& id, String* path)
{
    return CachedPath<ParamID, ParamPathRequest>(m_paramPaths, id, path);
}

IModuleBrowser::RC BrisantModuleBrowser::GetPath(MeterID const& id, String* path)
{
    return CachedPath<MeterID, MeterPathRequest>(m_meterPaths, id, path);
}

IModuleBrowser::RC BrisantModuleBrowser::GetName(ModuleID const& id, String* name) const
{
    std::unique_ptr<StringResponse> answer;
    const RC rc = Exchange<ModuleNameRequest>(id.address, &answer);
    if (rc == kSuccess) {
        *name = answer->text;
    }
    return rc;
}

// --- listings -------------------------------------------------------------

template <class Request>
IModuleBrowser::RC BrisantModuleBrowser::ListGroup(CBrisantAddress const& module,
                                                   std::vector<CBrisantAddress>* found) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    CBrisantAddress cursor;
    for (int page = 0; page < kMaxPages; ++page) {
        std::unique_ptr<AddressesResponse> answer;
        const RC rc = Exchange<Request>(module, &answer, cursor);
        if (rc != kSuccess) {
            return rc;
        }
        for (auto* node = answer->addresses.GetHead(); node != nullptr; node = node->next) {
            found->push_back(node->element);
        }
        cursor = answer->continuation;
        if (cursor.GetSize() == 0) {
            return kSuccess;
        }
    }
    return kUnexpectedResponse;
}

template <class AddressesRequestT, class NameRequest>
IModuleBrowser::RC BrisantModuleBrowser::GetNamesForGroup(String const& path, std::vector<String>* names) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    ModuleID module;
    RC rc = GetModuleID(path, &module);
    if (rc != kSuccess) {
        return rc;
    }
    std::vector<CBrisantAddress> members;
    rc = ListGroup<AddressesRequestT>(module.address, &members);
    for (auto const& member : members) {
        std::unique_ptr<StringResponse> answer;
        if (Exchange<NameRequest>(member, &answer) == kSuccess) {
            names->push_back(answer->text); // a failed name only skips its entry
        }
    }
    return rc;
}

IModuleBrowser::RC BrisantModuleBrowser::GetModules(String const& path, std::vector<String>* names) const
{
    return GetNamesForGroup<SubmoduleAddressesRequest, ModuleNameRequest>(path, names);
}

IModuleBrowser::RC BrisantModuleBrowser::GetParams(String const& path, std::vector<String>* names) const
{
    return GetNamesForGroup<ParamAddressesRequest, ParamNameRequest>(path, names);
}

IModuleBrowser::RC BrisantModuleBrowser::GetMeters(String const& path, std::vector<String>* names) const
{
    return GetNamesForGroup<MeterAddressesRequest, MeterNameRequest>(path, names);
}

namespace {
template <class Id> void appendIds(std::vector<CBrisantAddress> const& found, std::vector<Id>* ids)
{
    for (auto const& a : found) {
        ids->push_back(Id(a));
    }
}
} // namespace

IModuleBrowser::RC BrisantModuleBrowser::GetModuleAddresses(ModuleID const& module, std::vector<ModuleID>* ids) const
{
    std::vector<CBrisantAddress> found;
    const RC rc = ListGroup<SubmoduleAddressesRequest>(module.address, &found);
    appendIds(found, ids);
    return rc;
}

IModuleBrowser::RC BrisantModuleBrowser::GetParamAddresses(ModuleID const& module, std::vector<ParamID>* ids) const
{
    std::vector<CBrisantAddress> found;
    const RC rc = ListGroup<ParamAddressesRequest>(module.address, &found);
    appendIds(found, ids);
    return rc;
}

IModuleBrowser::RC BrisantModuleBrowser::GetMeterAddresses(ModuleID const& module, std::vector<MeterID>* ids) const
{
    std::vector<CBrisantAddress> found;
    const RC rc = ListGroup<MeterAddressesRequest>(module.address, &found);
    appendIds(found, ids);
    return rc;
}

// --- listeners ------------------------------------------------------------

void BrisantModuleBrowser::AddListener(IModuleBrowserListener* listener)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_globalListeners.insert(listener);
}

void BrisantModuleBrowser::RemoveListener(IModuleBrowserListener* listener)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_globalListeners.erase(listener);
}

void BrisantModuleBrowser::AddListener(ParamID const& param, IModuleBrowserListener* listener)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    auto& relay = m_paramRelays[param];
    if (relay == nullptr) {
        relay.reset(new ParamRelay);
    }
    relay->listeners.insert(listener);
}

void BrisantModuleBrowser::RemoveListener(ParamID const& param, IModuleBrowserListener* listener)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    const auto relay = m_paramRelays.find(param);
    if (relay == m_paramRelays.end()) {
        return;
    }
    relay->second->listeners.erase(listener);
    if (relay->second->listeners.empty()) {
        m_paramRelays.erase(relay);
    }
}

void BrisantModuleBrowser::RemoveAllListeners(ParamID const& param)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_paramRelays.erase(param);
}

IModuleBrowser::RC BrisantModuleBrowser::AddListener(ModuleID const& module, IModuleBrowserListener*)
{
    std::unique_ptr<SuccessResponse> answer;
    return Exchange<AddModuleListenerRequest>(module.address, &answer);
}

IModuleBrowser::RC BrisantModuleBrowser::RemoveListener(ModuleID const& module, IModuleBrowserListener*)
{
    std::unique_ptr<SuccessResponse> answer;
    return Exchange<RemoveModuleListenerRequest>(module.address, &answer);
}

IModuleBrowser::RC BrisantModuleBrowser::RemoveAllListeners(ModuleID const& module)
{
    std::unique_ptr<SuccessResponse> answer;
    return Exchange<RemoveAllModuleListenersRequest>(module.address, &answer);
}

// --- info -----------------------------------------------------------------

// Only the last id asked about is cached; a failed request leaves the cache
// empty, so nothing reads a response that never came.
template <class Response>
static IModuleBrowser::RC
updateInfoCache(BrisantModuleBrowser const& browser, CBrisantAddress const& id, CBrisantAddress& cachedAddress,
                std::unique_ptr<Response>& cached,
                IModuleBrowser::RC (BrisantModuleBrowser::*exchange)(CBrisantAddress const&, std::unique_ptr<Response>*)
                    const)
{
    if (cached != nullptr && cachedAddress == id) {
        return IModuleBrowser::kSuccess;
    }
    cached.reset();
    cachedAddress.Clear();
    std::unique_ptr<Response> answer;
    const IModuleBrowser::RC rc = (browser.*exchange)(id, &answer);
    if (rc == IModuleBrowser::kSuccess) {
        cached = std::move(answer);
        cachedAddress = id;
    }
    return rc;
}

IModuleBrowser::RC BrisantModuleBrowser::AskInfo(CBrisantAddress const& id,
                                                 std::unique_ptr<ParamInfoResponse>* answer) const
{
    return Exchange<ParamInfoRequest>(id, answer);
}

IModuleBrowser::RC BrisantModuleBrowser::AskInfo(CBrisantAddress const& id,
                                                 std::unique_ptr<MeterInfoResponse>* answer) const
{
    return Exchange<MeterInfoRequest>(id, answer);
}

IModuleBrowser::RC BrisantModuleBrowser::UpdateParamInfoCache(ParamID const& id) const
{
    return updateInfoCache(*this, id.address, m_paramInfoAddress, m_paramInfo, &BrisantModuleBrowser::AskInfo);
}

IModuleBrowser::RC BrisantModuleBrowser::UpdateMeterInfoCache(MeterID const& id) const
{
    return updateInfoCache(*this, id.address, m_meterInfoAddress, m_meterInfo, &BrisantModuleBrowser::AskInfo);
}

// Without information for the id the getter fails and reads nothing.
template <class Response, class F>
static IModuleBrowser::RC readInfo(IModuleBrowser::RC rc, std::unique_ptr<Response> const& cached, F read)
{
    if (rc == IModuleBrowser::kSuccess) {
        read(*cached);
    }
    return rc;
}

template <class F> IModuleBrowser::RC BrisantModuleBrowser::WithParamInfo(ParamID const& id, F read) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return readInfo(UpdateParamInfoCache(id), m_paramInfo, read);
}

template <class F> IModuleBrowser::RC BrisantModuleBrowser::WithMeterInfo(MeterID const& id, F read) const
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return readInfo(UpdateMeterInfoCache(id), m_meterInfo, read);
}

using PI = ParamInfoResponse;
using MI = MeterInfoResponse;
using RC = IModuleBrowser::RC;

RC BrisantModuleBrowser::GetMin(ParamID const& id, float* v) const
{
    return WithParamInfo(id, [&](PI const& i) { *v = i.minimum; });
}
RC BrisantModuleBrowser::GetMax(ParamID const& id, float* v) const
{
    return WithParamInfo(id, [&](PI const& i) { *v = i.maximum; });
}
RC BrisantModuleBrowser::GetNumTicks(ParamID const& id, int* v) const
{
    return WithParamInfo(id, [&](PI const& i) { *v = i.numTicks; });
}
RC BrisantModuleBrowser::GetDefaultValue(ParamID const& id, float* v) const
{
    return WithParamInfo(id, [&](PI const& i) { *v = i.defaultValue; });
}
RC BrisantModuleBrowser::GetType(ParamID const& id, int* v) const
{
    return WithParamInfo(id, [&](PI const& i) { *v = i.type; });
}
RC BrisantModuleBrowser::IsAutomatable(ParamID const& id, bool* v) const
{
    return WithParamInfo(id, [&](PI const& i) { *v = i.automatable; });
}
RC BrisantModuleBrowser::GetDimensions(ParamID const& id, Coordinate* v) const
{
    return WithParamInfo(id, [&](PI const& i) { *v = i.dimensions; });
}
RC BrisantModuleBrowser::GetName(ParamID const& id, String* v) const
{
    return WithParamInfo(id, [&](PI const& i) { *v = i.name; });
}
RC BrisantModuleBrowser::HasTickValueText(ParamID const& id, bool* v) const
{
    return WithParamInfo(id, [&](PI const& i) { *v = i.hasTickText; });
}
RC BrisantModuleBrowser::GetUnits(ParamID const& id, String* v) const
{
    return WithParamInfo(id, [&](PI const& i) { *v = i.units; });
}
RC BrisantModuleBrowser::GetMin(MeterID const& id, float* v) const
{
    return WithMeterInfo(id, [&](MI const& i) { *v = i.minimum; });
}
RC BrisantModuleBrowser::GetMax(MeterID const& id, float* v) const
{
    return WithMeterInfo(id, [&](MI const& i) { *v = i.maximum; });
}
RC BrisantModuleBrowser::GetNumTicks(MeterID const& id, int* v) const
{
    return WithMeterInfo(id, [&](MI const& i) { *v = i.numTicks; });
}
RC BrisantModuleBrowser::GetName(MeterID const& id, String* v) const
{
    return WithMeterInfo(id, [&](MI const& i) { *v = i.name; });
}
RC BrisantModuleBrowser::HasTickValueText(MeterID const& id, bool* v) const
{
    return WithMeterInfo(id, [&](MI const& i) { *v = i.hasTickText; });
}
RC BrisantModuleBrowser::GetType(MeterID const& id, int* v) const
{
    return WithMeterInfo(id, [&](MI const& i) { *v = i.type; });
}
RC BrisantModuleBrowser::GetUnits(MeterID const& id, String* v) const
{
    return WithMeterInfo(id, [&](MI const& i) { *v = i.units; });
}
RC BrisantModuleBrowser::GetDimensions(MeterID const& id, Coordinate* v) const
{
    return WithMeterInfo(id, [&](MI const& i) { *v = i.dimensions; });
}

// --- values and texts -----------------------------------------------------

namespace {
// Copies the answer's field when the exchange succeeded.
template <class Response, class T, class Field>
RC take(RC rc, std::unique_ptr<Response> const& answer, T* out, Field field)
{
    if (rc == IModuleBrowser::kSuccess) {
        *out = (*answer).*field;
    }
    return rc;
}
} // namespace

RC BrisantModuleBrowser::GetValue(ParamID const& id, Coordinate element, float* value) const
{
    std::unique_ptr<FloatResponse> a;
    return take(Exchange<ParamValueRequest>(id.address, &a, element), a, value, &FloatResponse::value);
}

RC BrisantModuleBrowser::GetValue(MeterID const& id, Coordinate element, float* value) const
{
    std::unique_ptr<FloatResponse> a;
    return take(Exchange<MeterValueRequest>(id.address, &a, element), a, value, &FloatResponse::value);
}

RC BrisantModuleBrowser::GetValueText(ParamID const& id, float value, Coordinate element, String* text) const
{
    std::unique_ptr<StringResponse> a;
    return take(Exchange<ParamValueTextRequest>(id.address, &a, value, element), a, text, &StringResponse::text);
}

RC BrisantModuleBrowser::GetValueText(MeterID const& id, float value, Coordinate element, String* text) const
{
    std::unique_ptr<StringResponse> a;
    return take(Exchange<MeterValueTextRequest>(id.address, &a, value, element), a, text, &StringResponse::text);
}

RC BrisantModuleBrowser::GetTickValueText(ParamID const& id, int tick, String* text) const
{
    std::unique_ptr<StringResponse> a;
    return take(Exchange<ParamTickValueTextRequest>(id.address, &a, tick), a, text, &StringResponse::text);
}

RC BrisantModuleBrowser::GetTickValueText(MeterID const& id, int tick, String* text) const
{
    std::unique_ptr<StringResponse> a;
    return take(Exchange<MeterTickValueTextRequest>(id.address, &a, tick), a, text, &StringResponse::text);
}

RC BrisantModuleBrowser::IsActive(ParamID const& id, bool* active) const
{
    std::unique_ptr<BoolResponse> a;
    return take(Exchange<ParamIsActiveRequest>(id.address, &a), a, active, &BoolResponse::value);
}

RC BrisantModuleBrowser::IsActive(MeterID const& id, bool* active) const
{
    std::unique_ptr<BoolResponse> a;
    return take(Exchange<MeterIsActiveRequest>(id.address, &a), a, active, &BoolResponse::value);
}

RC BrisantModuleBrowser::SetValue(ParamID const& id, float value, Coordinate element, bool flag, bool* accepted)
{
    return SetValue(id, value, element, nullptr, flag, accepted);
}

RC BrisantModuleBrowser::SetValue(ParamID const& id, float value, Coordinate element, void const* context, bool flag,
                                  bool* accepted)
{
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    std::unique_ptr<SetParamValueResponse> answer;
    const RC rc = Exchange<SetParamValueRequest>(id.address, &answer, value, element, context, flag);
    if (rc != kSuccess) {
        return rc;
    }
    *accepted = answer->accepted;
    if (!answer->accepted) {
        return kSuccess; // refused: nobody is told
    }
    // Copies, so a listener that changes the sets cannot break the walk.
    const std::set<IModuleBrowserListener*> global = m_globalListeners;
    for (auto* listener : global) {
        listener->OnParamChanged(this, id, element, answer->value, context);
    }
    const auto relay = m_paramRelays.find(id);
    if (relay != m_paramRelays.end()) {
        const std::set<IModuleBrowserListener*> own = relay->second->listeners;
        for (auto* listener : own) {
            listener->OnParamChanged(this, id, element, answer->value, context);
        }
    }
    return kSuccess;
}

// --- design download ------------------------------------------------------

RC BrisantModuleBrowser::SendPOSpec(ModuleID const& module, String const& className, String const& label)
{
    std::unique_ptr<SuccessResponse> a;
    return Exchange<SendPOSpecRequest>(module.address, &a, className, label);
}

RC BrisantModuleBrowser::SendPOSpecProperty(ModuleID const& module, String const& label, CProperty const& property)
{
    std::unique_ptr<SuccessResponse> a;
    return Exchange<SendPOSpecPropertyRequest>(module.address, &a, label, property);
}

RC BrisantModuleBrowser::SendRoute(ModuleID const& module, String const& source, unsigned int sourcePort,
                                   String const& destination, unsigned int destinationPort, unsigned int last)
{
    std::unique_ptr<SuccessResponse> a;
    return Exchange<SendRouteRequest>(module.address, &a, source, static_cast<int>(sourcePort), destination,
                                      static_cast<int>(destinationPort), static_cast<int>(last));
}

RC BrisantModuleBrowser::SendReconfigure(ModuleID const& module)
{
    std::unique_ptr<SuccessResponse> a;
    return Exchange<SendReconfigureRequest>(module.address, &a);
}
