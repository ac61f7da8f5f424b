#include "loader/Xmodem.h"

#include "line/PanelLine.h"

namespace {

constexpr unsigned char kStartOfHeader = 0x01;
constexpr unsigned int kBlockData = 128;

} // namespace

unsigned int Uart_xmodem_calculate_crc(unsigned int crc, unsigned char data)
{
    crc ^= static_cast<unsigned int>(data) << 8;
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1;
    return crc & 0xFFFF;
}

void Uart_Xmodem(PanelLine& line, unsigned char const* data, unsigned char block)
{
    unsigned char frame[3 + kBlockData + 2];
    frame[0] = kStartOfHeader;
    frame[1] = block;
    frame[2] = static_cast<unsigned char>(~block);
    unsigned int crc = 0;
    for (unsigned int i = 0; i < kBlockData; ++i) {
        frame[3 + i] = data[i];
        crc = Uart_xmodem_calculate_crc(crc, data[i]);
    }
    frame[3 + kBlockData] = static_cast<unsigned char>(crc >> 8);
    frame[4 + kBlockData] = static_cast<unsigned char>(crc);
    line.write(frame, sizeof frame);
}
