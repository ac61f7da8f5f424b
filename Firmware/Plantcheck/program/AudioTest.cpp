/*
 * Looks up the first argument in kTestModes, starts the driver with the matching set-up and image,
 * and turns the outcome into an exit status.
 */
#include "program/AudioTest.h"

#include <cstdio>
#include <cstring>

#include "dsplink/DSPDriver.h"
#include "dsplink/TestModes.h"

namespace Plantcheck {

int runAudioTest(int argc, char const* const argv[], DSPDriver& driver)
{
    driver.SetSpi1(false);
    if (argc >= 2) {
        for (const TestMode& mode : kTestModes) {
            if (std::strcmp(argv[1], mode.word) == 0) {
                const bool started = driver.Start(true, mode.test, mode.image);
                // Start is true even if a param failed, so SetUpComplete is needed as well.
                return started && driver.SetUpComplete() ? 0 : 1;
            }
        }
    }
    std::fprintf(
        stderr,
        "usage is Plantcheck (Unity || UnityLow || UnityMid || UnityHigh || || HighGain || Zero || RtaToAll)\n");
    return 0;
}

} // namespace Plantcheck
