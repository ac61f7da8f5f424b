/*
 * Turns one typed line into at most one call on the simulated panel. The raw text is checked
 * first, then short forms are written out, so the parsing below deals with long verbs alone. A
 * refused line sets the error and returns before the panel is touched.
 */
#include "sim/panel/PanelCommandLine.h"

#include <chrono>
#include <sstream>

#include "sim/panel/PanelKeys.h"
#include "sim/panel/PanelLineWords.h"
#include "sim/panel/SimulatedPanel.h"

namespace Platform {

std::string longPanelLine(const std::string& line)
{
    // A faulty line goes back unchanged, leaving the caller to report it.
    if (!panelLineFault(line).empty())
        return line;
    std::istringstream words(line);
    std::string word;
    std::string more;
    words >> word >> more;
    // Only a line of exactly one word can be a short form.
    if (word.empty() || !more.empty())
        return line;
    double steps = 0;
    // Key names are tried before numbers, so a word that were both would tap the key.
    if (panelKeyIdByName(word) >= 0) {
        std::ostringstream tap;
        tap << "hold " << word << ' ' << kPanelTapSeconds;
        return tap.str();
    }
    if (panelLineNumber(word, false, steps))
        return "turn " + word;
    return line;
}

bool runPanelLine(SimulatedPanel& panel, const std::string& text, std::string& error)
{
    // This also clears an old message when the line is sound.
    error = panelLineFault(text);
    if (!error.empty())
        return false;
    const std::string line = longPanelLine(text);
    std::istringstream words(line);
    std::string verb;
    std::string argument;
    std::string extra;
    std::string rest;
    // No command has more than three words, so anything in the fourth slot means too many.
    words >> verb >> argument >> extra >> rest;
    if (verb.empty())
        return true;
    if (!rest.empty()) {
        error = "too many words: " + quotedPanelWord(line);
        return false;
    }
    if (verb == "turn") {
        double steps = 0;
        // The range check also keeps the cast to int below within bounds.
        if (!panelLineNumber(argument, false, steps) || !extra.empty() || steps < -100000 || steps > 100000) {
            error = "turn takes a number of steps (-100000 to 100000)";
            return false;
        }
        panel.turn(static_cast<int>(steps));
        return true;
    }
    if (verb == "quit" && argument.empty()) {
        // Typed where key lines go (the key-line port), and not where it works.
        error = "quit is no key line: tools/run-unit.sh takes it on its standard input or its terminal panel";
        return false;
    }
    if (verb != "press" && verb != "release" && verb != "hold") {
        error = "unknown command: " + quotedPanelWord(verb) + " (press, release, hold, turn, amp, a key name, a number)";
        return false;
    }
    const int key = panelKeyIdByName(argument);
    if (key < 0) {
        error = "no such key: " + quotedPanelWord(argument);
        return false;
    }
    if (verb == "hold") {
        double seconds = 0;
        if (!panelLineNumber(extra, true, seconds) || seconds < 0 || seconds > 3600) {
            error = "hold takes a key and a time in seconds (0 to 3600)";
            return false;
        }
        // Converted to whole milliseconds, any fraction cut off: 1.5 becomes 1500.
        panel.hold(key, std::chrono::milliseconds(static_cast<long>(seconds * 1000)));
        return true;
    }
    // Only press and release get this far, and neither takes a third word.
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
