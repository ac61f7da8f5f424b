#ifndef USBBRIDGE_VITRELRXMESSAGEQUEUE_H
#define USBBRIDGE_VITRELRXMESSAGEQUEUE_H

#include <pthread.h>
#include <semaphore.h>

#include "vitrel/VitrelRxMessageStream.h"

// A first-in first-out list of receive streams linked through their next
// links; the semaphore counts them. It neither makes nor frees streams.
class VitrelRxMessageQueue {
public:
    VitrelRxMessageQueue();
    ~VitrelRxMessageQueue();
    VitrelRxMessageQueue(const VitrelRxMessageQueue&) = delete;
    VitrelRxMessageQueue& operator=(const VitrelRxMessageQueue&) = delete;

    void AddMessage(VitrelRxMessageStream* stream);
    // With wait, blocks until a stream is queued; null when none is (or the wait failed).
    VitrelRxMessageStream* GetMessage(bool wait);
    // Wakes one waiter without a stream (it gets null).
    void Wake();

private:
    sem_t m_count;
    pthread_mutex_t m_lock;
    VitrelRxMessageStream* m_head = nullptr;
    VitrelRxMessageStream* m_tail = nullptr;
};

#endif
