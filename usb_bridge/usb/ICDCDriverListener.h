#ifndef USBBRIDGE_ICDCDRIVERLISTENER_H
#define USBBRIDGE_ICDCDRIVERLISTENER_H

// What the USB serial driver reports: the link suspended or configured, and
// every received packet (on the driver's interrupt thread).
class ICDCDriverListener {
public:
    virtual void OnDriverSuspended() = 0;
    virtual void OnDriverResumed() = 0;
    virtual void OnDataReceived(unsigned char* data, unsigned long length) = 0;
    virtual ~ICDCDriverListener() = default;
};

#endif
