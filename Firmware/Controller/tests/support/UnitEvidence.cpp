/*
 * Gathers what can be told about a unit of several programs when a test fails. Programs and parts
 * are registered as callbacks, which run when a report or the stacks are made, so the output shows
 * the state of that moment and not of the registration. atEnd() drives the rest: it prints
 * report() for a failed test and, with the keep setting on, goes on to writeStacks(). The
 * callbacks for child processes and the model rig hold references, so those objects must still
 * exist at the last report.
 */
#include "tests/support/UnitEvidence.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <sstream>
#include <utility>

#include "tests/support/ModelProgramRig.h"

namespace ControllerTest {

namespace {

// The gdb on the search path; empty when none is installed.
std::string gdbProgram()
{
    const char* const path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        // An empty entry in PATH means the current folder, so "/usr/bin::/bin" also tries "./gdb"
        // between the two.
        const std::string candidate = (folder.empty() ? "." : folder) + "/gdb";
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

} // namespace

bool UnitEvidence::keepRequested()
{
    const char* const value = std::getenv("PELKO_KEEP_FAILED_UNITS");
    if (value == nullptr)
        return false;
    // The match is exact and case-sensitive: "yes" counts, "YES" or an empty value does not.
    const std::string text = value;
    return text == "1" || text == "on" || text == "yes" || text == "true";
}

bool UnitEvidence::keepsThisTest() { return keepRequested() && ::testing::Test::HasFailure(); }

void UnitEvidence::addProgram(Program program) { programs.push_back(std::move(program)); }

void UnitEvidence::addProgram(const std::string& name, Platform::test::ChildProcess& program,
                              const std::string& logPath)
{
    // The two callbacks complement each other: 0 says that nothing runs now, and nullopt then says
    // that nothing has ended either, which report() prints as "not started".
    addProgram({name, [&program] { return program.running() ? program.pid() : 0; },
                [&program] { return program.ended() ? program.status() : std::nullopt; }, logPath});
}

void UnitEvidence::addModel(ModelProgramRig& model)
{
    // The zero timeout asks for the model's end without holding up the report. The log path,
    // unlike the two callbacks, is worked out here, so the rig must have its flash root by the
    // time it is added.
    addProgram({"model", [&model] { return model.isRunning() ? model.pid() : 0; },
                [&model] { return model.isRunning() ? std::nullopt : model.waitForEnd(std::chrono::milliseconds(0)); },
                model.flashRoot() + "/model.log"});
}

void UnitEvidence::addPart(std::function<std::string()> state) { parts.push_back(std::move(state)); }

// Takes the raw status of a wait call, not an exit code. On Linux 256 reads "exit status 1", and
// 139 is signal 11 with the core flag of 128 added.
std::string UnitEvidence::statusText(int status)
{
    std::ostringstream text;
    if (WIFEXITED(status))
        text << "exit status " << WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        text << "signal " << WTERMSIG(status) << " (" << ::strsignal(WTERMSIG(status)) << ")"
             << (WCOREDUMP(status) ? ", core dumped" : "");
    else
        text << "wait status " << status;
    return text.str();
}

std::string UnitEvidence::tail(const std::string& path, std::size_t count)
{
    std::ifstream in(path);
    if (!in)
        return "  (no log)\n";
    std::deque<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(std::move(line));
        if (lines.size() > count)
            lines.pop_front();
    }
    std::string out;
    for (const std::string& line : lines)
        out += "  " + line + "\n";
    return out.empty() ? "  (empty)\n" : out;
}

std::string UnitEvidence::report()
{
    std::ostringstream out;
    out << "\n--- the unit ---\n";
    for (const Program& program : programs) {
        const pid_t pid = program.runningPid();
        out << program.name << ": ";
        if (pid > 0) {
            out << "running (pid " << pid << ")";
        } else {
            const std::optional<int> status = program.endStatus();
            out << (status ? "ended: " + statusText(*status) : std::string("not started"));
        }
        out << "\n";
    }
    for (const auto& part : parts) {
        // A part with nothing to tell returns an empty string and takes no line.
        const std::string state = part();
        if (!state.empty())
            out << state << "\n";
    }
    for (const Program& program : programs)
        out << program.name << "'s log, its last lines:\n" << tail(program.logPath);
    out << "---\n";
    return out.str();
}

std::vector<std::string> UnitEvidence::writeStacks(const std::string& folder)
{
    std::vector<std::string> written;
    const std::string gdb = gdbProgram();
    if (gdb.empty())
        return written;
    for (const Program& program : programs) {
        const pid_t pid = program.runningPid();
        if (pid <= 0)
            continue;
        const std::string path = folder + "/" + program.name + ".stacks";
        Platform::test::ChildProcess debugger;
        // -batch makes gdb leave after its command, and -nx skips the init files, so a user's own
        // settings cannot change the output.
        if (!debugger.startLogged({gdb, "-batch", "-nx", "-p", std::to_string(pid), "-ex", "thread apply all bt"},
                                  path))
            continue;
        // gdb detaches at its end and leaves the program running; a gdb that
        // hangs is ended with its group (the program is then let go).
        if (!debugger.waitForEnd(std::chrono::seconds(120)))
            std::ofstream(path, std::ios::app) << "(gdb did not end within 120 s)\n";
        debugger.kill();
        // The path is listed after a timeout too, because the file then holds the note and
        // whatever gdb wrote before it.
        written.push_back(path);
    }
    return written;
}

void UnitEvidence::atEnd(const std::string& folder)
{
    if (!::testing::Test::HasFailure())
        return;
    std::cout << "The unit as the failed test ends (its folder " << folder << "):" << report();
    if (!keepRequested())
        return;
    // The stacks need live processes to attach to, so a program that has already ended gets no
    // file here.
    for (const std::string& path : writeStacks(folder))
        std::cout << "Thread stacks: " << path << "\n";
    std::cout << std::flush;
}

} // namespace ControllerTest
