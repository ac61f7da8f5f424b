#include "vitrel/VitrelRxMessageQueue.h"

#include <cerrno>

VitrelRxMessageQueue::VitrelRxMessageQueue()
{
    ::sem_init(&m_count, 0, 0);
    ::pthread_mutex_init(&m_lock, nullptr);
}

VitrelRxMessageQueue::~VitrelRxMessageQueue()
{
    ::pthread_mutex_destroy(&m_lock);
    ::sem_destroy(&m_count);
}

void VitrelRxMessageQueue::AddMessage(VitrelRxMessageStream* stream)
{
    stream->next = nullptr;
    ::pthread_mutex_lock(&m_lock);
    if (m_tail != nullptr) {
        m_tail->next = stream;
    } else {
        m_head = stream;
    }
    m_tail = stream;
    ::pthread_mutex_unlock(&m_lock);
    ::sem_post(&m_count);
}

VitrelRxMessageStream* VitrelRxMessageQueue::GetMessage(bool wait)
{
    int waited = 0;
    do {
        waited = wait ? ::sem_wait(&m_count) : ::sem_trywait(&m_count);
    } while (waited != 0 && errno == EINTR);
    if (waited != 0) {
        return nullptr;
    }
    ::pthread_mutex_lock(&m_lock);
    VitrelRxMessageStream* stream = m_head;
    if (stream != nullptr) {
        m_head = stream->next;
        if (m_head == nullptr) {
            m_tail = nullptr;
        }
        stream->next = nullptr;
    }
    ::pthread_mutex_unlock(&m_lock);
    return stream;
}

void VitrelRxMessageQueue::Wake() { ::sem_post(&m_count); }
