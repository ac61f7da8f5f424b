#ifndef DSPRAMCHECK_DSPACCESS_H
#define DSPRAMCHECK_DSPACCESS_H

namespace Dspramcheck {

// The memory test's SPI access to the DSP: the boot from an image and the
// polling connection ("/dev/spi0", chip select 1). Every wait for a DSP line
// is bounded by the DSP boot time-out (PELKO_DSP_BOOT_TIMEOUT_MS) and every
// pause goes through the board's injectable wait.

constexpr int kFirstBootChunk = 1536;
constexpr unsigned long kMaxPollBytes = 32;

// Reverses the bit order of every byte (bit 0 becomes bit 7).
void ByteStreamBitTwiddle(unsigned char* buffer, int length);

// Boots the DSP from an image file with the SPI clock in MHz: 1 once the DSP
// runs it, 0 (with a message) when it cannot be read, is shorter than the
// first chunk, or the DSP does not leave reset or start in time.
int LoadDSP(char const* path, unsigned char mhz);

// Opens the polling connection; false (with a message) when it does not open.
bool InitSPI(unsigned char mhz);
void CloseSPI();
bool SpiIsOpen();

// One poll: writes n bytes behind their count, waits for the DSP, reads n
// answer bytes and stores the read's count. Nothing happens for n 0 or a
// closed connection; when the DSP does not answer in time nothing is read
// and the count is 0.
void AccessDSP(unsigned char const* src, unsigned long n, unsigned char* dst, unsigned long* count);

// A pause of the test, and the time all pauses and line waits have taken
// so far (as waited, not as measured).
void WaitMilliseconds(unsigned milliseconds);
unsigned long long WaitedMilliseconds();

} // namespace Dspramcheck

#endif
