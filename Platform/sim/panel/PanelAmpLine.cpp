/*
 * Carries out one amp line: reads the knob file, turns one output's knob by the change given and
 * writes the file back. No setting is kept between calls, so the file alone holds the state. Each
 * check that fails puts its reason in the reply and returns before the file is written.
 */
#include "sim/panel/PanelAmpLine.h"

#include <cmath>
#include <sstream>

#include "sim/SimAmpKnobs.h"
#include "sim/panel/PanelLineWords.h"

namespace Platform {

// Only the whole first word counts, after leading blanks: "amp" alone passes, "amplifier" does
// not.
bool isPanelAmpLine(const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    return verb == "amp";
}

bool runPanelAmpLine(const std::string& knobFile, const std::string& line, std::string& reply)
{
    reply = panelLineFault(line);
    if (!reply.empty())
        return false;
    std::istringstream words(line);
    std::string verb;
    std::string name;
    std::string change;
    std::string rest;
    words >> verb >> name >> change >> rest;
    const int output = simAmpOutputByName(name);
    double db = 0;
    // A fourth word lands in rest, so "amp HighL +6 dB" is refused.
    if (!panelLineNumber(change, true, db) || !rest.empty()) {
        reply = "amp takes an output and a change in dB: amp HighL +6";
        return false;
    }
    if (output < 0) {
        reply = "amp: no such output: " + quotedPanelWord(name) + " (LowL, LowR, MidL, MidR, HighL, HighR)";
        return false;
    }
    if (knobFile.empty()) {
        reply = "amp: no amplifier knobs here (PELKO_SIM_AMP_KNOBS names no file)";
        return false;
    }
    SimAmpKnobs knobs;
    std::string errors;
    std::string reason;
    if (!loadSimAmpKnobs(knobFile, knobs, errors, reason)) {
        reply = "amp: cannot read " + knobFile + " (" + reason + ")";
        return false;
    }
    if (!errors.empty()) {
        // Written anew, the file would lose them.
        reply = "amp: " + knobFile + " holds lines that do not read; mend or remove it:\n" + errors;
        reply.pop_back();
        return false;
    }
    double& knob = knobs.db[static_cast<std::size_t>(output)];
    // The change adds to the present setting: a knob at 4 turned by -6 goes to -2. A sum past the
    // limit either way is refused whole, not cut down to it; exactly the limit is allowed.
    if (std::fabs(knob + db) > SimAmpKnobs::kLimitDb) {
        std::ostringstream text;
        text << "amp: the " << simAmpOutputName(output) << " knob turns from -" << SimAmpKnobs::kLimitDb << " to +"
             << SimAmpKnobs::kLimitDb << " dB; it stays at " << knob << " dB";
        reply = text.str();
        return false;
    }
    knob += db;
    if (!saveSimAmpKnobs(knobFile, knobs, reason)) {
        reply = "amp: cannot write " + knobFile + " (" + reason + ")";
        return false;
    }
    reply = describeSimAmpKnobs(knobs);
    return true;
}

std::string panelAmpKnobs(const std::string& knobFile)
{
    SimAmpKnobs knobs;
    std::string errors;
    std::string reason;
    if (!loadSimAmpKnobs(knobFile, knobs, errors, reason))
        return "amp: cannot read " + knobFile + " (" + reason + ")";
    std::string text = describeSimAmpKnobs(knobs);
    // Nothing is written here, so lines that do not read are shown after the knobs instead of
    // stopping the call.
    if (!errors.empty())
        text += "\n" + errors.substr(0, errors.size() - 1);
    return text;
}

} // namespace Platform
