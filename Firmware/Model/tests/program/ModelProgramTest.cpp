// The real model program on a temporary flash root, the simulated DSP and a
// console port of the system's choice: a TCP client logs in, reads and writes the node and an
// SV of the preset chain (whose new value the simulated DSP receives, as its
// dspcmd console shows) and asks for the shutdown, after which the program
// ends with status 0. A write whose last line answers nothing at once is
// answered at once all the same.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/program/ModelProgramRig.h"

namespace {

using modelprogram::Client;
using modelprogram::ModelProgram;

TEST_F(ModelProgram, ServesTheConsoleAndEndsInOrderOnTheShutdownRequest)
{
    start();
    Client client(consolePort());
    ASSERT_TRUE(client.connected()) << printed();
    EXPECT_EQ("Rodevi Console\r\n", client.line());
    EXPECT_EQ("connect logged in as admin\n", client.ask("connect admin \"\""));
    EXPECT_EQ("ls \"\\\\\"\n", client.ask("ls"));
    EXPECT_EQ("\tNode : \n", client.line());
    EXPECT_EQ("\tPreset : \n", client.line());
    EXPECT_EQ("\tStorage : \n", client.line());
    EXPECT_EQ("endls\n", client.line());
    // A path that holds spaces is quoted; unquoted, it ends at the first space.
    EXPECT_EQ("ls \"\\\\Preset\\High Outputs PEQ\\SV\"\n", client.ask("ls \"\\\\Preset\\High Outputs PEQ\\SV\""));
    std::vector<std::string> listed;
    for (std::string got = client.line(); !got.empty() && got != "endls\n"; got = client.line())
        listed.push_back(got);
    EXPECT_NE(listed.end(), std::find_if(listed.begin(), listed.end(), [](std::string const& line) {
                  return line.rfind("\tBand_1_Gain : ", 0) == 0;
              }));
    EXPECT_EQ("error \"\\\\Preset\\High\"\n", client.ask("ls \\\\Preset\\High Outputs PEQ\\SV"));
    EXPECT_EQ("get \"\\\\Node\\SV\\DeviceName\" \"Pelko\"\n", client.ask("get \\\\Node\\SV\\DeviceName"));
    client.ask("set \\\\Node\\SV\\DeviceName \"Stage left\"");
    EXPECT_EQ("get \"\\\\Node\\AT\\Instance_Name\" \"Stage left\"\n", client.ask("get \\\\Node\\AT\\Instance_Name"));
    client.ask("set \\\\Node\\SV\\Shutdown Yes");
    EXPECT_EQ(0, waitForEnd()) << printed();
}

// A change, then at once one way of ending: SIGTERM, SIGINT (a host's stop,
// a Ctrl-C) or the node's shutdown request. Each ends the program in order
// with status 0, the change written before the autosave's next tick, and
// only the shutdown request runs the system's shutdown command. The next
// start has the change: the GEQ band's value and the new password (with
// which alone the built-in user logs in).
TEST_F(ModelProgram, EachWayOfEndingKeepsTheLastChangeAndOnlyTheRequestRunsTheShutdownCommand)
{
    const std::string ran = root + "/shutdown-command-ran";
    const std::string command = root + "/shutdown-command";
    std::ofstream(command) << "#!/bin/sh\necho ran >> '" << ran << "'\n";
    ASSERT_EQ(0, ::chmod(command.c_str(), 0700));
    environment.emplace_back("PELKO_SHUTDOWN_COMMAND", command);
    const std::string band = "\"\\\\Preset\\StereoGEQ\\SV\\20 Hz\"";
    struct Ending {
        const char* name;
        int signal; // 0: the shutdown request
        const char* gain;
        const char* password;
    };
    const Ending endings[] = {
        {"SIGTERM", SIGTERM, "3.5", "Tq4-term"},
        {"SIGINT", SIGINT, "-4.5", "Iq5-int"},
        {"the shutdown request", 0, "1.5", "Sq6-request"},
    };
    const auto commandRuns = [&] {
        std::ifstream in(ran);
        int runs = 0;
        for (std::string line; std::getline(in, line);)
            ++runs;
        return runs;
    };
    std::string password;
    std::string gain;
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        start({"nodsp"});
        Client client(consolePort());
        ASSERT_TRUE(client.connected()) << printed();
        client.line();
        if (!password.empty()) {
            EXPECT_EQ("error could not connect as admin\n", client.ask("connect admin \"\""));
        }
        ASSERT_EQ("connect logged in as admin\n", client.ask("connect admin \"" + password + "\""));
        if (!gain.empty()) {
            EXPECT_EQ("get " + band + " \"" + gain + "dB\"\n", client.ask("get " + band));
        }
        ASSERT_EQ(0u, client.ask("set " + band + " " + ending.gain).rfind("setr", 0));
        client.ask("set \\\\Node\\SV\\Password \"" + std::string(ending.password) + "\"");
        const int runsBefore = commandRuns();
        if (ending.signal != 0)
            ASSERT_EQ(0, ::kill(program, ending.signal));
        else
            client.ask("set \\\\Node\\SV\\Shutdown Yes");
        EXPECT_EQ(0, waitForEnd()) << printed();
        EXPECT_EQ(runsBefore + (ending.signal == 0 ? 1 : 0), commandRuns());
        gain = ending.gain;
        password = ending.password;
    }
    start({"nodsp"});
    Client client(consolePort());
    ASSERT_TRUE(client.connected()) << printed();
    client.line();
    ASSERT_EQ("connect logged in as admin\n", client.ask("connect admin \"" + password + "\""));
    EXPECT_EQ("get " + band + " \"" + gain + "dB\"\n", client.ask("get " + band));
}

