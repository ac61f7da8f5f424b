#ifndef PLATFORM_SIMLINEERRORS_H
#define PLATFORM_SIMLINEERRORS_H

#include <cstddef>
#include <string>

namespace Platform {

// The lines of a simulated peer's text file that do not read, as a log or a
// reply names them: the first few by number, quoted printably and cut short
// (SimPrintableText.h), then how many more there are. A file of garbage thus
// gives a few short lines, not the file again.
class SimLineErrors {
public:
    static constexpr int kShown = 5;
    static constexpr std::size_t kQuotedBytes = 100;

    // What the file is, for the text: "room file".
    explicit SimLineErrors(std::string file);

    // Line `number` (from 1) does not read.
    void add(int number, const std::string& line);
    // One text line each: "room file line 3 does not read: gain 9 1", for
    // the first kShown, then "room file: 12 more lines do not read"; empty
    // when every line read.
    std::string text() const;

private:
    std::string m_file;
    std::string m_shown;
    int m_count = 0;
};

} // namespace Platform

#endif
