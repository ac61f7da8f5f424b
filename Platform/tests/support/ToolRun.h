#ifndef PLATFORM_TESTS_TOOLRUN_H
#define PLATFORM_TESTS_TOOLRUN_H

#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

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
    std::ofstream(log, std::ios::trunc).close();
    std::map<std::string, std::string> environment = settings;
    environment["PELKO_FLASH_ROOT"] = flashRoot;
    std::vector<std::string> command{program};
    command.insert(command.end(), args.begin(), args.end());
    ToolResult result;
    {
        // Killed with its group at the limit, or on any way out of here.
        ChildProcess tool;
        if (tool.startLogged(command, log, environmentWith(environment))) {
            const std::optional<int> status = tool.waitForEnd(limit);
            if (status)
                result.status = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
        }
    }
    std::ifstream in(log);
    result.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
}

} // namespace test
} // namespace Platform

#endif
