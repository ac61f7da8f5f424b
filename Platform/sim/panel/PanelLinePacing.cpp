#include "sim/panel/PanelLinePacing.h"

#include <chrono>
#include <sstream>
#include <utility>

#include "sim/panel/PanelCommandLine.h"
#include "sim/panel/PanelKeys.h"
#include "sim/panel/SimulatedPanel.h"

namespace Platform {
namespace {

// How long a change waits for the controller's reads: without a controller
// the lines go on after a while; once one has talked on the line, only a
// controller gone silent makes a line wait that long (a loaded machine may
// keep a live one from its reads for seconds).
constexpr std::chrono::seconds kReadWaitAlone(2);
constexpr std::chrono::seconds kReadWait(120);

// How long a press of an output-mute key waits for its LED to change: only
// a key that changes nothing (the mutes locked) waits that long.
constexpr std::chrono::seconds kLedWait(10);

std::chrono::milliseconds readWait(const SimulatedPanel& panel)
{
    return panel.controllerHeard() ? kReadWait : kReadWaitAlone;
}

// The first word of a line and the key it names (-1 for none).
std::pair<std::string, int> wordsOfLine(const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    std::string key;
    words >> verb >> key;
    return {verb, verb == "press" || verb == "release" || verb == "hold" ? panelKeyIdByName(key) : -1};
}

// The controller asks for the next key image only once it has handed on
// what it took before (the key events and the encoder's steps): its read
// after a fresh announcement proves that the change has gone on.
void settle(SimulatedPanel& panel) { panel.waitForKeysTaken(readWait(panel)); }

} // namespace

bool runPacedPanelLine(SimulatedPanel& panel, const std::string& line, std::string& error)
{
    const auto [verb, key] = wordsOfLine(line);
    if (key >= 0 && panel.waitForTimedRelease(key, std::chrono::hours(1) + readWait(panel)))
        settle(panel);
    const uint32_t image = panel.keyImage();
    const bool lit = panelKeyLedLit(panel.ledImage(), key);
    if (!runPanelLine(panel, line, error))
        return false;
    const uint32_t bit = key >= 0 ? 1u << panelKeyBit(key) : 0;
    const bool pressed = (panel.keyImage() & ~image & bit) != 0;
    if (panel.keyImage() != image) {
        settle(panel);
        // The controller toggles a mute from the state the model last
        // reported, and lights its LED once the model reports the change:
        // the next press waits for that, or it would toggle from the old
        // state.
        if (pressed && panelKeyTogglesItsLed(key) && panel.controllerHeard())
            panel.waitForLedImage(
                [key, lit](const std::array<uint8_t, 12>& leds) { return panelKeyLedLit(leds, key) != lit; },
                kLedWait);
    } else if (verb == "turn" && panel.waitForStepsRead(readWait(panel))) {
        // The steps reach the controller by another way than the keys: a
        // key line after them must not overtake them.
        settle(panel);
    }
    return true;
}

} // namespace Platform
