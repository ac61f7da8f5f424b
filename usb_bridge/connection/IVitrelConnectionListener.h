#ifndef USBBRIDGE_IVITRELCONNECTIONLISTENER_H
#define USBBRIDGE_IVITRELCONNECTIONLISTENER_H

// Told when the USB link comes up (configured) and goes down (suspended).
class IVitrelConnectionListener {
public:
    virtual void OnConnectionStarted() = 0;
    virtual void OnConnectionEnded() = 0;
    virtual ~IVitrelConnectionListener() = default;
};

#endif
