/*
 * Turns the program's arguments into hosts and ports, parsing both ports into locals before
 * writing any setting, so a rejected command line leaves the settings as they were.
 */
#include "program/ControllerSettings.h"

#include <cerrno>
#include <cstdlib>

namespace {

bool parsePort(const char* text, uint32_t& port)
{
    // strtoul would skip leading blanks and accept a sign, so " 1212" and "-1" are turned away
    // here, as is empty text.
    if (text == nullptr || *text < '0' || *text > '9') {
        return false;
    }
    // strtoul reports overflow through errno but never clears it, so an error left by an earlier
    // call would reject a good port.
    errno = 0;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || *end != '\0' || value > 65535) {
        return false;
    }
    port = static_cast<uint32_t>(value);
    return true;
}

void printUsage(std::ostream& out)
{
    out << "Useage: Pelko_Controller ViewHost ViewPort ModelHost ModelPort" << std::endl;
    out << "Type exit to exit" << std::endl;
}

} // namespace

CommandLine applyCommandLine(int argc, const char* const* argv, ControllerSettings& settings, std::ostream& out)
{
    if (argc == 2) {
        printUsage(out);
        return CommandLine::Usage;
    }
    // argc counts the program name, so 5 means four arguments.
    if (argc != 5) {
        return CommandLine::Defaults;
    }
    uint32_t viewPort = 0;
    uint32_t modelPort = 0;
    // A port that is not a number must not silently become 0: that would drop
    // the model connection or put the view server on a random port.
    if (!parsePort(argv[2], viewPort) || !parsePort(argv[4], modelPort)) {
        printUsage(out);
        return CommandLine::Usage;
    }
    settings.viewHost = argv[1];
    settings.viewPort = static_cast<int32_t>(viewPort);
    settings.modelHost = argv[3];
    settings.modelPort = modelPort;
    out << "Opening View Server on " << settings.viewHost << ":" << settings.viewPort << std::endl;
    out << "Opening Model Client on " << settings.modelHost << ":" << settings.modelPort << std::endl;
    return CommandLine::Applied;
}
