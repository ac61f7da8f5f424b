#include "sim/panel/PanelLinePacing.h"

#include <chrono>
#include <sstream>
#include <thread>
#include <utility>

#include "sim/panel/PanelCommandLine.h"
#include "sim/panel/PanelKeys.h"
#include "sim/panel/SimulatedPanel.h"

namespace Platform {
namespace {

// How long a change waits for the controller's reads; without a controller
// the lines go on after it.
constexpr std::chrono::seconds kReadWait(2);
// After the controller took an image: time for its send thread to hand the
// event out before the same key changes again. The line tells nothing of
// that, and a mode's handler may wait for the screen's drawing first, so the
// time is generous (a person presses no faster).
constexpr std::chrono::milliseconds kDeliveryWait(50);

// The first word of a line and the key it names (-1 for none).
std::pair<std::string, int> wordsOfLine(const std::string& line)
{
    std::istringstream words(line);
    std::string verb;
    std::string key;
    words >> verb >> key;
    return {verb, verb == "press" || verb == "release" || verb == "hold" ? panelKeyIdByName(key) : -1};
}

void settle(SimulatedPanel& panel)
{
    if (panel.waitForKeysTaken(kReadWait))
        std::this_thread::sleep_for(kDeliveryWait);
}

} // namespace

bool runPacedPanelLine(SimulatedPanel& panel, const std::string& line, std::string& error)
{
    const auto [verb, key] = wordsOfLine(line);
    if (key >= 0 && panel.waitForTimedRelease(key, std::chrono::hours(1) + kReadWait))
        settle(panel);
    const uint32_t image = panel.keyImage();
    if (!runPanelLine(panel, line, error))
        return false;
    if (panel.keyImage() != image) {
        settle(panel);
    } else if (verb == "turn" && panel.waitForStepsRead(kReadWait)) {
        // The steps reach the controller by another way than the keys: a
        // key line after them must not overtake them.
        std::this_thread::sleep_for(kDeliveryWait);
    }
    return true;
}

} // namespace Platform
