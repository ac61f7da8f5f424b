// Fuzz target of what the model's console sends the controller: every line
// of the input goes through the console device's reply processing (GuiSVs of
// every kind watching every aspect) and through NetPath::parse. Nothing may
// crash, leak or leave the sanitizers unhappy; errors stay with their line.
// libFuzzer target with PELKO_LIBFUZZER, else a random-mutation run:
// controller_reply_fuzz [rounds] [seed].

#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/RandomMutationDriver.h"
#include "net/ControllerManager.h"
#include "net/GuiSVCallback.h"
#include "net/JunctraConsoleDevice.h"
#include "net/JunctraConsoleGuiSV.h"

namespace {

// Aborts instead of using assert, so the checks also hold in a build with NDEBUG, and the fuzzer
// sees a failed check as a crash.
void require(bool condition)
{
    if (!condition)
        std::abort();
}

// Checks what must hold for a path parsed from any text, in both node modes: at least four
// elements, a copy that agrees with its source, and a written form that starts with a backslash.
void checkPath(const std::string& text)
{
    for (bool withNode : {false, true}) {
        Junctra::NetPath path;
        path.parse(text, Junctra::NetPath::NP_CONSOLE, withNode);
        require(path.elements().size() >= 4);
        const Junctra::NetPath copy(path);
        // An unmatchable path is not required to equal even its own copy, so equality and ordering
        // are checked for the others only; the unsigned value must agree for both kinds.
        if (!path.unmatchable()) {
            require(copy == path);
            require(!(copy < path) && !(path < copy));
        }
        require(static_cast<unsigned>(copy) == static_cast<unsigned>(path));
        const OV2::PyxString written = path.getPath(Junctra::NetPath::NP_CONSOLE, true);
        require(!written.empty() && written[0] == '\\');
        // The results from here on are not checked; the calls run for the sanitizers' sake. The
        // two clears come last because they change the path.
        OV2::PyxString objects;
        path.getObject(objects, Junctra::NetPath::NP_CONSOLE);
        path.clearNode();
        path.clearVD();
    }
}

// A device with five subscribed values, built anew for each input so that a failure depends on
// that input alone. Members are destroyed in reverse order: the callbacks go before the values,
// and the device before the io_context and manager it was given.
struct Client {
    Client()
    {
        Junctra::NetPath node;
        node.setNode(Junctra::JunctraConsoleDevice::IPC_HOST);
        device = std::make_shared<Junctra::JunctraConsoleDevice>(&manager, io, node, "0");
        std::shared_ptr<Junctra::DeviceInfo> self = device;
        // The three arrays are read by the same index: entry 2 is the Level path with flags 7 and
        // type PyxLong. A new entry needs a place in all three and a higher loop bound. The seeds
        // in main name the same paths, so their lines are meant for these values.
        const char* paths[] = {"\\\\VD\\Obj\\SV\\Gain", "\\\\VD\\Obj\\SV\\Name", "\\\\VD\\Meter\\SV\\Level",
                               "\\\\Node\\AT\\Instance_Name", "\\\\VD\\A\\B\\SV\\Mode"};
        const unsigned flags[] = {0, 4, 7, 0, 1};
        const OV2::PyxDataType types[] = {OV2::PyxFloat32, OV2::PyxStringType, OV2::PyxLong, OV2::PyxStringType,
                                          OV2::PyxUByte};
        for (int i = 0; i < 5; ++i) {
            Junctra::NetPath path;
            path.parse(paths[i], Junctra::NetPath::NP_CONSOLE, false);
            svs.push_back(device->getSV(self, path, flags[i], types[i]));
            callbacks.push_back(std::make_unique<Junctra::GuiSVCallback>());
            callbacks.back()->create(svs.back(), [](Junctra::GuiSV& sv, Junctra::SV_ASPECT_TYPE aspect) {
                // The text is thrown away; the call makes each notification run the conversion for
                // its aspect.
                sv.getCurrentValue(aspect).toString();
                // A handler that changes values as menus do.
                if (aspect == Junctra::SV_ASPECT_UNITS)
                    sv.setValue(Junctra::SV_ASPECT_STEP, OV2::PyxValue(OV2::PyxString("1")));
            });
            for (unsigned a = 0; a < Junctra::SV_ASPECT_COUNT; ++a)
                callbacks.back()->subscribe(static_cast<Junctra::SV_ASPECT_TYPE>(a));
        }
    }

