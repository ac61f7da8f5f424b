#ifndef PLANTCHECK_TESTMODES_H
#define PLANTCHECK_TESTMODES_H

namespace Plantcheck {

// The factory audio test's set-ups, in the order of their command words.
enum eTest { Unity = 0, UnityLow = 1, UnityMid = 2, UnityHigh = 3, HighGain = 4, Zero = 5, RtaToAll = 6 };

constexpr int kTestCount = 7;
constexpr int kOutputCount = 6; // low, low, mid, mid, high, high

constexpr char kDryPathImage[] = "/mnt/nandfs/usr/PelkoDspDryPath.ldr";
constexpr char kRtaToOutsImage[] = "/mnt/nandfs/usr/PelkoDspRtaToOuts.ldr";

struct TestMode {
    char const* word; // the command-line word, matched exactly
    eTest test;
    char const* image;
};

extern const TestMode kTestModes[kTestCount];

// The output gains in dB of a set-up, column 0 to 5; -120 in every column
// for a number past the last set-up.
void OutputGains(eTest test, float gains[kOutputCount]);

} // namespace Plantcheck

#endif