// What the simulated DSP holds at an element of a param, asked on the dspcmd
// console; the change notices the console also sends are skipped.
std::string dspValue(Client& dspcmd, const std::string& param, int row, int column)
{
    dspcmd.send("param " + param + " at " + std::to_string(row) + " " + std::to_string(column) + " get\n");
    for (;;) {
        const std::string got = dspcmd.line();
        if (got.rfind("param ", 0) != 0)
            return got;
    }
}

TEST_F(ModelProgram, TheStartUpBuildsThePresetChainWhoseSVsReachTheDSP)
{
    ASSERT_TRUE(startOnGivenPorts()) << printed();
    Client client(port);
    ASSERT_TRUE(client.connected()) << printed();
    client.line();
    ASSERT_EQ("connect logged in as admin\n", client.ask("connect admin \"\""));
    // The current settings' restore loaded the chain of the factory preset.
    const std::string gain = "\\\\Preset\\High Outputs PEQ\\SV\\Band_2_Gain";
    EXPECT_EQ("get \"\\\\Preset\\High Outputs PEQ\\SV\\Band_2_Gain\" \"0.0dB\"\n", client.ask("get \"" + gain + "\""));

    Client dspcmd(dspcmdPort);
    ASSERT_TRUE(dspcmd.connected()) << printed();
    EXPECT_EQ("Started Dspcmd processor\r\n", dspcmd.line());
    // The block of the High outputs' PEQ (VD 1, object 1001).
    const std::string dspGain = "OA/da_PEQ010003E9/Gain";
    EXPECT_EQ("0\r\n", dspValue(dspcmd, dspGain, 0, 1));
    for (const char* value : {"4.5", "-3"}) {
        client.ask("set \"" + gain + "\" " + value);
        EXPECT_EQ(std::string(value) + "\r\n", dspValue(dspcmd, dspGain, 0, 1)) << value;
    }
    EXPECT_EQ("0\r\n", dspValue(dspcmd, dspGain, 0, 0));

    client.ask("set \\\\Node\\SV\\Shutdown Yes");
    EXPECT_EQ(0, waitForEnd()) << printed();
    const std::string output = printed();
    EXPECT_EQ(std::string::npos, output.find("not applied")) << output;
    // Ports that were given are not printed.
    EXPECT_EQ(std::string::npos, output.find("console: TCP")) << output;
}

// A write whose last line answers nothing at once (an asyncget of a meter
// that a model without the DSP never reads anew) has the answers of its
// other lines sent at once all the same.
TEST_F(ModelProgram, AWriteEndingInAnAsyncgetWithNothingNewIsAnsweredAtOnce)
{
    start({"nodsp"});
    // Reads give up after 5 s: the answer must come at once, not with a
    // later report.
    Client client(consolePort(), std::chrono::seconds(5));
    ASSERT_TRUE(client.connected()) << printed();
    client.line();
    ASSERT_EQ("connect logged in as admin\n", client.ask("connect admin \"\""));
    client.send("get \"\\\\Node\\SV\\DeviceName\"\nasyncget \"\\\\Preset\\InputMeters\\SV\\LeftInput\\f\"\n");
    EXPECT_EQ("get \"\\\\Node\\SV\\DeviceName\" \"Pelko\"\n", client.line()); // within the client's 5 s
}

// Ports of 0 are the system's choice: the program prints the ports it bound,
// and its consoles answer there.
TEST_F(ModelProgram, PortsOfZeroAreChosenByTheSystemAndPrinted)
{
    ASSERT_EQ(0, port);
    ASSERT_EQ(0, dspcmdPort);
    start();
    const int console = consolePort();
    const int dspcmd = dspcmdConsolePort();
    ASSERT_GT(console, 0) << printed();
    ASSERT_GT(dspcmd, 0) << printed();
    Client client(console);
    ASSERT_TRUE(client.connected()) << printed();
    EXPECT_EQ("Rodevi Console\r\n", client.line());
    Client dsp(dspcmd);
    ASSERT_TRUE(dsp.connected()) << printed();
    EXPECT_EQ("Started Dspcmd processor\r\n", dsp.line());
}

