#ifndef CONTROLLER_CONTROLLERSETTINGS_H
#define CONTROLLER_CONTROLLERSETTINGS_H

#include <cstdint>
#include <ostream>
#include <string>

// The controller program's start-up settings and its command line
// "Pelko_Controller ViewHost ViewPort ModelHost ModelPort".
struct ControllerSettings {
    // Only printed: the view server listens on every IPv4 interface.
    std::string viewHost = "127.0.0.1";
    int32_t viewPort = 1212;
    // The model console's shared-memory channel; any other text is a TCP host.
    std::string modelHost = "JunctraIPC";
    // 0: no model connection.
    uint32_t modelPort = 19272;
    std::string frontPanelDevice = "/dev/ser3";
};

enum class CommandLine {
    Defaults, // any count but one or four arguments
    Applied,  // four arguments
    Usage,    // print nothing more, end with status 1
};

// Four arguments replace the hosts and ports and print the two opening lines;
// one argument, or a port that is no whole number in 0 to 65535, prints the
// usage lines.
CommandLine applyCommandLine(int argc, const char* const* argv, ControllerSettings& settings, std::ostream& out);

#endif
