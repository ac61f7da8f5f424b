/*
 * Brings the model up from the unit's XML files and takes it down again. startupModel prepares the
 * framework, the classes and the laws; loadModel then reads the device abstractions, the object
 * classes and the design, in that order, because the client filled by the first step and the
 * parser used by the second are both handed to the third. The reading steps catch their own
 * exceptions and loadModel ignores their results, so one bad file does not end the start-up. The
 * global pointers set here link the start-up to shutdownModel, which closes the consoles first and
 * stops the framework last.
 */
#include "program/ModelInit.h"

#include <csignal>
#include <iostream>
#include <list>
#include <memory>

#include <boost/asio/io_context.hpp>

#include "addresses/InternalAddress.h"
#include "config/Configuration.h"
#include "console/ModelConsole.h"
#include "dsp/OATolvaneClient.h"
#include "exceptions/OV2Exception.h"
#include "flash/FlashPath.h"
#include "laws/DorrelControlLaws.h"
#include "laws/vellControlLaws.h"
#include "node/PelkoNode.h"
#include "objects/Device.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/Node.h"
#include "objects/ObjectOutput.h"
#include "objects/PyxInterface.h"
#include "objects/Startup.h"
#include "objects/VD.h"
#include "parsers/CDesignParser.h"
#include "parsers/CPOClassInfo.h"
#include "parsers/CPOParser.h"
#include "parsers/DAParser.h"
#include "presets/PresetStorage.h"
#include "program/ModelClasses.h"
#include "security/SecurityManager.h"
#include "settings/HostSettings.h"
#include "transports/ConsoleManager.h"
#include "transports/SocketConsole.h"
#include "wizard/VellWizard.h"
#include "xml/ticpp.h"

using OV2::Admin;

OV2::SecurityManager* gSecurityMan = nullptr;
// This pointer and the two console pointers below are null until startupModel fills them, and
// shutdownModel sets them back to null.
OV2::PyxInterface* gInterface = nullptr;
OV2::ConsoleManager* gTelnetConsole = nullptr;
OV2::SocketConsole* gIPCSocketConsole = nullptr;

namespace {

constexpr const char* kDAFolder = "/mnt/nandfs/usr/xml/DA";
constexpr const char* kClassFolder = "/mnt/nandfs/usr/xml/PO";
constexpr const char* kDesignFile = "/mnt/nandfs/usr/xml/Config/TarvoxPelko.xml";
constexpr const char* kSoftwareVersion = "1.2.0.1";
constexpr const char* kConsoleChannel = "Model";

// One start-up failure: on the program's output and on the framework's
// diagnostic output.
void report(std::ostream& out, const std::string& prefix, const char* reason)
{
    // Nothing is put between prefix and reason, so each caller ends its prefix with its own
    // separator.
    out << prefix << reason << std::endl;
    OV2::ObjectOutput(OV2::ObjectOutputType::XML, 0) << prefix << reason << std::endl;
}

} // namespace

OV2::Device& theDevice()
{
    static OV2::Device device(1, 0x1234, 0x5678, "DEV1");
    return device;
}

const std::vector<std::string>& modelDAFiles()
{
    // The mixer's file twice: the second read changes nothing, the factory
    // keeps the first type of each id. The preset store's file comes last.
    static const std::vector<std::string> files = {"vellCompressorDA.xml",
                                                   "vellXOverElementDA.xml",
                                                   "vellMixerDA.xml",
                                                   "vellGainDA.xml",
                                                   "vellGraphicEqDA.xml",
                                                   "vellLimiterDA.xml",
                                                   "vellLevelMeterDA.xml",
                                                   "vellParametricEqMatrixDA.xml",
                                                   "vellParametricEqBandDA.xml",
                                                   "vellParametricEqDA.xml",
                                                   "vellTunoraDA.xml",
                                                   "vellLevelAssistDA.xml",
                                                   "vellMixerDA.xml",
                                                   "vellRtaDA.xml",
                                                   "vellSignalGenDA.xml",
                                                   "vellSubSynthDA.xml",
                                                   "vellFenrixDA.xml",
                                                   "vellDelayDA.xml",
                                                   "vellPresetStoreDA.xml"};
    return files;
}

