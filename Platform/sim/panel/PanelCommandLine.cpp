#include "sim/panel/PanelCommandLine.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "sim/panel/PanelKeys.h"
#include "sim/panel/SimulatedPanel.h"

namespace Platform {
namespace {

bool wholeNumber(const std::string& text, long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return *end == '\0';
}

} // namespace

bool runPanelLine(SimulatedPanel& panel, const std::string& line, std::string& error)
{
    std::istringstream words(line);
    std::string verb;
    std::string argument;
    std::string extra;
    std::string rest;
    words >> verb >> argument >> extra >> rest;
    if (verb.empty())
        return true;
    if (!rest.empty()) {
        error = "too many words: " + line;
        return false;
    }
    if (verb == "turn") {
        long steps = 0;
        if (!wholeNumber(argument, steps) || !extra.empty() || steps < -100000 || steps > 100000) {
            error = "turn takes a number of steps (-100000 to 100000)";
            return false;
        }
        panel.turn(static_cast<int>(steps));
        return true;
    }
    if (verb != "press" && verb != "release" && verb != "hold") {
        error = "unknown command: " + verb + " (press, release, hold, turn, amp)";
        return false;
    }
    const int key = panelKeyIdByName(argument);
    if (key < 0) {
        error = "no such key: " + argument;
        return false;
    }
    if (verb == "hold") {
        char* end = nullptr;
        const double seconds = std::strtod(extra.c_str(), &end);
        if (extra.empty() || *end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 3600) {
            error = "hold takes a key and a time in seconds (0 to 3600)";
            return false;
        }
        panel.hold(key, std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
        return true;
    }
    if (!extra.empty()) {
        error = verb + " takes one key";
        return false;
    }
    if (verb == "press")
        panel.press(key);
    else
        panel.release(key);
    return true;
}

} // namespace Platform
