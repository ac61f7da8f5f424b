#ifndef USBBRIDGE_TESTS_USBBRIDGEPROGRAM_H
#define USBBRIDGE_TESTS_USBBRIDGEPROGRAM_H

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"

extern char** environ;

namespace {

// The real program on its own flash root and USB socket, its output collected.
class UsbbridgeProgram {
public:
    // fileSizeLimit: the largest file the program may write (0: no limit).
    UsbbridgeProgram(const std::string& flashRoot, const std::string& socketPath, rlim_t fileSizeLimit = 0)
    {
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
            return;
        }
        Platform::test::ChildProcess::Start how;
        how.output = pipeEnds[1];
        how.environment = {"TZ=UTC", "PELKO_FLASH_ROOT=" + flashRoot, "PELKO_USB_SOCKET=" + socketPath};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (text.rfind("PELKO_", 0) != 0) {
                how.environment.push_back(text);
            }
        }
        if (fileSizeLimit != 0) { // the program's alone
            rlimit limited{};
            ::getrlimit(RLIMIT_FSIZE, &limited);
            limited.rlim_cur = fileSizeLimit;
            how.limits.push_back({RLIMIT_FSIZE, limited});
        }
        m_program.start({USBBRIDGE_PROGRAM}, how);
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
        // The end of its group closes the pipe's last writer, which ends the reader.
        m_program.kill();
        m_reader.join();
    }
    bool started() const { return m_program.pid() > 0; }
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
    Platform::test::ChildProcess m_program;
    std::thread m_reader;
    std::mutex m_lock;
    std::string m_output;
};

} // namespace

#endif
