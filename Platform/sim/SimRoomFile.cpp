/*
 * Parses a room description line by line over the built-in settings. apply() handles one line:
 * single settings go straight into the room, while points and noise levels gather in lists that
 * readSimRoom() puts in place after the last line. A line that fails in any field changes nothing,
 * is reported, and parsing goes on.
 */
#include "sim/SimRoomFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "sim/SimLineErrors.h"

namespace Platform {
namespace {

// A number of the line within the bounds; strtod, unlike a stream, refuses
// trailing text in the field.
bool number(const std::string& field, double low, double high, double& value)
{
    char* end = nullptr;
    value = std::strtod(field.c_str(), &end);
    // The test for an empty field is needed, since strtod stops at its start, which is also its
    // end, and it would pass as 0. isfinite() refuses the "inf" and "nan" that strtod takes. Both
    // bounds are allowed values.
    return !field.empty() && end == field.c_str() + field.size() && std::isfinite(value) && value >= low &&
           value <= high;
}

// Reads exactly two values from field `first` on, each against its own row of bounds (low, high).
// An extra word at the end of the line makes it fail.
bool numbers(const std::vector<std::string>& fields, std::size_t first, const double (&bounds)[2][2],
             double (&values)[2])
{
    if (fields.size() != first + 2)
        return false;
    return number(fields[first], bounds[0][0], bounds[0][1], values[0]) &&
           number(fields[first + 1], bounds[1][0], bounds[1][1], values[1]);
}

// Applies one line; false when it does not read. Points are gathered apart,
// so that a file's list replaces the built-in one as a whole.
bool apply(const std::vector<std::string>& fields, SimRoomSettings& room, std::vector<SimRoomSettings::Point>& response,
           std::vector<SimRoomSettings::Point>& feedback, std::vector<double>& noise)
{
    const std::string& key = fields[0];
    double values[2] = {0, 0};
    if (key == "microphone" && fields.size() == 2) {
        const std::string& how = fields[1];
        if (how == "present")
            room.microphone = SimRoomSettings::Microphone::Present;
        else if (how == "missing")
            room.microphone = SimRoomSettings::Microphone::Missing;
        else if (how == "clipping")
            room.microphone = SimRoomSettings::Microphone::Clipping;
        else
            return false;
        return true;
    }
    if (key == "noise" && fields.size() >= 2) {
        // Gathered apart, so that a bad level late in the line does not leave the earlier ones
        // behind.
        std::vector<double> levels;
        for (std::size_t i = 1; i < fields.size(); ++i) {
            double level = 0;
            if (!number(fields[i], -200, 40, level))
                return false;
            levels.push_back(level);
        }
        // A later noise line replaces an earlier one, whereas response and feedback lines add up.
        noise = levels;
        return true;
    }
    // The bounds admit outputs 1 to 6 and the floor test refuses 1.5, so the index below stays
    // within 0 to 5.
    if (key == "gain" && numbers(fields, 1, {{1, SimRoomSettings::kOutputs}, {-200, 40}}, values) &&
        values[0] == std::floor(values[0])) {
        room.gainDb[static_cast<int>(values[0]) - 1] = values[1];
        return true;
    }
    if (key == "response" && numbers(fields, 1, {{1, 100000}, {-60, 60}}, values)) {
        response.push_back({values[0], values[1]});
        return true;
    }
    if (key == "feedback" && numbers(fields, 1, {{1, 100000}, {-100, 100}}, values)) {
        feedback.push_back({values[0], values[1]});
        return true;
    }
    if (key == "raise" && numbers(fields, 1, {{0.1, 1000}, {0, 100}}, values)) {
        room.raiseDbPerSecond = values[0];
        room.raiseTopDb = values[1];
        return true;
    }
    return false;
}

} // namespace

SimRoomSettings readSimRoom(const std::string& text, std::string& errors)
{
    SimRoomSettings room;
    std::vector<SimRoomSettings::Point> response;
    std::vector<SimRoomSettings::Point> feedback;
    std::vector<double> noise;
    SimLineErrors unread("room file");
    std::istringstream lines(text);
    std::string line;
    // Blank lines and comments are counted too, so that a reported number matches the line in the
    // file.
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Without a "#" find() returns npos and substr() takes the whole line.
        const std::string content = line.substr(0, line.find('#'));
        std::istringstream words(content);
        std::vector<std::string> fields;
        for (std::string word; words >> word;)
            fields.push_back(word);
        if (fields.empty())
            continue;
        if (!apply(fields, room, response, feedback, noise))
            unread.add(number, line);
    }
    errors = unread.text();
    const auto byFrequency = [](const SimRoomSettings::Point& a, const SimRoomSettings::Point& b) {
        return a.hz < b.hz;
    };
    if (!response.empty()) {
        // SimRoom::responseDb() searches the points by frequency and needs them rising. The sort
        // is stable, so two points at 500 Hz keep their order in the file and form a step: the
        // first ends the slope below, the second starts the one above.
        std::stable_sort(response.begin(), response.end(), byFrequency);
        room.response = response;
    }
    // Unlike the response, these stay in the order of the file.
    if (!feedback.empty())
        room.feedback = feedback;
    if (!noise.empty())
        room.noiseDb = noise;
    return room;
}

} // namespace Platform
