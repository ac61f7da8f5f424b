#ifndef PLATFORM_TESTS_TOOLRUN_H
#define PLATFORM_TESTS_TOOLRUN_H

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace Platform {
namespace test {

// What a program printed (standard output and error together) and its exit
// status; -1 when it did not end within the limit and was killed.
struct ToolResult {
    int status = -1;
    std::string output;
};

// Runs a program with its arguments and host settings in the environment,
// on a flash root of the test's own (its output goes to a file there). The
// limit only stops a program that hangs: a sanitizer build on a loaded
// machine runs many times slower than a plain one.
inline ToolResult runTool(const std::string& program, const std::vector<std::string>& args,
                          const std::string& flashRoot, const std::map<std::string, std::string>& settings = {},
                          std::chrono::seconds limit = std::chrono::seconds(120))
{
    const std::string log = flashRoot + "/tool-output.log";
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("PELKO_FLASH_ROOT", flashRoot.c_str(), 1);
        for (const auto& setting : settings) {
            ::setenv(setting.first.c_str(), setting.second.c_str(), 1);
        }
        // Both streams append, so neither overwrites what the other wrote.
        if (std::freopen(log.c_str(), "w", stdout) == nullptr || std::freopen(log.c_str(), "a", stdout) == nullptr ||
            std::freopen(log.c_str(), "a", stderr) == nullptr) {
            ::_exit(126);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ToolResult result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(log);
    result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
}

} // namespace test
} // namespace Platform

#endif
