#ifndef LCDPROBE_LCDTEST_H
#define LCDPROBE_LCDTEST_H

#include <functional>

namespace Lcdprobe {

// The command line, read as the unit reads it (decimal, as atoi does) but
// never wrapped: a test index past 255 is "any other index", a clock past 255
// is out of range, a bitmap past the table draws nothing.
struct LcdTestArguments {
    static constexpr unsigned char kOtherTest = 0xFF;
    static constexpr unsigned char kNoBitmap = 0xFF;

    bool usage = false;      // no argument
    bool outOfRange = false; // a clock outside 1 to 20 with two or more arguments
    unsigned char testIndex = 0;
    unsigned char clockMhz = 10;
    unsigned char bitmap = 0;
};

LcdTestArguments ReadLcdTestArguments(int argc, char const* const argv[]);

// The whole program: the usage or range message (status 0), or the test on
// the display for as long as running says (on the unit: for ever).
int runLcdTest(int argc, char const* const argv[], std::function<bool()> running);

} // namespace Lcdprobe

#endif
