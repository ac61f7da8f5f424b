#ifndef CONTROLLER_TESTS_NET_CONSOLECLIENTRIG_H
#define CONTROLLER_TESTS_NET_CONSOLECLIENTRIG_H

// A console device that is never started, in a manager with a recording
// trace: tests call the GuiSVs, take the lines they queue, and feed reply
// lines through the input queue to the reply processing.
#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net/ControllerManager.h"
#include "net/JunctraConsoleDevice.h"
#include "net/JunctraConsoleGuiSV.h"

namespace ControllerTest {

inline Junctra::NetPath pathOf(const char* text)
{
    Junctra::NetPath path;
    path.parse(text, Junctra::NetPath::NP_CONSOLE, false);
    return path;
}

// The path of a console host itself.
inline Junctra::NetPath nodePath(const std::string& host)
{
    Junctra::NetPath path;
    path.setNode(host);
    return path;
}

// A console path on a host.
inline Junctra::NetPath svOn(const std::string& host, const char* text)
{
    Junctra::NetPath path = pathOf(text);
    path.setNode(host);
    return path;
}

// The SV most tests subscribe, as sent and as quoted on a command line.
const char* const kGain = "\\\\VD\\Obj\\SV\\Gain";
const std::string kQuotedGain = "\"\\\\VD\\Obj\\SV\\Gain";

class ConsoleClientRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager.trace = [this](const std::string& text) { traces.push_back(text); };
        Junctra::NetPath node;
        node.setNode(Junctra::JunctraConsoleDevice::IPC_HOST);
        device = std::make_shared<Junctra::JunctraConsoleDevice>(&manager, io, node, "0");
        self = device;
    }

    std::shared_ptr<Junctra::JunctraConsoleGuiSV> sv(const char* path, unsigned flags = 0,
                                                      OV2::PyxDataType type = OV2::PyxFloat32)
    {
        return std::static_pointer_cast<Junctra::JunctraConsoleGuiSV>(device->getSV(self, pathOf(path), flags, type));
    }

    // The lines queued since the last call.
    std::vector<std::string> output()
    {
        std::vector<std::string> lines;
        for (const auto& line : device->takeQueuedOutput())
            lines.push_back(line);
        return lines;
    }

    void feed(const std::string& line)
    {
        device->queueInputLine(line);
        device->process();
    }

    // A handler that records (aspect) calls as "name:aspect".
    Junctra::GuiSVHandler recorder(const std::string& name)
    {
        return [this, name](Junctra::GuiSV&, Junctra::SV_ASPECT_TYPE aspect) {
            calls.push_back(name + ":" + std::to_string(aspect));
        };
    }

    Junctra::ControllerManager manager{nullptr};
    boost::asio::io_context io;
    std::shared_ptr<Junctra::JunctraConsoleDevice> device;
    std::shared_ptr<Junctra::DeviceInfo> self;
    std::vector<std::string> traces;
    std::vector<std::string> calls;
};

} // namespace ControllerTest

#endif
