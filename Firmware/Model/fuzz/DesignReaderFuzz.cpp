// Fuzz target of the design readers: device-abstraction type files, class
// files, design files and single object instances, read with the product's
// classes and control laws registered and the product's own DA and class
// files read first. The first byte of an input chooses the reader, the rest
// is the XML text. As in the model, one class-file reader serves every input
// and what a class file registers stays registered for the inputs after it.
//
// Built as a libFuzzer target (LLVMFuzzerTestOneInput) or, without libFuzzer,
// as a program that mutates built-in seeds at random: design_reader_fuzz
// [rounds] [seed].

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/Configuration.h"
#include "dsp/OATolvaneClient.h"
#include "fuzz/RandomMutationDriver.h"
#include "laws/DorrelControlLaws.h"
#include "laws/vellControlLaws.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/Startup.h"
#include "parsers/CDesignParser.h"
#include "parsers/CPOClassInfo.h"
#include "parsers/CPOParser.h"
#include "parsers/DAParser.h"
#include "program/ModelClasses.h"
#include "program/ModelInit.h"
#include "settings/HostSettings.h"

namespace {

using namespace OV2;

class DesignReaders {
public:
    DesignReaders()
    {
        Platform::setFlashRoot(PELKO_PRODUCT_FLASH_DIR);
        OV2::startup();
        registerModelClasses();
        addDorrelControlLaws();
        add_vellControlLaws();
        std::ostringstream out;
        if (!readDeviceAbstractionFiles(client, out) || !readClassFiles(classes, out)) {
            std::fprintf(stderr, "the product's files did not load:\n%s", out.str().c_str());
            std::abort();
        }
    }

    void read(uint8_t reader, const std::string& text)
    {
        try {
            switch (reader % 4) {
            case 0: {
                std::unique_ptr<DeviceAbstractionInterface> type(DAParser().vParseDefinitionData(text));
                break;
            }
            case 1: {
                CPOClassInfo info;
                classes.vParseDefinitionData(info, text);
                break;
            }
            case 2: {
                std::list<Configuration> configurations;
                CDesignParser(classes).vParseString(text, configurations);
                break;
            }
            default: {
                ConfigObjectInstance instance;
                CDesignParser(classes).vParseObjectString(text, instance);
                break;
            }
            }
        } catch (const std::exception&) {
            // bad input is reported as an exception: that is the reader's answer
        }
    }

    // The framework's orderly end, before its registries go with the other
    // static objects (the leak check at exit runs after both).
    void tearDown()
    {
        client.clearDAs();
        client.shutdown();
        OV2::shutdown();
    }

private:
    OV2Tolvane::OATolvaneClient client{nullptr};
    CPOParser classes;
};

DesignReaders& readers()
{
    // Lives until the process ends, as the model's class registry does.
    static DesignReaders* made = [] {
        auto* rig = new DesignReaders;
        std::atexit([] { readers().tearDown(); });
        return rig;
    }();
    return *made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    readers().read(data[0], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}

#ifndef PELKO_LIBFUZZER
int main(int argc, char** argv)
{
    const std::vector<std::string> seeds = {
        std::string("\x00", 1) +
            "<DeviceAbstraction ID='9000' Name='T' Version='1'><Parameters><Parameter ID='1' Name='p' "
            "Type='Float32' Rows='1' Columns='2'/></Parameters></DeviceAbstraction>",
        "\x01<ProcessingObject Version='1' ClassID='9001' ClassName='F'><StateVariables>"
        "<Float32StateVariable ID='1' Name='G' ClassID='1606' Min='-20' Max='20' Default='0'>"
        "<Enum Value='0' Text='a'/></Float32StateVariable><StateVariable ID='2' Name='S' ClassID='1600'/>"
        "</StateVariables><Attributes><LongAttribute ID='5' Name='T' Min='0' Max='9' Default='1'/></Attributes>"
        "</ProcessingObject>",
        "\x02<Design><Device><VirtualDeviceInstance ID='1' ClassID='1101' Name='P'>"
        "<ProcessingObjectInstance ID='3' ClassID='9001' Name='F'><Float32StateVariable ID='1' Value='3'/>"
        "</ProcessingObjectInstance></VirtualDeviceInstance></Device></Design>",
        "\x03<ProcessingObjectInstance ID='3' ClassName='F' Name='F'><StateVariable Name='G' Value='2'/>"
        "<AttributeValue ID='5' Value='4'/></ProcessingObjectInstance>",
    };
    const std::string alphabet = "<>/='\" \x01\x02\x03IDNameClassIDValueMinMaxDefault0123456789-.";
    return runRandomMutations(argc, argv, seeds, alphabet);
}
#endif
