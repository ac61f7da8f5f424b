/*
 * Looks up one meter element by scanning the whole text file at each call, and replaces that file
 * in one step. reading() and write() share nothing but the line format, so a change to the order
 * of the fields has to be made in both.
 */
#include "sim/SimMeterReadings.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Platform {

std::optional<float> SimMeterReadings::reading(const std::string& meterPath, int32_t row, int32_t column) const
{
    std::ifstream in(m_file);
    std::optional<float> found;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        int32_t r = 0;
        int32_t c = 0;
        std::string number;
        if (!(fields >> r >> c >> number)) {
            continue;
        }
        // strtof, unlike a stream, also reads "nan" and "inf".
        char* end = nullptr;
        const float value = std::strtof(number.c_str(), &end);
        if (end != number.c_str() + number.size()) {
            continue;
        }
        std::string path;
        // The path is the rest of the line, spaces included; the blanks before it are skipped, or
        // no path would ever match.
        std::getline(fields >> std::ws, path);
        if (path == meterPath && r == row && c == column) {
            found = value;
        }
    }
    return found;
}

bool SimMeterReadings::write(const std::string& file, const std::vector<Reading>& readings)
{
    const std::string temporary = file + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        // Nine digits keep every float as it was.
        out.precision(9);
        for (const Reading& r : readings) {
            out << r.row << ' ' << r.column << ' ' << r.value << ' ' << r.path << '\n';
        }
        // Flushed here so that a full disk shows before the rename; the end of the block then
        // closes the file.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    return std::rename(temporary.c_str(), file.c_str()) == 0;
}

} // namespace Platform
