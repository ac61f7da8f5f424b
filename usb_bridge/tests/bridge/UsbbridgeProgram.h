#ifndef USBBRIDGE_TESTS_USBBRIDGEPROGRAM_H
#define USBBRIDGE_TESTS_USBBRIDGEPROGRAM_H

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The real program on its own flash root and USB socket, its output collected.
class UsbbridgeProgram {
public:
    // fileSizeLimit: the largest file the program may write (0: no limit).
    UsbbridgeProgram(const std::string& flashRoot, const std::string& socketPath, rlim_t fileSizeLimit = 0)
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        ::posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        std::vector<std::string> environment = {"TZ=UTC", "PELKO_FLASH_ROOT=" + flashRoot, "PELKO_USB_SOCKET=" + socketPath};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (text.rfind("PELKO_", 0) != 0) {
                environment.push_back(text);
            }
        }
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(&entry[0]);
        }
        envp.push_back(nullptr);
        std::string program = USBBRIDGE_PROGRAM;
        char* argv[] = {&program[0], nullptr};
        rlimit previous{};
        ::getrlimit(RLIMIT_FSIZE, &previous);
        if (fileSizeLimit != 0) { // inherited by the program only: set around its start
            rlimit limited = previous;
            limited.rlim_cur = fileSizeLimit;
            ::setrlimit(RLIMIT_FSIZE, &limited);
        }
        if (::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
            m_pid = -1;
        }
        ::setrlimit(RLIMIT_FSIZE, &previous);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(pipeEnds[1]);
        m_reader = std::thread([this, fd = pipeEnds[0]] {
            char buffer[512];
            ssize_t got = 0;
            while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
                std::lock_guard<std::mutex> guard(m_lock);
                m_output.append(buffer, static_cast<std::size_t>(got));
            }
            ::close(fd);
        });
    }
    ~UsbbridgeProgram()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        m_reader.join();
    }
    bool started() const { return m_pid > 0; }
    std::string output()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_output;
    }
    // Bounded wait for the text in the output; generous, as a sanitizer
    // build on a loaded machine starts slowly.
    bool waitForOutput(const std::string& text, int timeoutMs = 120000)
    {
        for (int waited = 0; waited < timeoutMs; waited += 10) {
            if (output().find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    pid_t m_pid = -1;
    std::thread m_reader;
    std::mutex m_lock;
    std::string m_output;
};

} // namespace

#endif
