#ifndef PLATFORM_SIMTEXTFILE_H
#define PLATFORM_SIMTEXTFILE_H

#include <string>

namespace Platform {

// The whole text of a file a simulated peer reads while the programs run (a
// room file a test or a user may replace at any time). Only a regular file
// is read, and nothing waits: a named pipe would hold an ordinary open until
// a writer came, and a directory or a device is no text file. False, with the
// reason in `reason`, when the file is missing, is not a regular file or
// cannot be read. Never throws for what the file is.
bool readSimTextFile(const std::string& file, std::string& text, std::string& reason);

} // namespace Platform

#endif
