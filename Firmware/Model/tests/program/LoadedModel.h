#ifndef MODEL_TESTS_PROGRAM_LOADEDMODEL_H
#define MODEL_TESTS_PROGRAM_LOADEDMODEL_H

// The model as its start-up loads it, in the test's own process and without
// the DSP: a temporary flash root laid from the repository's product files,
// the model's classes and laws, the design, the current settings and the
// chain they name. Console lines run through the model's line handler, as a
// client's lines do.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/Console.h"
#include "console/ModelConsole.h"
#include "dsp/OATolvaneClient.h"
#include "laws/DorrelControlLaws.h"
#include "laws/vellControlLaws.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/PyxObjectFactory.h"
#include "objects/Startup.h"
#include "objects/VD.h"
#include "objects/VDFactory.h"
#include "presets/PresetStorage.h"
#include "program/ModelClasses.h"
#include "program/ModelInit.h"
#include "security/SecurityManager.h"
#include "settings/HostSettings.h"
#include "system/SystemShutdown.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/productdata/ProductDataSupport.h"

namespace modeltest {

class LoadedModel {
public:
    // beforeLoad: what the test adds to the security manager before the
    // design is read (users of its own).
    explicit LoadedModel(const std::function<void(OV2::SecurityManager&)>& beforeLoad = nullptr)
        : device(1, 0x1234, 0x5678, "DEV1")
    {
        char folder[] = "/tmp/loaded-model-XXXXXX";
        if (::mkdtemp(folder) == nullptr)
            throw std::runtime_error("no temporary folder");
        root = folder;
        const std::string copy = "cp -r '" + OV2::productdata::usrFolder() + "' '" + root + "/usr'";
        if (std::system(copy.c_str()) != 0)
            throw std::runtime_error("cannot lay the flash root");
        Platform::setFlashRoot(root);
        Platform::setShutdownRequestHandler([] {});
        OV2::startup();
        registerModelClasses();
        OV2::addDorrelControlLaws();
        OV2::add_vellControlLaws();
        if (beforeLoad)
            beforeLoad(security);
        std::ostringstream out;
        loadModel(device, security, client, true, out);
        if (!out.str().empty())
            throw std::runtime_error("the product design did not load: " + out.str());
    }
    ~LoadedModel()
    {
        // The preset store's autosave sets SVs on a thread of its own: it
        // ends before the consoles and the design go, as at the program's
        // end.
        if (gPresetStorage != nullptr)
            gPresetStorage->stopAutosave();
        consoles.clear();
        device.getNode()->destroy();
        client.clearDAs();
        client.shutdown();
        OV2::shutdown();
        OV2::PyxObjectFactory::getNameMap().clear();
        OV2::VDFactory::getNameMap().clear();
        Platform::setShutdownRequestHandler(nullptr);
        Platform::resetHostSettings();
        std::system(("rm -rf '" + root + "'").c_str());
    }
    LoadedModel(const LoadedModel&) = delete;
    LoadedModel& operator=(const LoadedModel&) = delete;

    OV2::VD* nodeVD() { return device.getNode()->getNodeManagerVD(); }

    // A client's console, logged in with the line.
    OV2::Console& login(const std::string& line)
    {
        consoles.push_back(std::make_unique<OV2::Console>(device.getPyxInterface(), true));
        OV2::Console& console = *consoles.back();
        console.enableSecurity(&security);
        EXPECT_EQ(0u, run(console, line).rfind("connect", 0)) << line;
        return console;
    }
    // As any client may log in: the design's administrator, empty password.
    OV2::Console& admin() { return login("connect admin \"\""); }

    // One line (the line feed is added) and its reply.
    static std::string run(OV2::Console& console, const std::string& line)
    {
        std::string text = line + "\n";
        OV2::parseConsoleLine(&console, &text);
        return text;
    }
    // The asynchronous lines the console holds.
    static std::vector<std::string> drain(OV2::Console& console)
    {
        std::vector<std::string> lines;
        OV2::PyxString line;
        while (console.getResponse(line))
            lines.push_back(line);
        return lines;
    }

    std::string root;
    OV2::test::OutputCapture diagnostics;
    OV2::SecurityManager security;
    OV2Tolvane::OATolvaneClient client{nullptr};
    OV2::Device device;
    std::vector<std::unique_ptr<OV2::Console>> consoles;
};

} // namespace modeltest

#endif
