#ifndef PLATFORM_TESTS_THREADWAKEUPS_H
#define PLATFORM_TESTS_THREADWAKEUPS_H

#include <filesystem>
#include <fstream>
#include <string>

namespace Platform {
namespace test {

// How often the threads of this process with that name have gone to sleep
// (their voluntary context switches: each is one wake-up that ended it),
// summed; -1 when no thread has the name.
inline long wakeUpsOfThread(const std::string& name)
{
    long total = -1;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string found;
        std::getline(comm, found);
        if (found != name)
            continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                total = (total < 0 ? 0 : total) + std::stol(line.substr(line.find(':') + 1));
        }
    }
    return total;
}

} // namespace test
} // namespace Platform

#endif
