#ifndef USBBRIDGE_CONNECTIONLISTENER_H
#define USBBRIDGE_CONNECTIONLISTENER_H

#include "connection/IVitrelConnectionListener.h"

// Reports the USB link on standard output, once per change.
class ConnectionListener : public IVitrelConnectionListener {
public:
    void OnConnectionStarted() override;
    void OnConnectionEnded() override;

private:
    int m_connected = 0; // only the driver's plug thread calls in
};

#endif
