#ifndef PLATFORM_FILESTEPFAILURE_H
#define PLATFORM_FILESTEPFAILURE_H

#include <cerrno>
#include <cstring>
#include <string>

namespace Platform {

// Says which step of a file operation failed, on which path and why (errno),
// as "<step> <path>: <reason>"; false, for the caller to return.
inline bool fileStepFailed(std::string& failure, const char* step, const std::string& path)
{
    failure = std::string(step) + " " + path + ": " + std::strerror(errno != 0 ? errno : EIO);
    return false;
}

} // namespace Platform

#endif
