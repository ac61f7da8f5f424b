/*
 * Converts amplifier knob levels between a small text file and an array with one level per output.
 * Loading reads the file and parses it line by line, collecting unreadable lines instead of
 * stopping at them; saving formats the levels and replaces the file in one step. The same name
 * table serves parsing, saving and the description, so its order must match the output indexes.
 */
#include "sim/SimAmpKnobs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <strings.h>
#include <vector>

#include "sim/SimLineErrors.h"
#include "sim/SimTextFile.h"

namespace Platform {
namespace {

constexpr const char* kNames[SimAmpKnobs::kOutputs] = {"LowL", "LowR", "MidL", "MidR", "HighL", "HighR"};

// A level as a person writes it: no trailing zeros, at most two decimals.
std::string level(double db, bool sign)
{
    char text[32];
    std::snprintf(text, sizeof text, sign ? "%+.2f" : "%.2f", db);
    std::string out = text;
    // The decimal point stops this loop, so zeros of the whole part survive: "10.00" becomes "10."
    // and then "10", and "-3.50" becomes "-3.5".
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.')
        out.pop_back();
    // Tiny levels round to a signed zero: -0.001 prints as "-0.00", is trimmed to "-0" and comes
    // out as "0".
    return out == "+0" || out == "-0" ? "0" : out;
}

} // namespace

int simAmpOutputByName(const std::string& name)
{
    for (int output = 0; output < SimAmpKnobs::kOutputs; ++output)
        if (::strcasecmp(name.c_str(), kNames[output]) == 0)
            return output;
    return -1;
}

const char* simAmpOutputName(int output) { return output >= 0 && output < SimAmpKnobs::kOutputs ? kNames[output] : ""; }

SimAmpKnobs readSimAmpKnobs(const std::string& text, std::string& errors)
{
    SimAmpKnobs knobs;
    SimLineErrors unread("amplifier knob file");
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line; a line with nothing but
        // a comment yields no fields and is skipped.
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> fields;
        for (std::string word; words >> word;)
            fields.push_back(word);
        if (fields.empty())
            continue;
        const int output = fields.size() == 2 ? simAmpOutputByName(fields[0]) : -1;
        char* end = nullptr;
        const double db = output >= 0 ? std::strtod(fields[1].c_str(), &end) : 0.0;
        // The number must use up its whole field, so "3dB" is refused, and "nan" or "inf" fails
        // the finite test. An unknown name or a wrong field count has set output to -1, which ends
        // the test before the null end pointer matters.
        if (output < 0 || end != fields[1].c_str() + fields[1].size() || !std::isfinite(db) ||
            std::fabs(db) > SimAmpKnobs::kLimitDb) {
            unread.add(number, line);
            continue;
        }
        // A later line for the same output replaces the earlier one, and outputs without a line
        // keep their default.
        knobs.db[static_cast<std::size_t>(output)] = db;
    }
    errors = unread.text();
    return knobs;
}

std::string simAmpKnobsText(const SimAmpKnobs& knobs)
{
    std::string text;
    for (int output = 0; output < SimAmpKnobs::kOutputs; ++output)
        text += std::string(kNames[output]) + " " + level(knobs.db[static_cast<std::size_t>(output)], false) + "\n";
    return text;
}

std::string describeSimAmpKnobs(const SimAmpKnobs& knobs)
{
    std::string text = "Amp knobs:";
    for (int output = 0; output < SimAmpKnobs::kOutputs; ++output)
        text += std::string(output == 0 ? " " : ", ") + kNames[output] + " " +
                level(knobs.db[static_cast<std::size_t>(output)], true) + " dB";
    return text;
}

bool loadSimAmpKnobs(const std::string& file, SimAmpKnobs& knobs, std::string& errors, std::string& reason)
{
    // Set before anything can fail, so the caller gets default knobs, not stale ones, when the
    // file is absent or cannot be read.
    knobs = SimAmpKnobs();
    struct stat status {};
    // lstat does not follow links, so a dangling symbolic link is not taken for an absent file and
    // goes on to the reader.
    if (::lstat(file.c_str(), &status) != 0 && errno == ENOENT)
        return true; // no knob turned yet
    std::string text;
    if (!readSimTextFile(file, text, reason))
        return false;
    knobs = readSimAmpKnobs(text, errors);
    return true;
}

bool saveSimAmpKnobs(const std::string& file, const SimAmpKnobs& knobs, std::string& reason)
{
    // A new file of its own beside the old one (never one that is already
    // there), renamed over it once it is whole.
    std::string temporary = file + ".XXXXXX";
    const int fd = ::mkstemp(&temporary[0]);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    const std::string text = simAmpKnobsText(knobs);
    // A short write counts as a failure, so a partial file never reaches the rename.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Kept because the close that follows may overwrite errno.
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        reason = std::strerror(written ? errno : writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    // The temporary file is in the same folder, so the rename replaces the old file atomically: a
    // reader opening it finds either the old levels or the complete new ones.
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace Platform
