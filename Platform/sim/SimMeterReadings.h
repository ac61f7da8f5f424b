#ifndef PLATFORM_SIMMETERREADINGS_H
#define PLATFORM_SIMMETERREADINGS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// Meter readings a test steers in the simulated DSP from outside the program
// (the DSP itself takes no writes to a meter). A text file, one reading a
// line:
//     <row> <column> <value> <meter path>
// the path as the DSP names the meter: its modules and its own name, joined
// by "/", spaces kept ("OA/da_Block/Adjust Amount"). A line that does not
// read so is skipped; a later line for the same element wins.
//
// The file is read at every meter read, so a test changes a reading by
// replacing the file: write() writes a new file and renames it over the old
// one, so a reader never sees half a file.
class SimMeterReadings {
public:
    struct Reading {
        std::string path;
        int32_t row = 0;
        int32_t column = 0;
        float value = 0;
    };

    explicit SimMeterReadings(std::string file) : m_file(std::move(file)) {}

    // The reading the file gives the meter element; none when the file is
    // missing or does not name it.
    std::optional<float> reading(const std::string& meterPath, int32_t row, int32_t column) const;

    // Replaces the file with these readings; false when it cannot be written.
    static bool write(const std::string& file, const std::vector<Reading>& readings);

private:
    std::string m_file;
};

} // namespace Platform

#endif
