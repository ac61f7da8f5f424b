#include "program/LcdTest.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "display/Display.h"
#include "fonts/Fonts.h"
#include "screens/BootWindow.h"

namespace Lcdprobe {
namespace {

constexpr char const* kUsage[] = {"usage is Lcdprobe testIndex ClockRateMhz bitmap\n",
                                  " testIndex 0: Scrolls through some test screens\n",
                                  " testIndex 1: Draws bitmap and inverse as fast as possible\n",
                                  " testIndex 2: Clear and then Fill as fast as possible\n",
                                  " testIndex 3: Draws bitmap and continues to flush as fast as possible\n",
                                  " ClockRateMhz : 1-20 valid 1-20Mhz SPI clock transfer rate\n",
                                  " bitmap 0: Checkerboard\n",
                                  " bitmap 1: Smaller Checkerboard\n",
                                  " bitmap 2: Ovals\n"};

// The leading decimal number as atoi reads it, as the unit's 32-bit int.
long readNumber(char const* text)
{
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return value < INT_MIN ? INT_MIN : value;
}

unsigned char inByte(long value, unsigned char otherwise)
{
    return value >= 0 && value <= 255 ? static_cast<unsigned char>(value) : otherwise;
}

} // namespace

LcdTestArguments ReadLcdTestArguments(int argc, char const* const argv[])
{
    LcdTestArguments args;
    if (argc < 2) {
        args.usage = true;
        return args;
    }
    args.testIndex = inByte(readNumber(argv[1]), LcdTestArguments::kOtherTest);
    if (argc >= 3) {
        const long clock = readNumber(argv[2]);
        args.outOfRange = clock < 1 || clock > 20;
        args.clockMhz = inByte(clock, 0);
    }
    if (argc >= 4) {
        args.bitmap = inByte(readNumber(argv[3]), LcdTestArguments::kNoBitmap);
    }
    return args;
}

int runLcdTest(int argc, char const* const argv[], std::function<bool()> running)
{
    const LcdTestArguments args = ReadLcdTestArguments(argc, argv);
    if (args.usage) {
        for (char const* line : kUsage) {
            std::fputs(line, stderr);
        }
        return 0;
    }
    if (args.outOfRange) {
        std::fprintf(stderr, "Clock Rate is out of range\n");
        return 0;
    }
    Display* display = Display::getInstance();
    display->Start(args.clockMhz);
    BootWindow test(*display, running);
    test.SetFont(Prop10ptFont);
    test.foreground = 0;
    test.background = 1;
    while (running()) {
        test.OnPaint(args.testIndex, args.bitmap);
    }
    return 0;
}

} // namespace Lcdprobe
