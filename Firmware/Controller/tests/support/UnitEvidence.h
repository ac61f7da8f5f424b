#ifndef CONTROLLER_TESTS_UNITEVIDENCE_H
#define CONTROLLER_TESTS_UNITEVIDENCE_H

// What a whole-unit test's failed wait reports, so that a reader tells a
// fault of the unit from one of the test: whether each program still runs
// (how it ended if not), the tail of each program's log and the state of
// the test's own parts (the mirror viewer, a console relay). Every
// whole-unit fixture keeps one, names its programs and parts to it, puts
// report() in its failed waits' messages and calls atEnd() before it ends
// the programs.
//
// With PELKO_KEEP_FAILED_UNITS=1 a failed test keeps its evidence: the
// fixture's flash root with the programs' logs stays (the model rig leaves
// it, and says where), and, where gdb is installed, the running programs'
// thread stacks are written there (<program>.stacks) before they are ended.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace ControllerTest {

class ModelProgramRig;

class UnitEvidence {
public:
    // The setting that keeps a failed test's evidence.
    static constexpr const char* kKeepSetting = "PELKO_KEEP_FAILED_UNITS";
    // Whether the setting is on (1, on, yes or true).
    static bool keepRequested();
    // Whether the running test's evidence stays: the setting on and the
    // test failed.
    static bool keepsThisTest();

    // A program of the unit: its process id while it runs (0 once it has
    // ended or before it started), its wait status once ended, its log.
    struct Program {
        std::string name;
        std::function<pid_t()> runningPid;
        std::function<std::optional<int>()> endStatus;
        std::string logPath;
    };
    void addProgram(Program program);
    // A program a test started, with its log.
    void addProgram(const std::string& name, Platform::test::ChildProcess& program, const std::string& logPath);
    // The model program of the rig, with its log.
    void addModel(ModelProgramRig& model);
    // Another part of the test whose state a reader needs (a relay, a viewer).
    void addPart(std::function<std::string()> state);

    // The programs' state, the parts' and the tail of each log.
    std::string report();
    // At the fixture's end, before it ends the programs: for a failed test,
    // the report printed; with the setting on, the running programs'
    // thread stacks written to folder (where gdb is installed).
    void atEnd(const std::string& folder);
    // The running programs' thread stacks, each to folder/<name>.stacks;
    // the files written (none without gdb).
    std::vector<std::string> writeStacks(const std::string& folder);

    // A wait status in words.
    static std::string statusText(int status);
    // The last lines of a file (at most the count), each indented.
    static std::string tail(const std::string& path, std::size_t lines = 30);

private:
    std::vector<Program> programs;
    std::vector<std::function<std::string()>> parts;
};

} // namespace ControllerTest

#endif
