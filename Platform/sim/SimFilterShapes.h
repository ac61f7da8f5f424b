#ifndef PLATFORM_SIMFILTERSHAPES_H
#define PLATFORM_SIMFILTERSHAPES_H

namespace Platform {

// Magnitudes (linear) of the filters the simulated DSP's blocks apply, as the
// room stand-in needs them: phase is not kept.

// A crossover element: high-pass or low-pass at the corner, in one of the
// element's twelve shapes by index (Butterworth 6 to 48 dB per octave in
// steps of 6, then Linkwitz-Riley 12 to 48 in steps of 12). A corner of 0 Hz
// or less passes everything through a high-pass and nothing through a low-pass.
double simCrossoverMagnitude(bool highPass, double cornerHz, int shape, double hz);

// A peaking (bell) filter of the given centre, gain in dB and Q.
double simPeakingMagnitude(double centreHz, double gainDb, double q, double hz);

} // namespace Platform

#endif