const std::vector<std::string>& modelClassFiles()
{
    static const std::vector<std::string> files = {"vellCompressor.xml",
                                                   "vellCrossover.xml",
                                                   "vellDelay.xml",
                                                   "vellPelkoOutputGains.xml",
                                                   "vellGraphicEQ.xml",
                                                   "vellLimiter.xml",
                                                   "vellPelkoInputMeters.xml",
                                                   "vellPelkoOutputMeters.xml",
                                                   "vellPEQ.xml",
                                                   "vellTunora.xml",
                                                   "vellTunoraPEQ.xml",
                                                   "vellLevelAssist.xml",
                                                   "vellMixer.xml",
                                                   "vellRTA.xml",
                                                   "vellSubHarmonicSynth.xml",
                                                   "vellFenrix.xml",
                                                   "vellSignalGen.xml",
                                                   "vellWire.xml",
                                                   "vellWizard.xml",
                                                   "vellPelkoSetupWizard.xml",
                                                   "Preset.xml"};
    return files;
}

// For "vellGainDA.xml" the path given to flashPath is "/mnt/nandfs/usr/xml/DA/vellGainDA.xml".
std::string modelDAPath(const std::string& file) { return Platform::flashPath(std::string(kDAFolder) + "/" + file); }

std::string modelClassPath(const std::string& file)
{
    return Platform::flashPath(std::string(kClassFolder) + "/" + file);
}

std::string modelDesignPath() { return Platform::flashPath(kDesignFile); }

bool readDeviceAbstractionFiles(OV2::DeviceAbstractionFactory& factory, std::ostream& out)
{
    // The try block encloses the whole loop: the first file that fails ends the reading, while
    // types added before it stay in the factory.
    try {
        OV2::DAParser parser;
        for (const std::string& file : modelDAFiles()) {
            // The pointer owns the parsed type until the factory accepts it. On true the factory
            // has taken it over, so it is released here; on false, as for the second
            // vellMixerDA.xml, it is destroyed at the end of the pass.
            std::unique_ptr<OV2::DeviceAbstractionInterface> type(parser.pParseDefinitionFile(modelDAPath(file)));
            if (factory.addInterface(type.get()))
                type.release();
        }
        return true;
    } catch (const std::exception& error) {
        report(out, "Parser exception! ", error.what());
        return false;
    }
}

bool readClassFiles(const OV2::CPOParser& parser, std::ostream& out)
{
    try {
        // One info object serves all the files and is dropped on return, so nothing after this
        // function can rely on it. As above, a failing file leaves the later ones unread.
        OV2::CPOClassInfo info;
        for (const std::string& file : modelClassFiles())
            parser.vParseDefinitionFile(info, modelClassPath(file));
        return true;
    } catch (const std::exception& error) {
        report(out, "Parser exception! ", error.what());
        return false;
    }
}

bool loadDesign(OV2::Device& device, const OV2::CPOParser& parser, OV2Tolvane::OATolvaneClient& client,
                OV2::SecurityManager& security, bool nodsp, std::ostream& out)
{
    try {
        std::list<OV2::Configuration> configurations;
        OV2::CDesignParser(parser).vParseFile(modelDesignPath(), configurations);
        // The device keeps plain pointers to the client and the security manager, so both must
        // outlive its use of them. They are set before activate builds the node's content; a parse
        // failure skips them, an empty design does not.
        device.setDeviceAbstractionFactory(&client);
        device.setSecurityManager(&security);
        if (configurations.empty())
            throw OV2::OV2Exception("the design file holds no configuration");
        OV2::Node& node = *device.getNode();
        // Only the first configuration of the file is used; further ones are ignored.
        configurations.front().activate(node);
        node.initDeviceAbstractions();
        // Compiling needs the node activated and its abstractions initialised. With nodsp both
        // client calls are skipped, yet the SVs are still pushed below.
        if (!nodsp) {
            client.compile(node);
            client.connect();
        }
        node.pushSVs();
        // Comes last, so an exception in any earlier step leaves validation as it was.
        node.enableValidation(true);
        return true;
    } catch (const OV2::OV2Exception& error) {
        // The specific handlers must stand before std::exception: ticpp::Exception derives from it
        // and would otherwise be reported with the wrong prefix.
        report(out, "Design Exception: ", error.what());
    } catch (const ticpp::Exception& error) {
        report(out, "Parse error ", error.what());
    } catch (const std::exception& error) {
        report(out, "Error ", error.what());
    }
    return false;
}

