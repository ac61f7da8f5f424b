#ifndef PLANTCHECK_AUDIOTEST_H
#define PLANTCHECK_AUDIOTEST_H

namespace Plantcheck {

class DSPDriver;

// The whole program on a driver: the set-up named by the first argument, or
// the usage text. The exit status: 0 after the usage text or a complete
// set-up; 1 when the DSP could not be loaded or reached, or a param did not
// resolve or take its value.
int runAudioTest(int argc, char const* const argv[], DSPDriver& driver);

} // namespace Plantcheck

#endif
