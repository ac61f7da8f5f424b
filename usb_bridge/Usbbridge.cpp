// The USB bridge program: makes the unit a USB CDC serial device and serves
// the Vitrel protocol to the host computer on it.

#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "connection/VitrelConnection.h"
#include "program/BridgeProperties.h"
#include "program/ConnectionListener.h"
#include "usb/LoopraUSBCDCDriver.h"

static VitrelConnection protocol;
static ConnectionListener vitrelListener;

int main()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    LoopraUSBCDCDriver* driver = LoopraUSBCDCDriver::GetInstance();
    if (driver->Start() != 0) {
        return -1;
    }
    protocol.listener = &vitrelListener;
    protocol.SetPort(driver);
    SetStartProperties(protocol);
    std::printf("-- USB Device CDC Serial Project --\n");
    std::printf("-- Compiled: %s %s --\n", __DATE__, __TIME__);
    std::printf("\n");
    protocol.SetIntProperty(5, 0, false);
    for (;;) {
        ::usleep(10000);
    }
}
