// Fuzz target of the two readers of outside bytes in the network helpers:
// the console discovery's answer reader (a datagram of at most 2000 bytes)
// and the text client's line reader (bytes in chunks of any size, a line
// cap). Nothing may crash or upset the sanitizers; every line handed out
// holds no line feed and keeps to the cap, and the lines with their line
// feeds give back the bytes received, in order, up to an overflow.
// libFuzzer target with PELKO_LIBFUZZER, else a random-mutation run:
// controller_net_fuzz [rounds] [seed].

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/RandomMutationDriver.h"
#include "net/DiscoveryAnswer.h"
#include "net/JunctraConsoleDiscovery.h"
#include "net/TextLineBuffer.h"

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkAnswer(const std::string& input)
{
    const std::size_t size = std::min(input.size(), Junctra::JunctraConsoleDiscovery::RECEIVE_BUFFER_SIZE);
    const Junctra::DiscoveredDeviceInfo info = Junctra::parseDiscoveryAnswer(input.data(), size);
    for (const OV2::PyxString* field : {&info.className, &info.instanceName, &info.softwareVersion})
        require(field->size() <= size && field->find('\n') == std::string::npos);
    require(info.timeToLive == 3);
}

void checkLines(const std::string& input)
{
    // The first byte sets the cap, the second the chunk size.
    if (input.size() < 2)
        return;
    const std::size_t cap = static_cast<unsigned char>(input[0]) % 64;
    const std::size_t chunk = 1 + static_cast<unsigned char>(input[1]) % 16;
    const std::string bytes = input.substr(2);
    Junctra::TextLineBuffer lines(cap);
    std::string rebuilt;
    bool overflowed = false;
    for (std::size_t at = 0; at < bytes.size() && !overflowed; at += chunk) {
        lines.append(bytes.data() + at, std::min(chunk, bytes.size() - at));
        std::string line;
        while (lines.takeLine(line)) {
            require(line.find('\n') == std::string::npos && line.size() <= cap);
            rebuilt += line + "\n";
        }
        overflowed = lines.overflow();
        require(overflowed || lines.waiting() <= cap);
    }
    require(bytes.compare(0, rebuilt.size(), rebuilt) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    checkAnswer(input);
    checkLines(input);
    return 0;
}

#ifndef PELKO_LIBFUZZER
int main(int argc, char** argv)
{
    const std::vector<std::string> seeds = {
        "get \\\\Node\\AT\\Class_Name \"Pelko\"\nget \\\\Node\\AT\\Instance_Name 'Stage Left'\r\n"
        "get \\\\Node\\AT\\Software_Version 2.1\n",
        "\x20\x03one\r\ntwo\n\nthree\nfour",
        "\x05\x01" "abcdefgh\nij\nklmnopqrstu\n",
        "getr \\\\Node\\AT\\Class_Name\nerror security\nget \"\\\\Node\\AT\\Instance_Name\nget",
    };
    const std::string alphabet = "\\\"' \t\r\n\x0b\x0c\x07\x08getrNodeATClass_NameInstanceSoftware_Version\x01\xff";
    return runRandomMutations(argc, argv, seeds, alphabet);
}
#endif
