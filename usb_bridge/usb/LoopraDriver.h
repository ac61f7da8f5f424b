#ifndef USBBRIDGE_LOOPRADRIVER_H
#define USBBRIDGE_LOOPRADRIVER_H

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
    virtual void SetListener(ICDCDriverListener* listener) { m_listener = listener; }

protected:
    ICDCDriverListener* m_listener = nullptr;
};

#endif
