#ifndef USBBRIDGE_LOOPRADRIVER_H
#define USBBRIDGE_LOOPRADRIVER_H

#include <atomic>

#include "usb/ICDCDriverListener.h"

// A byte channel to the USB host.
class LoopraDriver {
public:
    virtual ~LoopraDriver() = default;
    // 0 when running.
    virtual int Start() = 0;
    virtual void Stop() = 0;
    // 0 sent; -1 not configured or refused; 2 no completion in time.
    virtual int Write(const unsigned char* data, unsigned long length) = 0;
    virtual void SetListener(ICDCDriverListener* listener) { m_listener.store(listener); }

protected:
    // The listener is set on one thread and read on the driver's own.
    ICDCDriverListener* currentListener() const { return m_listener.load(); }

private:
    std::atomic<ICDCDriverListener*> m_listener{nullptr};
};

#endif
