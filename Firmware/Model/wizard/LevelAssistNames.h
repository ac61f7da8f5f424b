#ifndef OV2_LEVELASSISTNAMES_H
#define OV2_LEVELASSISTNAMES_H

// What the level-assist steps of the wizard name in the processing chain and
// send to the DSP's level-assist block.

#include <cstdint>
#include <utility>

namespace OV2 {
namespace levelassist {

// Objects of the processing chain (VD 1).
constexpr const char* kOutputGains = "OutputGains";
constexpr const char* kCrossover = "Crossover";
constexpr const char* kLevelAssist = "LevelAssist";

// "p_Command" values.
constexpr double kStartChirp = 1.0;
constexpr double kStopChirp = 2.0;
constexpr double kAcknowledge = 3.0;
constexpr double kAccept = 4.0;

// "p_CurrentState" values.
constexpr int32_t kIdle = 0;
constexpr int32_t kRunning = 1;
constexpr int32_t kFinished = 2;

// Microphone and noise limits every evaluation shares, dB.
constexpr double kNoMicrophoneBelow = -80.0;
constexpr double kNoiseRiseLimit = 8.0;

// The crossover SVs that bound a signal covering the whole system (the
// lowest band's high-pass, the top band's low-pass), by the chain's
// crossover configuration; null for 20 Hz to 20 kHz.
inline std::pair<const char*, const char*> systemBand(int32_t crossoverConfig)
{
    switch (crossoverConfig) {
    case 0: return {"Band_1_HPFrequency", "Band_1_LPFrequency"};
    case 1:
    case 3: return {"MonoSub_HPFrequency", "Band_1_LPFrequency"};
    case 2: return {"Band_2_HPFrequency", "Band_1_LPFrequency"};
    case 4: return {"Band_3_HPFrequency", "Band_1_LPFrequency"};
    default: return {nullptr, nullptr};
    }
}

} // namespace levelassist
} // namespace OV2

#endif
