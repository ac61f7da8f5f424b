/*
 * Opens a serial device with fixed line settings and sends each block behind its length. Open
 * hands the stream to the inherited read chain once it is fully configured; Write runs on the
 * caller's thread and blocks until the device has taken the bytes.
 */
#include "serial/CUARTPort.h"

#include <array>
#include <boost/asio/write.hpp>
#include <cstdint>

using boost::asio::serial_port_base;

namespace {

// The line settings every Open applies, in this order.
const serial_port_base::baud_rate BAUD(115200);
const serial_port_base::character_size wordsize(8);
const serial_port_base::flow_control FLOW(serial_port_base::flow_control::none);
const serial_port_base::parity PARITY(serial_port_base::parity::odd);
const serial_port_base::stop_bits STOP(serial_port_base::stop_bits::two);

} // namespace

CUARTPort::CUARTPort() : AsyncReadPort("serial-read") {}

bool CUARTPort::Open(const char* devicePath)
{
    if (stream.is_open())
        return false;
    boost::system::error_code error;
    stream.open(devicePath, error);
    if (error || !stream.is_open())
        return false;
    // These calls throw on failure, unlike the open above, and come before startReading so that no
    // read starts under other settings.
    stream.set_option(BAUD);
    stream.set_option(wordsize);
    stream.set_option(FLOW);
    stream.set_option(PARITY);
    stream.set_option(STOP);
    startReading();
    return true;
}

void CUARTPort::Write(const char* data, unsigned long count)
{
    if (count == 0 || !stream.is_open())
        return;
    const uint32_t length = static_cast<uint32_t>(count);
    // Lowest byte first, whatever the host's byte order: a count of 300 gives 2C 01 00 00.
    const std::array<unsigned char, 4> prefix = {
        static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
        static_cast<unsigned char>(length >> 16), static_cast<unsigned char>(length >> 24)};
    boost::asio::write(stream, boost::asio::buffer(prefix));
    boost::asio::write(stream, boost::asio::buffer(data, count));
}
