#ifndef PLATFORM_SIMAMPKNOBS_H
#define PLATFORM_SIMAMPKNOBS_H

#include <array>
#include <string>

namespace Platform {

// The level knobs of the amplifiers behind the unit's six output connectors,
// as a user at the host turns them when a level-assist page asks for it. The
// panel simulator keeps them in a small text file (the host setting
// PELKO_SIM_AMP_KNOBS names it) and the simulated room adds each knob to its
// output's gain. One output a line, named as on its mute key, and its knob
// in dB; "#" starts a comment:
//     HighL 6
//     LowR -3.5
// An output the file leaves out stands at 0 dB.
struct SimAmpKnobs {
    static constexpr int kOutputs = 6;
    // How far a knob turns either way.
    static constexpr double kLimitDb = 40.0;

    // By output connector: LowL, LowR, MidL, MidR, HighL, HighR.
    std::array<double, kOutputs> db{};
};

// The connector (0 to 5) of an output's name (LowL to HighR, any letter
// case); -1 for any other text.
int simAmpOutputByName(const std::string& name);
// The name of connector 0 to 5.
const char* simAmpOutputName(int output);

// The knobs a file's text sets. A line that does not read (an unknown
// output, a level beyond the knob's turn, more or fewer words) is left out;
// `errors` names the first few, one line each, and counts the rest
// (SimLineErrors.h), or is empty.
SimAmpKnobs readSimAmpKnobs(const std::string& text, std::string& errors);
// The file's text for the knobs: every output on a line of its own.
std::string simAmpKnobsText(const SimAmpKnobs& knobs);
// One line for a person: "Amp knobs: LowL 0 dB, ..., HighL +6 dB".
std::string describeSimAmpKnobs(const SimAmpKnobs& knobs);

// The knobs the file holds. A file that does not exist yet holds every knob
// at 0 dB (no knob has been turned); false, with the reason, when the file
// is there but cannot be read (see SimTextFile.h). Lines that do not read
// are named in errors.
bool loadSimAmpKnobs(const std::string& file, SimAmpKnobs& knobs, std::string& errors, std::string& reason);
// Writes the knobs as a whole: the text goes to a file beside it that then
// replaces it, so a reader never sees half of it. False, with the reason,
// when it cannot be written.
bool saveSimAmpKnobs(const std::string& file, const SimAmpKnobs& knobs, std::string& reason);

} // namespace Platform

#endif
