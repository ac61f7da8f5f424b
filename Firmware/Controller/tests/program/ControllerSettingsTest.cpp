/*
 * Runs applyCommandLine over a table of command lines and checks its result, the settings it
 * leaves and the exact text it prints. The number of arguments picks the outcome first; with four,
 * both ports must also parse. A refused line must leave the checked settings at their defaults.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "program/ControllerSettings.h"

namespace {

// Compared whole with the output, so line breaks and spacing count too.
const char* const kUsageText =
    "Useage: Pelko_Controller ViewHost ViewPort ModelHost ModelPort\nType exit to exit\n";

TEST(ControllerSettingsTest, CommandLineForms)
{
    struct CommandLineCase {
        std::vector<const char*> arguments; // after the program name
        CommandLine result;
        int32_t viewPort;
        const char* modelHost;
        uint32_t modelPort;
        std::string printed;
    };
    // None, two or five arguments keep the defaults silently, one prints the usage text, and four
    // are parsed. A bad model port must leave the model host unchanged as well: "h 1212 m x" still
    // gives "JunctraIPC", not "m".
    const std::vector<CommandLineCase> cases = {
        {{}, CommandLine::Defaults, 1212, "JunctraIPC", 19272, ""},
        {{"a", "b"}, CommandLine::Defaults, 1212, "JunctraIPC", 19272, ""},
        {{"a", "1", "b", "2", "c"}, CommandLine::Defaults, 1212, "JunctraIPC", 19272, ""},
        {{"x"}, CommandLine::Usage, 1212, "JunctraIPC", 19272, kUsageText},
        {{"10.0.0.2", "1300", "127.0.0.1", "0"},
         CommandLine::Applied,
         1300,
         "127.0.0.1",
         0,
         "Opening View Server on 10.0.0.2:1300\nOpening Model Client on 127.0.0.1:0\n"},
        {{"h", "0", "JunctraIPC", "65535"},
         CommandLine::Applied,
         0,
         "JunctraIPC",
         65535,
         "Opening View Server on h:0\nOpening Model Client on JunctraIPC:65535\n"},
        // A port that is no whole number in 0 to 65535 is refused, not read as 0.
        {{"h", "abc", "m", "19272"}, CommandLine::Usage, 1212, "JunctraIPC", 19272, kUsageText},
        {{"h", "1212", "m", "x"}, CommandLine::Usage, 1212, "JunctraIPC", 19272, kUsageText},
        {{"h", "1212", "m", "65536"}, CommandLine::Usage, 1212, "JunctraIPC", 19272, kUsageText},
        {{"h", "-1", "m", "19272"}, CommandLine::Usage, 1212, "JunctraIPC", 19272, kUsageText},
        {{"h", "12a", "m", "19272"}, CommandLine::Usage, 1212, "JunctraIPC", 19272, kUsageText},
        {{"h", "", "m", "19272"}, CommandLine::Usage, 1212, "JunctraIPC", 19272, kUsageText},
        {{"h", "1212", "m", "99999999999999999999"}, CommandLine::Usage, 1212, "JunctraIPC", 19272, kUsageText},
    };
    for (const CommandLineCase& c : cases) {
        // The program name takes the first place, so four arguments make a count of 5.
        std::vector<const char*> argv = {"Pelko_Controller"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        // Fresh for each case, so values applied by one line cannot pass for the defaults of the
        // next.
        ControllerSettings settings;
        std::ostringstream out;
        const CommandLine result = applyCommandLine(static_cast<int>(argv.size()), argv.data(), settings, out);
        SCOPED_TRACE(argv.size());
        EXPECT_EQ(c.result, result);
        EXPECT_EQ(c.viewPort, settings.viewPort);
        EXPECT_EQ(c.modelHost, settings.modelHost);
        EXPECT_EQ(c.modelPort, settings.modelPort);
        EXPECT_EQ(c.printed, out.str());
        // No form of the command line changes the front panel device.
        EXPECT_EQ("/dev/ser3", settings.frontPanelDevice);
    }
}

} // namespace
