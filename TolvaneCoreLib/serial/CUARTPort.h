#ifndef TOLVANE_CUARTPORT_H
#define TOLVANE_CUARTPORT_H

#include <boost/asio/serial_port.hpp>

#include "ports/AsyncReadPort.h"

// The message port over a serial line (115200 baud, 8 data bits, odd parity,
// two stop bits, no flow control): every Write goes out as one block behind
// a 4-byte little-endian length, like the SPI port's frames; received bytes go
// to the listener as they came, in chunks of at most 128 bytes.
class CUARTPort : public AsyncReadPort<boost::asio::serial_port> {
public:
    CUARTPort();

    // Opens the serial device, applies the line settings and starts reading.
    // False when the device cannot be opened or the port is already open; the
    // library's error when the device refuses a line setting.
    bool Open(const char* devicePath);
    // Sends the length, then the bytes; nothing for a length of 0 or on a
    // closed port. The library's error when the device fails.
    void Write(const char* data, unsigned long count) override;
};

#endif
