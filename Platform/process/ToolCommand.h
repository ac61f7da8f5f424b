#ifndef PLATFORM_TOOLCOMMAND_H
#define PLATFORM_TOOLCOMMAND_H

#include <string>
#include <vector>

namespace Platform {

// Runs a factory tool as the unit's shell would run "program arguments...",
// without a shell: the program of that plain name in the tools folder
// (PELKO_TOOLS_DIR), each argument a separate entry. Waits for its end at
// most PELKO_TOOL_TIMEOUT_MS, then stops it. The result reads like the
// unit's system(): the wait status (the exit code in bits 8 to 15; 0 there
// for a tool that was stopped or ended by a signal), or -1 when the program
// cannot be started (not there, not executable, or a name that is not a
// plain file name).
int runToolCommand(const std::string& program, const std::vector<std::string>& arguments);

// Why runToolCommand could not start the program, for a message: the path it
// looked for and what is wrong there ("/x/boot/Dspramcheck is not there").
std::string toolStartProblem(const std::string& program);

} // namespace Platform

#endif
