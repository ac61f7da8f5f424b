#ifndef JUNCTRA_CONSOLEDEVICETIMINGS_H
#define JUNCTRA_CONSOLEDEVICETIMINGS_H

#include <chrono>
#include <cstddef>

namespace Junctra {

// How a console device paces its connection attempts and bounds its waits.
struct ConsoleDeviceTimings {
    // Pause after a failed or lost connection; doubles per failure up to the
    // last value and starts again after a successful connection.
    std::chrono::milliseconds firstBackOff{250};
    std::chrono::milliseconds lastBackOff{4000};
    // How long a TCP console may take for its greeting and for its login answer.
    std::chrono::milliseconds handshakeTimeout{5000};
    // Bytes of command lines that may wait for the transport; more counts as
    // a lost connection.
    std::size_t outputQueueCap = 1024 * 1024;
};

} // namespace Junctra

#endif
