#include "browser/BrisantModuleBrowser.h"

#include <cstring>

BrisantModuleBrowser::RxMessageQueue::~RxMessageQueue()
{
    while (m_head != nullptr) {
        RxMessageStream* next = m_head->GetNext();
        delete m_head;
        m_head = next;
    }
}

void BrisantModuleBrowser::RxMessageQueue::AddMessage(RxMessageStream* stream)
{
    stream->SetNext(nullptr);
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_tail != nullptr) {
        m_tail->SetNext(stream);
    } else {
        m_head = stream;
    }
    m_tail = stream;
    m_added.notify_one();
}

IModuleBrowser::RC BrisantModuleBrowser::RxMessageQueue::GetMessage(Clock::time_point deadline,
                                                                    RxMessageStream** message, ILog* log)
{
    std::unique_lock<std::mutex> guard(m_lock);
    if (!m_added.wait_until(guard, deadline, [this] { return m_head != nullptr; })) {
        log->Error("Timed out waiting for response from server.");
        *message = nullptr;
        return kNoResponse;
    }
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