// The folders below the flash root, with their permission bits.
std::map<std::string, unsigned> foldersBelow(const std::string& root)
{
    std::map<std::string, unsigned> folders;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        struct stat status {};
        if (::lstat(entry.path().c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            folders[entry.path().string()] = static_cast<unsigned>(status.st_mode & 07777);
    }
    return folders;
}

// Every entry below the root with its permission bits and the time it was
// last changed.
struct Entry {
    unsigned mode;
    int64_t changed;
};
std::map<std::string, Entry> entriesBelow(const std::string& root)
{
    std::map<std::string, Entry> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        struct stat status {};
        if (::lstat(entry.path().c_str(), &status) == 0)
            entries[entry.path().string()] = {static_cast<unsigned>(status.st_mode & 07777),
                                              static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                                                  status.st_mtim.tv_nsec};
    }
    return entries;
}

// Started under a umask that takes nothing away, on a flash root laid as a
// script under that umask lays it (the root and its folders open to all),
// the program makes nothing that others may write, its folders written by
// its own user only, the current settings' folder private; every folder on
// the way from the root to the current settings and to the presets is
// closed, the root included; files and folders that an earlier start left
// open to all are closed at the next start.
TEST_F(ModelProgram, NothingTheProgramMakesIsWrittenByOthers)
{
    const std::map<std::string, unsigned> laid = foldersBelow(root);
    const std::string current = root + "/usr/currentpreset";
    const std::string presets = root + "/pelkoftp/presets";
    ASSERT_EQ(0u, laid.count(current));
    ASSERT_EQ(0u, laid.count(presets));
    for (const std::string& folder : {root, root + "/usr", root + "/pelkoftp"})
        ASSERT_EQ(0, ::chmod(folder.c_str(), 0777)) << folder;
    const std::string log = root + "/program.log"; // the rig's
    // Runs the program to its console and ends it in order; the entries it
    // made or changed, with their permission bits.
    const auto runOnce = [&] {
        port = 0;
        // The port printed is read from this start's output only.
        std::remove(log.c_str());
        const std::map<std::string, Entry> before = entriesBelow(root);
        const mode_t mask = ::umask(0);
        start({"nodsp"});
        ::umask(mask);
        Client client(consolePort());
        EXPECT_TRUE(client.connected()) << printed();
        client.line();
        EXPECT_EQ("connect logged in as admin\n", client.ask("connect admin \"\""));
        client.ask("set \\\\Node\\SV\\Shutdown Yes");
        EXPECT_EQ(0, waitForEnd(std::chrono::seconds(30))) << printed();
        std::map<std::string, unsigned> made;
        for (const auto& [path, entry] : entriesBelow(root)) {
            const auto earlier = before.find(path);
            if (path != log && (earlier == before.end() || earlier->second.changed != entry.changed ||
                                earlier->second.mode != entry.mode))
                made[path] = entry.mode;
        }
        return made;
    };
    for (const char* start : {"a fresh flash root", "files and folders left open to all"}) {
        SCOPED_TRACE(start);
        const std::map<std::string, unsigned> made = runOnce();
        for (const auto& [path, mode] : made)
            EXPECT_EQ(0u, mode & 022) << path << " " << std::oct << mode;
        for (const std::string& path : {root + "/macAddress.txt", root + "/version.txt"})
            EXPECT_EQ(1u, made.count(path)) << path << ": rewritten at each start";
        for (const std::string& folder : {root, root + "/usr", root + "/pelkoftp"}) {
            struct stat status {};
            ASSERT_EQ(0, ::lstat(folder.c_str(), &status)) << folder;
            EXPECT_EQ(0755u, status.st_mode & 07777) << folder;
        }
        EXPECT_EQ(1u, made.count(current));
        EXPECT_EQ(1u, made.count(presets));
        EXPECT_EQ(0700u, made.count(current) ? made.at(current) : 0u);
        EXPECT_EQ(0755u, made.count(presets) ? made.at(presets) : 0u);
        // As an earlier start under that umask and a script left them.
        for (const auto& [path, mode] : made)
            ASSERT_EQ(0, ::chmod(path.c_str(), std::filesystem::is_directory(path) ? 0777 : 0666)) << path;
        for (const std::string& folder : {root, root + "/usr", root + "/pelkoftp"})
            ASSERT_EQ(0, ::chmod(folder.c_str(), 0777)) << folder;
    }
}

TEST_F(ModelProgram, AStartUpWithoutItsDesignEndsWithAFailureStatus)
{
    ASSERT_EQ(0, std::remove((root + "/usr/xml/Config/TarvoxPelko.xml").c_str()));
    start();
    EXPECT_EQ(1, waitForEnd()) << printed();
    const std::string output = printed();
    EXPECT_NE(std::string::npos, output.find("Parse error Could not load")) << output;
    EXPECT_NE(std::string::npos, output.find("Open architecture exception! ")) << output;
}

} // namespace
