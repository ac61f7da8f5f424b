// One output band of a speaker tuning written through a console: crossover
// band, output PEQ, delay and limiter, each value as text through its SV's law.

#include <string>

#include "console/ConsoleFormats.h"
#include "console/ModelConsole.h"
#include "exceptions/Exceptions.h"
#include "speakertuning/vellSpeakerTuning.h"

namespace OV2 {

namespace {

constexpr std::size_t kPeqBands = 8;

// One "set" line; a refused line, or one that cannot be sent (a value with
// a line break or both kinds of quote, as a tuning file may hold), leaves
// that SV as it was and the band goes on.
void write(Console& console, const PyxString& path, const PyxString& value)
{
    try {
        setSV(console, path, value);
    } catch (const OV2Exception&) {
    }
}

void write(Console& console, const PyxString& path, float value)
{
    write(console, path, ConsoleFormats::plainNumber(value));
}

void writeFilter(Console& console, const PyxString& prefix, const char* kind, const BandpassFilter& filter,
                 const char* frequency)
{
    if (filter.Present) {
        write(console, prefix + kind + "Frequency", filter.Frequency);
        write(console, prefix + kind + "Type", filter.Shape);
    } else {
        write(console, prefix + kind + "Frequency", frequency);
        write(console, prefix + kind + "Type", "LR 48");
    }
}

} // namespace

void setUpBand(Console& console, const CabinetInput& input, const PyxString& crossoverPrefix, const PyxString& peq,
               const PyxString& delay, const Amp& amp, AmplifierData& data, const PyxString& limiter)
{
    writeFilter(console, crossoverPrefix, "HP", input.HighPassFilter, "15.9Hz");
    writeFilter(console, crossoverPrefix, "LP", input.LowPassFilter, "21kHz");
    write(console, crossoverPrefix + "Gain", input.Gain);
    write(console, crossoverPrefix + "Polarity", input.Polarity);

    const PyxString peqSwitch = peq + "\\SV\\ParametricEQ";
    write(console, peqSwitch, "Off");
    for (std::size_t n = 1; n <= kPeqBands; ++n) {
        const PyxString band = peq + "\\SV\\Band_" + std::to_string(n) + "_";
        if (input.Filters.size() >= n) {
            const InputFilter& filter = input.Filters[n - 1];
            write(console, peqSwitch, "On");
            write(console, band + "Type", filter.Type);
            write(console, band + "Frequency", filter.Frequency);
            write(console, band + "Gain", filter.Gain);
            write(console, band + "Q", filter.Q);
            write(console, band + "Slope", filter.Slope);
        } else {
            write(console, band + "Type", "Bell");
            write(console, band + "Frequency", "1kHz");
            write(console, band + "Gain", "0dB");
            write(console, band + "Q", 1.0f);
            write(console, band + "Slope", 3.0f);
        }
    }

    if (input.Delay > 0) {
        write(console, delay + "\\SV\\Delay", "On");
        write(console, delay + "\\SV\\Amount", ConsoleFormats::plainNumber(input.Delay) + " ms");
    } else {
        write(console, delay + "\\SV\\Delay", "Off");
        write(console, delay + "\\SV\\Amount", "0.0 ms");
    }

    // A "Custom" amplifier has no data to set a threshold from.
    if (amp.model == CustomString) {
        write(console, limiter + "\\SV\\Limiter", "Off");
        write(console, limiter + "\\SV\\Glidek", "Off");
        write(console, limiter + "\\SV\\Threshold", "0.0dB");
    } else {
        write(console, limiter + "\\SV\\Limiter", "On");
        write(console, limiter + "\\SV\\Glidek", "4");
        write(console, limiter + "\\SV\\Threshold",
              ConsoleFormats::plainNumber(getAmpMaxInput(amp, data) - 20.0f) + "dB");
    }
}

} // namespace OV2