    Junctra::ControllerManager manager{nullptr};
    boost::asio::io_context io;
    std::shared_ptr<Junctra::JunctraConsoleDevice> device;
    std::vector<std::shared_ptr<Junctra::GuiSV>> svs;
    std::vector<std::unique_ptr<Junctra::GuiSVCallback>> callbacks;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built with the length, so zero bytes in the input are kept.
    const std::string input(reinterpret_cast<const char*>(data), size);
    Client client;
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        // The newline stays part of the line: "a\nb" gives "a\n" and then "b". Each line has at
        // least one character, so the loop always moves on.
        end = end == std::string::npos ? input.size() : end + 1;
        const std::string line = input.substr(start, end - start);
        start = end;
        // Stands for a lost connection and is not queued as a reply. The match includes the
        // newline, so a final "LOST" without one goes to the device as an ordinary line.
        if (line == "LOST\n") {
            client.device->markDisconnected();
        } else {
            client.device->queueInputLine(line);
            checkPath(line);
            // The quoted text is tried as a path too: in get "ab" the quotes are at 4 and 7,
            // giving length 2. Without a closing quote, find returns npos, the length becomes huge
            // and substr stops at the end of the line.
            const std::size_t quote = line.find('"');
            if (quote != std::string::npos)
                checkPath(line.substr(quote + 1, line.find('"', quote + 1) - quote - 1));
        }
        // Runs after each line, a lost connection included, and the output is taken at once so
        // that it does not pile up over a long input.
        client.device->process();
        client.device->takeQueuedOutput();
    }
    return 0;
}

#ifndef PELKO_LIBFUZZER
// Left out with PELKO_LIBFUZZER, as libFuzzer brings its own main.
int main(int argc, char** argv)
{
    const std::vector<std::string> seeds = {
        "subr \"\\\\VD\\Obj\\SV\\Gain\\*\" \"-3.0 dB\" \"-3\" \"45%\" \"-3.0\"\nset \"\\\\VD\\Obj\\SV\\Gain\\*\" "
        "\"1 dB\" \"1\" \"50%\" \"1\"\nsetr \"\\\\VD\\Obj\\SV\\Gain\\f\" \"2\"\n",
        "lc \"\\\\VD\\A\\B\\SV\\Mode\\EN\"\n\tOff\n\tOn\r\nendlc\nget \"\\\\VD\\A\\B\\SV\\Mode\\r\" \"1\"\n",
        "get \"\\\\VD\\Meter\\SV\\Level\\f\" \"-20\"\nget \"\\\\VD\\Meter\\SV\\Level\\r\" \"x\"\nLOST\n",
        "get \"\\\\Node\\AT\\Instance_Name\" \"Stage\"\nunsub \"\\\\VD\\Obj\\SV\\Name\\$\"\nbumpr 'x' \"1\"\n",
        "get \"\\\\VD\\Obj\\SV\\Gain\\Enabled\" \"true\"\nsetr \"\\\\VD\\Obj\\SV\\Gain\\step\"\nget "
        "\"\\\\VD\\Obj\\SV\\Name\\$\" 'a \"b\"'\n",
    };
    // Holds the backslashes, quotes and blanks that divide a reply, the letters of its commands
    // and suffixes, digits, and two bytes outside printable ASCII.
    const std::string alphabet = "\\\\\\\"\"' \t\r\n$f%r*ENabledstepSVATlcendsubrgetunsub0123456789.-%\x01\xff";
    return runRandomMutations(argc, argv, seeds, alphabet);
}
#endif
