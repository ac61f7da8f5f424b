#ifndef CONTROLLER_TESTS_PRINTEDPORT_H
#define CONTROLLER_TESTS_PRINTEDPORT_H

// The ports the unit's programs print when a setting of 0 leaves the choice
// to the system ("Model console: TCP and UDP port N", "LCD mirror: TCP port
// N", "View server: TCP port N"), read back from a program's log: a test
// starts its programs on 0 and never hands them a port that another process
// may have taken in the meantime.

#include <chrono>
#include <cstddef>
#include <string>

namespace ControllerTest {

// The number on the first whole line that begins with the prefix, past the
// log's first `from` bytes (what earlier runs wrote there); 0 while there is
// none.
int printedPort(const std::string& logPath, const std::string& prefix, std::size_t from = 0);
// The log's size now, 0 when there is none yet: where the output of a
// program started next begins.
std::size_t logSize(const std::string& logPath);
// A TCP connection on the loopback to that port, waited for (the port
// printed and the program listening on it) up to the limit; its reads time
// out after readLimit, as a loaded machine may be slow to send. -1 when it
// never came.
int connectToPrintedPort(const std::string& logPath, const std::string& prefix, std::size_t from,
                         std::chrono::seconds limit, std::chrono::seconds readLimit);

} // namespace ControllerTest

#endif
