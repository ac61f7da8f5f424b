#ifndef PLATFORM_BOARDLINES_H
#define PLATFORM_BOARDLINES_H

#include <cstdint>

namespace Platform {

// How the board wires controller A's lines, as the simulated peers see them.
namespace BoardLine {
constexpr uint32_t kOc1Switch = 1u << 2;      // input, active low
constexpr uint32_t kOc2Switch = 1u << 3;      // input, active low
constexpr uint32_t kCodecReset = 1u << 15;    // output, low holds the codec in reset
constexpr uint32_t kDspResetOut = 1u << 17;   // input, high once the DSP left reset
constexpr uint32_t kDspHandshake = 1u << 18;  // input, the DSP's interrupt and frame handshake
constexpr uint32_t kDspReset = 1u << 19;      // output, low holds the DSP in reset
constexpr uint32_t kRtaAdcReset = 1u << 20;   // output, low holds the analyser ADC in reset
constexpr uint32_t kLcdA0 = 1u << 24;         // output
constexpr uint32_t kLcdReset = 1u << 25;      // output
constexpr uint32_t kAnalogOutputs = 1u << 31; // output, low mutes the analog outputs

// The board's start-up makes these lines outputs before any program runs.
constexpr uint32_t kPowerOnOutputs = kCodecReset | kDspReset | kRtaAdcReset | kAnalogOutputs;
} // namespace BoardLine

} // namespace Platform

#endif
