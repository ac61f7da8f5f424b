#ifndef CONTROLLER_TESTS_MODELPROGRAMRIG_H
#define CONTROLLER_TESTS_MODELPROGRAMRIG_H

// The model program (Pelko_Model) run by a test beside the controller's code,
// isolated so that test programs run side by side: a temporary flash root
// holding a copy of the flash tree's usr folder, console and dspcmd ports of
// the system's choice (the model prints them; the rig reads them back) and a
// shared-memory prefix of its own.
//
// Use:
//     ControllerTest::ModelProgramRig model("mytest");
//     model.useInThisProcess();              // flash root, prefix; the console port once known
//     ASSERT_TRUE(model.start()) << model.log();   // "Pelko_Model nodsp"
//     ASSERT_TRUE(model.waitUntilReady()) << model.log();   // the ports known from here on
//     ... a ModelMailBox or ControllerManager on JunctraIPC or 127.0.0.1 ...
//     model.stop();                          // or leave it to the destructor
// A model started again serves the ports of its first run, so clients that
// knew them find it there; the rig holds them from the end of one run to the
// next. A test whose clients must know the console port before the first
// start calls reservePorts() first.
// With the simulated DSP (the design compiled into it, meters to steer):
//     ASSERT_TRUE(model.start(ControllerTest::ModelProgramRig::kWithSimulatedDsp));
//     model.askDspcmd("module \"OA\" modules");    // the blocks the design made
//     model.steerDspMeter("OA/<block>/<meter>", 2.5f);
// Another program of the unit on the same root, ports and names:
//     Platform::test::ChildProcess controller;
//     controller.startLogged({PELKO_CONTROLLER_PROGRAM, ...}, logPath,
//                            model.environment({{"PELKO_PANEL_SERIAL", path}}));
// The destructor ends the model, removes the flash root (unless a failed
// test keeps its evidence: UnitEvidence) and the shared-memory objects
// under the prefix, and resets this process's host settings if
// useInThisProcess was called.
//
// The test program's target must build the model program: add it to
// CONTROLLER_MODEL_TEST_PROGRAMS in Firmware/Controller/CMakeLists.txt.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace ControllerTest {

class ModelProgramRig {
public:
    // tag names the temporary folder and the shared-memory prefix.
    explicit ModelProgramRig(const std::string& tag);
    ~ModelProgramRig();
    ModelProgramRig(const ModelProgramRig&) = delete;
    ModelProgramRig& operator=(const ModelProgramRig&) = delete;

    const std::string& flashRoot() const { return root; }
    const std::string& sharedMemoryPrefix() const { return prefix; }
    // The model's ports: 0 until a start has been ready (or the ports were
    // reserved); the dspcmd port stays 0 when the model's DSP link did not
    // come up.
    int consolePort() const { return console; }
    int dspcmdPort() const { return dspcmd; }
    // The running model's process id, 0 when none runs (as far as the rig
    // has seen: isRunning() looks again).
    pid_t pid() const { return running; }
    // Whether the model runs now.
    bool isRunning() { return !reaped(false); }

    // An extra host setting for the model (and in environment()).
    void setEnvironment(const std::string& name, const std::string& value);
    // This process's environment with the rig's host settings and the
    // extras over it ("NAME=value" entries), for a program of the unit.
    std::vector<std::string> environment(const std::map<std::string, std::string>& extras = {}) const;
    // Copies the rest of the repository's flash tree (its pelkoftp folder:
    // speaker tunings, amplifier data, presets) beside usr, so the model's
    // wizard finds its tuning and amplifier files. Before start().
    void copyWholeFlashTree();
    // Makes this process use the rig's flash root, prefix and (at once when
    // known, else once ready) console port.
    void useInThisProcess();
    // Picks the console and dspcmd ports now, before the first start, and
    // holds them (bound sockets that do not listen) until the model serves
    // them: for clients that connect before the model is up.
    void reservePorts();

    // Starts "Pelko_Model" with the arguments, its output to model.log in the
    // flash root; false when a model already runs or the fork fails.
    bool start(const std::vector<std::string>& arguments = {"nodsp"});
    // The arguments that run the model with the simulated DSP: the design and
    // every chain the model loads are compiled into it.
    static const std::vector<std::string> kWithSimulatedDsp;
    // Bounded wait until the model's TCP console greets; false if the model
    // ended first (its status stays for waitForEnd) or the limit passed. A
    // model given its ports that ended because one was taken in the meantime
    // (the console's UDP side is held only until the start) is started again
    // on them.
    bool waitUntilReady(std::chrono::milliseconds limit = std::chrono::seconds(120));
    // Bounded wait for the model to end by itself: its wait status.
    std::optional<int> waitForEnd(std::chrono::milliseconds limit = std::chrono::seconds(120));
    // Ends the model at once (SIGKILL) and reaps it.
    void stop();
    // What the model printed so far.
    std::string log() const;

    // One line to the model's dspcmd console on a connection of its own: the
    // answer line without its line end; empty when none came within 30 s.
    std::string askDspcmd(const std::string& line) const;
    // The DSP's path ("OA/<name>/") of the loaded block whose name begins
    // with namePrefix; empty when none is loaded.
    std::string dspBlock(const std::string& namePrefix) const;
    // From now on the simulated DSP answers a read of the meter element
    // (path as the DSP names it: "OA/<block>/<meter>") with the value, until
    // it is steered again; false when the readings cannot be written.
    bool steerDspMeter(const std::string& meterPath, float value, int row = 0, int column = 0);

private:
    // Whether no model runs (any more); wait: ends one that runs first.
    bool reaped(bool wait);
    // Holds the known ports from the end of a run until the next start.
    void holdPorts();
    // The ports the model printed since its start; false while it has not.
    bool readPrintedPorts();
    static void release(int& socket);

    std::string root;
    std::string prefix;
    int console = 0;
    int dspcmd = 0;
    // Sockets that hold the ports (-1: none), bound without listening: the
    // UDP one until the start, the TCP ones until the model serves them.
    int heldConsoleTcp = -1;
    int heldConsoleUdp = -1;
    int heldDspcmdTcp = -1;
    // The arguments of the last start, for a start made again.
    std::vector<std::string> arguments;
    // Where the last start's output begins in model.log.
    std::size_t logStart = 0;
    std::map<std::string, std::string> extraEnvironment;
    // The readings the simulated DSP answers with, by meter path, row and column.
    std::map<std::tuple<std::string, int, int>, float> steeredMeters;
    Platform::test::ChildProcess program;
    pid_t running = 0;
    std::optional<int> endStatus;
    bool settingsApplied = false;
};

} // namespace ControllerTest

#endif
