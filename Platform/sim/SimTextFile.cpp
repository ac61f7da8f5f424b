#include "sim/SimTextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Platform {

bool readSimTextFile(const std::string& file, std::string& text, std::string& reason)
{
    text.clear();
    reason.clear();
    // O_NONBLOCK: opening a named pipe returns at once instead of waiting for
    // a writer; the descriptor itself is then checked, so a file swapped
    // between a look and the open is judged as what was opened.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        reason = "not a regular file";
    } else {
        char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        if (got < 0)
            reason = std::strerror(errno);
    }
    ::close(fd);
    return reason.empty();
}

} // namespace Platform
