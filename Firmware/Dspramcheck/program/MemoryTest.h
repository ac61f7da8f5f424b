#ifndef DSPRAMCHECK_MEMORYTEST_H
#define DSPRAMCHECK_MEMORYTEST_H

namespace Dspramcheck {

constexpr char kImagePath[] = "/mnt/nandfs/usr/MemoryTest.ldr";
constexpr unsigned kDefaultCycles = 5;
constexpr unsigned kPollPauseMs = 1000;
// The test fails once the DSP's completed-cycle count has not risen for this
// long (poll pauses and waits for the DSP's line together).
constexpr unsigned long long kStallLimitMs = 60000;

// The whole program: boots the DSP with the memory-test image, polls it until
// it has completed the cycles asked for, reports a memory error or stalls,
// and prints "PASS" or "FAILURE". The exit status: 1 after "PASS", else 0.
int runMemoryTest(int argc, char const* const argv[]);

} // namespace Dspramcheck

#endif
