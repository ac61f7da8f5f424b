#ifndef CONTROLLER_TESTS_ROOM_PANELKEYLINES_H
#define CONTROLLER_TESTS_ROOM_PANELKEYLINES_H

// The panel simulator program's key-line port, as a user at the host types
// into it: the program runs with the unit's host settings (its amplifier
// knob file among them) and a key-line port of its own; each line sent is
// answered on its output, which the test reads from its log.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/program/FrontPanelSession.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ModelProgramRig.h"

namespace ControllerTest {

class PanelKeyLines {
public:
    PanelKeyLines(const std::vector<std::string>& environment, std::string logPath) : log(std::move(logPath))
    {
        program.startLogged({PELKO_PANEL_SIMULATOR_PROGRAM}, log, environment);
    }
    ~PanelKeyLines()
    {
        if (connection >= 0)
            ::close(connection);
    }
    PanelKeyLines(const PanelKeyLines&) = delete;
    PanelKeyLines& operator=(const PanelKeyLines&) = delete;

    // Connected to the port the program names once it listens.
    bool Connected()
    {
        const std::string mark = "Key lines on 127.0.0.1:";
        int port = 0;
        if (!ProgramTest::Within(std::chrono::seconds(60), [&] {
                const std::string text = Log();
                const std::size_t at = text.find(mark);
                if (at == std::string::npos || text.find('\n', at) == std::string::npos)
                    return false;
                port = std::atoi(text.c_str() + at + mark.size());
                return port > 0;
            }))
            return false;
        connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return connection >= 0 && ::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    // Sends the line; the program's answer (the next line it prints that
    // starts with the prefix), empty when none came.
    std::string Send(const std::string& line, const std::string& answerPrefix)
    {
        const std::size_t from = Log().size();
        const std::string text = line + "\n";
        if (::send(connection, text.data(), text.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(text.size()))
            return std::string();
        std::string answer;
        ProgramTest::Within(std::chrono::seconds(30), [&] {
            std::istringstream lines(Log().substr(std::min(from, Log().size())));
            for (std::string printed; std::getline(lines, printed);)
                if (printed.compare(0, answerPrefix.size(), answerPrefix) == 0 && !lines.eof())
                    answer = printed;
            return !answer.empty();
        });
        return answer;
    }
    std::string Log() const
    {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string log;
    Platform::test::ChildProcess program;
    int connection = -1;
};

} // namespace ControllerTest

#endif
