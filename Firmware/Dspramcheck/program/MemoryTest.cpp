/*
 * Boots the DSP, then polls it once per pause until the wanted cycle count, an error or a stall
 * ends the loop. The first answer word is the completed-cycle count, the second is nonzero on a
 * memory error. readData keeps the last answer when a poll brings none, so a silent DSP looks like
 * a count that stands still.
 */
#include "program/MemoryTest.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "spi/DspAccess.h"

namespace Dspramcheck {
namespace {

constexpr unsigned char kClockMhz = 10;

void printUsage() { std::fprintf(stderr, "usage is Dspramcheck (#ofcycles)\n"); }

// The cycle count of the command line: a whole decimal number from 0 to 255.
bool readCycles(char const* text, unsigned& cycles)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // An empty text leaves end at its start, "5x" leaves it at the x, and a number too large for
    // long sets errno, which is why errno is cleared first.
    if (end == text || *end != '\0' || errno != 0 || value < 0 || value > 255) {
        return false;
    }
    cycles = static_cast<unsigned>(value);
    return true;
}

uint32_t word(unsigned char const* bytes)
{
    // Lowest byte first: 1, 2, 0, 0 gives 513. The cast keeps the top byte from being shifted into
    // an int's sign bit.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t(bytes[3]) << 24);
}

} // namespace

int runMemoryTest(int argc, char const* const argv[])
{
    unsigned char writeData[8] = {};
    unsigned char readData[8] = {};
    unsigned long Data = 0;
    unsigned cycles = kDefaultCycles;
    if (argc > 2 || (argc == 2 && !readCycles(argv[1], cycles))) {
        printUsage();
        return 0;
    }
    std::fprintf(stderr, "Load the DSP\n");
    if (LoadDSP(kImagePath, kClockMhz) == 0) {
        return 0;
    }
    InitSPI(kClockMhz);
    // Without the polling connection no answer can come: the test fails at
    // once instead of polling for nothing.
    uint32_t best = 0;
    unsigned long long lastRise = WaitedMilliseconds();
    // For 0 cycles the body never runs, since readData starts as zeros.
    while (SpiIsOpen() && word(readData) < cycles) {
        AccessDSP(writeData, sizeof writeData, readData, &Data);
        if (word(readData + 4) != 0) {
            break;
        }
        if (word(readData) > best) {
            best = word(readData);
            lastRise = WaitedMilliseconds();
        } else if (WaitedMilliseconds() - lastRise >= kStallLimitMs) {
            std::fprintf(stderr, "The DSP completed no test cycle for %llu s\n", kStallLimitMs / 1000);
            break;
        }
        WaitMilliseconds(kPollPauseMs);
    }
    std::fprintf(stderr, "\n");
    CloseSPI();
    if (word(readData) < cycles || word(readData + 4) != 0) {
        std::fprintf(stderr, "FAILURE\n");
        return 0;
    }
    std::fprintf(stderr, "PASS\n");
    return 1;
}

} // namespace Dspramcheck
