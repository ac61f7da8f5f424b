#ifndef PLATFORM_TESTS_CHILDPROCESS_H
#define PLATFORM_TESTS_CHILDPROCESS_H

// A program a test starts, owned so that it cannot outlive the test: it runs
// in a process group of its own, and the end of its owner (a test that gave
// up, a failed ASSERT, an exception) kills that whole group, with whatever
// the program started in it, and reaps the program. A program that ends by
// itself is seen ended but left a zombie until then, so its process and
// group number cannot be taken by another process before the group is
// killed.

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace Platform {
namespace test {

// This process's environment with the settings over it ("NAME=value"
// entries) and the names in removed left out.
inline std::vector<std::string> environmentWith(const std::map<std::string, std::string>& settings,
                                                const std::vector<std::string>& removed = {})
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool dropped = settings.count(name) != 0;
        for (const std::string& other : removed)
            dropped = dropped || other == name;
        if (!dropped)
            entries.push_back(text);
    }
    for (const auto& [name, value] : settings)
        entries.push_back(name + "=" + value);
    return entries;
}

// How a ChildProcess starts: its environment (this process's when empty),
// where its standard output and error go (-1: this process's), and resource
// limits set in it alone. Its standard input is /dev/null, so that it never
// reads a terminal from outside the terminal's group.
struct ChildStart {
    std::vector<std::string> environment;
    int output = -1;
    int errorOutput = -1;
    std::vector<std::pair<int, rlimit>> limits;
};

class ChildProcess {
public:
    using Start = ChildStart;

    ChildProcess() = default;
    ~ChildProcess() { kill(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs arguments[0] with the arguments; false when a program still runs
    // here or it could not be started. One that ended before is reaped (and
    // its group killed) first. All is prepared before the fork, so a
    // threaded test forks safely.
    bool start(const std::vector<std::string>& arguments, const Start& how = {})
    {
        if (running() || arguments.empty())
            return false;
        kill();
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : how.environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        char** const environment = how.environment.empty() ? environ : envp.data();
        const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (input < 0)
            return false;
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Only async-signal-safe calls between fork and exec.
            ::setpgid(0, 0);
            ::dup2(input, STDIN_FILENO);
            if (how.output >= 0)
                ::dup2(how.output, STDOUT_FILENO);
            if (how.errorOutput >= 0)
                ::dup2(how.errorOutput, STDERR_FILENO);
            for (const auto& [resource, limit] : how.limits)
                ::setrlimit(resource, &limit);
            ::execve(argv[0], argv.data(), environment);
            ::_exit(127);
        }
        ::close(input);
        if (pid < 0)
            return false;
        // Set here too, so the group exists before the first signal to it.
        ::setpgid(pid, pid);
        m_pid = pid;
        m_status.reset();
        return true;
    }
    // The same, its standard output and error appended to the file.
    bool startLogged(const std::vector<std::string>& arguments, const std::string& logPath,
                     const std::vector<std::string>& environment = {})
    {
        Start how;
        how.environment = environment;
        return startLogged(arguments, logPath, how);
    }
    bool startLogged(const std::vector<std::string>& arguments, const std::string& logPath, Start how)
    {
        const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (log < 0)
            return false;
        how.output = log;
        how.errorOutput = log;
        const bool started = start(arguments, how);
        ::close(log);
        return started;
    }

    // The program's process id (its group's too), 0 when none is started.
    pid_t pid() const { return m_pid; }
    // Started and not ended yet.
    bool running() { return m_pid > 0 && !ended(); }
    // Whether the program has ended (at once: no wait).
    bool ended()
    {
        if (m_pid <= 0 || m_status)
            return true;
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != m_pid)
            return false;
        // The wait status waitpid would give, built from what waitid tells.
        if (info.si_code == CLD_EXITED)
            m_status = (info.si_status & 0xff) << 8;
        else
            m_status = info.si_status | (info.si_code == CLD_DUMPED ? 0x80 : 0);
        return true;
    }
    // Bounded wait for the program to end: its wait status, none when it
    // still runs at the limit (or none was started).
    std::optional<int> waitForEnd(std::chrono::milliseconds limit)
    {
        if (m_pid <= 0)
            return std::nullopt;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!ended()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return m_status;
    }
    // The wait status of a program that has ended.
    std::optional<int> status() const { return m_status; }
    // Sends the signal to the program alone; false when none runs.
    bool signal(int number) { return running() && ::kill(m_pid, number) == 0; }
    // Kills the program's whole group at once and reaps the program.
    void kill()
    {
        if (m_pid <= 0)
            return;
        ::kill(-m_pid, SIGKILL);
        int status = 0;
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!m_status)
            m_status = status;
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    std::optional<int> m_status;
};

} // namespace test
} // namespace Platform

#endif
