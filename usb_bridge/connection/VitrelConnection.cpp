#include "connection/VitrelConnection.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "connection/MutexHold.h"
#include "connection/StatusResponses.h"
#include "threads/ThreadStart.h"
#include "threads/ThreadName.h"

VitrelConnection::VitrelConnection()
{
    ::pthread_mutex_init(&m_currentLock, nullptr);
    ::pthread_mutex_init(&m_sendLock, nullptr);
    ::pthread_mutex_init(&m_filesLock, nullptr);
    ::pthread_mutex_init(&m_propertyLock, nullptr);
    ::pthread_mutex_init(&m_helperLock, nullptr);
    ::pthread_cond_init(&m_helperEnded, nullptr);
    if (Platform::startThread(m_rxThread, rxThread, this, false) != 0) {
        std::printf("error starting rxThread\n");
    } else {
        m_rxStarted = true;
    }
    for (VitrelRxMessageStream*& stream : m_streams) {
        stream = new VitrelRxMessageStream();
        m_free.AddMessage(stream);
    }
}

// The program's connection lives until the process ends; tests make their
// own, so the receive thread is stopped and helpers are waited for here.
VitrelConnection::~VitrelConnection()
{
    m_stopping = true;
    if (m_rxStarted) {
        m_ready.Wake();
        ::pthread_join(m_rxThread, nullptr);
    }
    ::pthread_mutex_lock(&m_helperLock);
    while (m_helpers > 0) {
        ::pthread_cond_wait(&m_helperEnded, &m_helperLock);
    }
    ::pthread_mutex_unlock(&m_helperLock);
    for (VitrelRxMessageStream* stream : m_streams) {
        delete stream;
    }
}

void VitrelConnection::SetPort(LoopraDriver* driver)
{
    m_driver = driver;
    driver->SetListener(this);
}

int VitrelConnection::sendMessage(const VitrelOutputMessage& message)
{
    MutexHold hold(m_sendLock);
    m_transmit.Clear();
    m_transmit.writeShort(static_cast<short>(message.messageType() & 0xFFFF));
    m_transmit.writeInt(0);
    int result = message.serializePayload(m_transmit);
    if (result == 0 && m_transmit.overflowed()) {
        result = EMSGSIZE; // never send a frame cut short as if it were whole
    }
    if (result != 0) {
        return result;
    }
    m_transmit.UpdateSize(m_transmit.length() - 6);
    if (m_driver == nullptr) {
        return -1;
    }
    const int written = m_driver->Write(m_transmit.data(), m_transmit.length());
    if (message.isResponse()) {
        m_answered = true; // the request has had its one answer, delivered or not
    }
    return written;
}

void VitrelConnection::SendSuccessResponse(const VitrelRequest& request)
{
    sendMessage(SuccessResponse(request.requestId()));
}

void VitrelConnection::SendFailureResponse(const VitrelRequest& request, std::string text)
{
    sendMessage(FailureResponse(request.requestId(), std::move(text)));
}

int VitrelConnection::SendEvent(EventNotification::EventID id, unsigned long long value)
{
    return sendMessage(EventNotification(id, value));
}

void VitrelConnection::linkEvent()
{
    MutexHold files(m_filesLock);
    {
        MutexHold current(m_currentLock);
        if (m_current != nullptr) {
            m_current->Clear();
        }
    }
    while (!m_openFiles.empty()) {
        const int fd = *m_openFiles.begin();
        m_openFiles.erase(m_openFiles.begin());
        ::close(fd);
    }
}

void VitrelConnection::Reset() { linkEvent(); }

void VitrelConnection::OnDriverSuspended()
{
    linkEvent();
    if (listener != nullptr) {
        listener->OnConnectionEnded();
    }
}

void VitrelConnection::OnDriverResumed()
{
    linkEvent();
    if (listener != nullptr) {
        listener->OnConnectionStarted();
    }
}

void VitrelConnection::OnDataReceived(unsigned char* data, unsigned long length)
{
    MutexHold current(m_currentLock);
    // Bytes after a frame's end start the next frame.
    while (length > 0) {
        if (m_current == nullptr) {
            m_current = m_free.GetMessage(false);
            if (m_current == nullptr) {
                std::printf("out of input buffers, dumping data!\n");
                return;
            }
        }
        const uint32_t taken = m_current->write(data, static_cast<unsigned>(length));
        if (m_current->WasRejected()) {
            return; // the rest of a block with a bad header is dropped
        }
        if (m_current->IsValid()) {
            m_ready.AddMessage(m_current);
            m_current = nullptr;
        }
        data += taken; // a stream still assembling took the whole rest
        length -= taken;
    }
}

void* VitrelConnection::rxThread(void* argument)
{
    Platform::nameThread("bridge-receive");
    auto* connection = static_cast<VitrelConnection*>(argument);
    for (;;) {
        VitrelRxMessageStream* stream = connection->m_ready.GetMessage(true);
        if (connection->m_stopping) {
            return nullptr;
        }
        if (stream == nullptr) {
            std::printf("rxThread entered with no message!\n");
            continue;
        }
        connection->ProcessMessage(stream);
        stream->Clear();
        connection->m_free.AddMessage(stream);
    }
}

void VitrelConnection::addOpenFile(int fd)
{
    MutexHold files(m_filesLock);
    m_openFiles.insert(fd);
}

bool VitrelConnection::isOpenFile(int fd)
{
    MutexHold files(m_filesLock);
    return m_openFiles.count(fd) > 0;
}

bool VitrelConnection::startHelperThread(void* (*body)(void*), void* argument)
{
    {
        MutexHold hold(m_helperLock);
        ++m_helpers;
    }
    pthread_t thread;
    if (Platform::startThread(thread, body, argument, true) != 0) {
        helperThreadEnded();
        return false;
    }
    return true;
}

void VitrelConnection::helperThreadEnded()
{
    MutexHold hold(m_helperLock);
    --m_helpers;
    ::pthread_cond_broadcast(&m_helperEnded);
}