void stampNodeIdentity(OV2::Node& node)
{
    // The manager VD is used without a null check and must exist even after a failed design,
    // because loadModel calls this whatever loadDesign returned. Attribute 3 is not written here.
    OV2::VD& manager = *node.getNodeManagerVD();
    manager.setAttributeValueFromString(0, "vellTarvoxPelko", Admin);
    manager.setAttributeValueFromString(1, "Pelko", Admin);
    manager.setAttributeValueFromPyxValue(2, OV2::PyxValue(uint16_t(0)), Admin);
    manager.setAttributeValueFromString(4, kSoftwareVersion, Admin);
}

void loadModel(OV2::Device& device, OV2::SecurityManager& security, OV2Tolvane::OATolvaneClient& client, bool nodsp,
               std::ostream& out)
{
    readDeviceAbstractionFiles(client, out);
    {
        // The class parser lives just for this block: reading the classes and the design need the
        // same instance, and nothing after them does.
        OV2::CPOParser classes;
        readClassFiles(classes, out);
        loadDesign(device, classes, client, security, nodsp, out);
    }
    stampNodeIdentity(*device.getNode());
    // Without the DSP the wizard's chain loads build the chain only, so a
    // model started with nodsp never compiles into the DSP.
    OV2::VellWizard::_tolvaneClient = nodsp ? nullptr : &client;
    // Null here means that no preset store was created, and the step is skipped. The store is
    // given the same mutex that runLoop holds around the device tick.
    if (gPresetStorage != nullptr) {
        client.mute(true);
        gPresetStorage->configure(&OV2::globalLock);
        client.mute(false);
    }
}

void startupModel(bool nodsp, OV2Tolvane::OATolvaneClient& client)
{
    // The framework starts first, and the classes and laws are in place before loadModel parses
    // files that refer to them.
    OV2::startup();
    registerModelClasses();
    OV2::addDorrelControlLaws();
    OV2::add_vellControlLaws();
    gSecurityMan = new OV2::SecurityManager;

    loadModel(theDevice(), *gSecurityMan, client, nodsp, std::cout);
    gInterface = new OV2::PyxInterface(&theDevice());

    // Writing to a connection that the peer has closed raises SIGPIPE, which by default ends the
    // process. Ignored, it turns into an ordinary write error.
    std::signal(SIGPIPE, SIG_IGN);
    // Static because the console manager keeps using it after this function returns.
    static boost::asio::io_context consoleService;
    // The security manager goes in with the constructor, so no connection is
    // accepted before it is in place.
    gTelnetConsole = new OV2::ConsoleManager(consoleService, &OV2::parseConsoleLine, gInterface,
                                             Platform::consolePort(), true, gSecurityMan, &OV2::parseConsoleLines);
    // A port of 0 is the system's choice: a client has to be told it.
    if (Platform::consolePort() == 0)
        std::cout << "Model console: TCP and UDP port " << gTelnetConsole->getPort() << std::endl;
    // Built after the console manager, whose pointer it takes; shutdownModel therefore removes it
    // first.
    gIPCSocketConsole = new OV2::SocketConsole(gTelnetConsole, gInterface, kConsoleChannel, true);
    gIPCSocketConsole->start();
}

void shutdownModel()
{
    if (gIPCSocketConsole != nullptr) {
        gIPCSocketConsole->stop();
        delete gIPCSocketConsole;
        gIPCSocketConsole = nullptr;
    }
    delete gTelnetConsole;
    gTelnetConsole = nullptr;
    // The store is itself an object of the design, so its last tick has to run before the node's
    // objects are destroyed below.
    if (gPresetStorage != nullptr) {
        gPresetStorage->stopAutosave();
        gPresetStorage->tick();
    }
    {
        // Destroying under the model lock keeps out other threads that take it. The explicit
        // destroy is needed because the static device outlives the DSP client, a local of
        // runModel; the inner block frees the lock before the framework stops.
        std::lock_guard<std::mutex> hold(OV2::globalLock);
        theDevice().getNode()->destroy();
    }
    delete gInterface;
    gInterface = nullptr;
    OV2::shutdown();
}
