#include "net/DiscoveryAnswer.h"

#include <vector>

#include "net/ConsoleTokeniser.h"

namespace Junctra {

namespace {

const char kClassName[] = "\\\\Node\\AT\\Class_Name";
const char kInstanceName[] = "\\\\Node\\AT\\Instance_Name";
const char kSoftwareVersion[] = "\\\\Node\\AT\\Software_Version";

void readLine(const OV2::PyxString& line, DiscoveredDeviceInfo& info)
{
    // The tokens view the line, which outlives them.
    std::vector<ConsoleString> tokens;
    consoleTokenise(line, tokens);
    if (tokens.size() < 3 || tokens[0] != OV2::PyxString("get"))
        return;
    if (tokens[1] == OV2::PyxString(kClassName))
        tokens[2].getString(info.className);
    else if (tokens[1] == OV2::PyxString(kInstanceName))
        tokens[2].getString(info.instanceName);
    else if (tokens[1] == OV2::PyxString(kSoftwareVersion))
        tokens[2].getString(info.softwareVersion);
}

} // namespace

const std::string& discoveryQueryText()
{
    static const std::string query = std::string("delay 1000\n") + "get " + kClassName + "\nget " + kInstanceName +
                                     "\nget " + kSoftwareVersion;
    return query;
}

DiscoveredDeviceInfo parseDiscoveryAnswer(const char* data, std::size_t size)
{
    DiscoveredDeviceInfo info;
    const std::string text(data, size);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        readLine(OV2::PyxString(text.substr(start, end - start)), info);
        start = end + 1;
    }
    return info;
}

} // namespace Junctra
