#ifndef PANELTOOLS_XMODEM_H
#define PANELTOOLS_XMODEM_H

class PanelLine;

// The loader's XMODEM sender (the flow programs the panel through the boot
// monitor's text commands instead).

// One step of CRC-16/XMODEM (polynomial 0x1021, initial value 0): the CRC so
// far and the next byte give the new CRC.
unsigned int Uart_xmodem_calculate_crc(unsigned int crc, unsigned char data);

// Sends one 133-byte block: 0x01, the block number, its complement, the 128
// data bytes and their CRC, high byte first. A closed line sends nothing.
void Uart_Xmodem(PanelLine& line, unsigned char const* data, unsigned char block);

#endif
