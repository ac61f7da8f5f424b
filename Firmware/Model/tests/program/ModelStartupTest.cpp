// The model program's start-up on a temporary flash root laid from the
// repository's product files: the argument table, the protected blocks and
// their messages, the node's identity and the node object's reactions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "addresses/InternalAddress.h"
#include "console/Console.h"
#include "dsp/OATolvaneClient.h"
#include "exceptions/Exceptions.h"
#include "laws/DorrelControlLaws.h"
#include "laws/vellControlLaws.h"
#include "node/PelkoNode.h"
#include "objects/Device.h"
#include "objects/Node.h"
#include "objects/PyxObjectFactory.h"
#include "objects/Startup.h"
#include "objects/VD.h"
#include "objects/VDFactory.h"
#include "parsers/CPOParser.h"
#include "presets/PresetStorage.h"
#include "program/ModelArguments.h"
#include "program/ModelClasses.h"
#include "program/ModelInit.h"
#include "security/SecurityManager.h"
#include "security/User.h"
#include "settings/HostSettings.h"
#include "statevars/Scene.h"
#include "system/SystemShutdown.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/productdata/ProductDataSupport.h"

namespace {

using OV2::Admin;

struct ArgumentCase {
    std::vector<const char*> argv;
    bool nodsp;
    bool loadImage;
    bool spi1;
};

TEST(ModelArguments, OnlyTheWholeFirstWordCounts)
{
    const std::vector<ArgumentCase> cases = {
        {{"Pelko_Model"}, false, true, false},
        {{"Pelko_Model", "nodsp"}, true, true, false},
        {{"Pelko_Model", "nodspload"}, false, false, false},
        {{"Pelko_Model", "spi1"}, false, true, true},
        {{"Pelko_Model", "NODSP"}, false, true, false},
        {{"Pelko_Model", "nodsp "}, false, true, false},
        {{"Pelko_Model", "spi"}, false, true, false},
        {{"Pelko_Model", "other"}, false, true, false},
        {{"Pelko_Model", "other", "nodsp"}, false, true, false},
        {{"Pelko_Model", "nodsp", "spi1"}, true, true, false},
    };
    for (const ArgumentCase& k : cases) {
        const std::string label = k.argv.size() > 1 ? std::string("'") + k.argv[1] + "'" : "none";
        const ModelOptions options = readModelArguments(static_cast<int>(k.argv.size()), k.argv.data());
        EXPECT_EQ(k.nodsp, options.nodsp) << label;
        EXPECT_EQ(k.loadImage, options.loadImage) << label;
        EXPECT_EQ(k.spi1, options.spi1) << label;
    }
}

// A DSP client without a DSP link that records what start-up asks of it;
// compile can be made to fail.
class RecordingClient : public OV2Tolvane::OATolvaneClient {
public:
    RecordingClient() : OATolvaneClient(nullptr) {}
    using OATolvaneClient::compile;
    void compile(OV2::Node&) override
    {
        ++compiles;
        if (!compileFailure.empty())
            throw OV2Tolvane::OATolvaneException(compileFailure);
    }
    void connect() override { ++connects; }
    void mute(bool on) override { mutes.push_back(on); }

    int compiles = 0;
    int connects = 0;
    std::vector<bool> mutes;
    std::string compileFailure;
};

class ModelStartup : public ::testing::Test {
protected:
    ModelStartup() : device(1, 0x1234, 0x5678, "DEV1")
    {
        char folder[] = "/tmp/model-startup-XXXXXX";
        if (::mkdtemp(folder) == nullptr)
            throw std::runtime_error("no temporary folder");
        root = folder;
        const std::string copy = "cp -r '" + OV2::productdata::usrFolder() + "' '" + root + "/usr'";
        if (std::system(copy.c_str()) != 0)
            throw std::runtime_error("cannot lay the flash root");
        Platform::setFlashRoot(root);
        OV2::startup();
        registerModelClasses();
        OV2::addDorrelControlLaws();
        OV2::add_vellControlLaws();
        Platform::setShutdownRequestHandler([this] { ++shutdownRequests; });
    }
    ~ModelStartup() override
    {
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

    void writeFile(const std::string& unitPath, const std::string& text)
    {
        std::ofstream(root + unitPath, std::ios::trunc) << text;
    }

    void load(bool nodsp) { loadModel(device, security, client, nodsp, out); }

    OV2::VD& nodeVD() { return *device.getNode()->getNodeManagerVD(); }
    std::string nodeAttribute(uint16_t id) { return nodeVD().getAttributeValue<OV2::PyxString>(id); }
    void setNodeSV(uint16_t id, const std::string& text)
    {
        nodeVD().findSV(id, Admin)->setValueFromString(text, Admin, true);
    }

    std::string root;
    OV2::test::OutputCapture diagnostics;
    OV2::SecurityManager security;
    RecordingClient client;
    OV2::Device device;
    std::ostringstream out;
    int shutdownRequests = 0;
};

TEST_F(ModelStartup, WithTheDspTheDesignIsCompiledConnectedPushedAndValidated)
{
    load(false);
    EXPECT_EQ("", out.str());
    EXPECT_EQ(2, client.compiles);
    EXPECT_EQ(2, client.connects);
    EXPECT_TRUE(device.getNode()->findVD(1, Admin)->isValidationEnabled());
    // The preset store exists: configured between a mute and an unmute.
    // Its restore of the current settings loads the chain, which compiles
    // and connects once more and unmutes after its own push: the mute is a
    // switch, not a count.
    ASSERT_NE(nullptr, gPresetStorage);
    EXPECT_EQ((std::vector<bool>{true, true, false, false}), client.mutes);
}

TEST_F(ModelStartup, NodspSkipsTheDspButStillPushesAndValidates)
{
    load(true);
    EXPECT_EQ("", out.str());
    EXPECT_EQ(0, client.compiles);
    EXPECT_EQ(0, client.connects);
    // The restore still builds the chain, without the DSP.
    EXPECT_TRUE(device.getNode()->findVD(1, Admin)->hasProcessingObject("High Outputs PEQ", Admin, true));
    EXPECT_EQ((std::vector<bool>{true, false}), client.mutes);
    EXPECT_TRUE(device.getNode()->findVD(1, Admin)->isValidationEnabled());
    // The push ran with validation off: the shutdown variable did nothing.
    EXPECT_EQ(0, shutdownRequests);
}

TEST_F(ModelStartup, TheNodeCarriesItsIdentity)
{
    load(true);
    EXPECT_EQ("vellTarvoxPelko", nodeAttribute(0));
    EXPECT_EQ("Pelko", nodeAttribute(1));
    EXPECT_EQ(0u, nodeVD().getAttributeValue<uint16_t>(2));
    EXPECT_EQ("1.2.0.1", nodeAttribute(4));
    EXPECT_EQ(PelkoNode::CLASS_ID, nodeVD().getClassId());
    EXPECT_NE(nullptr, dynamic_cast<PelkoNode*>(&nodeVD()));
}

TEST_F(ModelStartup, AMissingDAFileStopsTheDAFilesButNotTheClassFiles)
{
    std::remove((root + "/usr/xml/DA/vellMixerDA.xml").c_str());
    load(true);
    const std::string printed = out.str();
    EXPECT_EQ(0u, printed.find("Parser exception! ")) << printed;
    EXPECT_EQ(1u, diagnostics.count("Parser exception! "));
    // The DA files after the mixer's stay unread.
    EXPECT_THROW(client.getInterface("vellDelay"), OV2::OV2Exception);
    // The class files were read all the same: a class without a creator of
    // the program got its structure from its file.
    EXPECT_EQ(1u, OV2::PyxObjectFactory::getStructuresMap().count(1713));
}

TEST_F(ModelStartup, ABrokenClassFileIsReportedAndTheDesignStillLoads)
{
    writeFile("/usr/xml/PO/vellWire.xml", "<ClassDescription");
    load(true);
    EXPECT_EQ(0u, out.str().find("Parser exception! ")) << out.str();
}

TEST_F(ModelStartup, ADesignThatDoesNotParseEndsTheStartUpWithoutANode)
{
    writeFile("/usr/xml/Config/TarvoxPelko.xml", "<Design Version=\"1\"><VirtualDevice");
    EXPECT_THROW(load(true), OV2::BadVDException);
    const std::string printed = out.str();
    EXPECT_EQ(0u, printed.find("Parse error Could not load \"" + root + "/usr/xml/Config/TarvoxPelko.xml\""))
        << printed;
    EXPECT_EQ(1u, diagnostics.count("Parse error "));
    EXPECT_EQ(0, client.compiles);
}

TEST_F(ModelStartup, ADesignWithoutConfigurationIsABlockFailure)
{
    writeFile("/usr/xml/Config/TarvoxPelko.xml", "<?xml version=\"1.0\"?>\n<Design Version=\"1\"/>\n");
    EXPECT_THROW(load(true), OV2::BadVDException);
    EXPECT_EQ("Design Exception: the design file holds no configuration\n", out.str());
    EXPECT_EQ(1u, diagnostics.count("Design Exception: the design file holds no configuration"));
}

TEST_F(ModelStartup, ACompileFailureSkipsThePushAndValidation)
{
    client.compileFailure = "no module OA";
    ASSERT_TRUE(readDeviceAbstractionFiles(client, out));
    OV2::CPOParser classes;
    ASSERT_TRUE(readClassFiles(classes, out));
    EXPECT_FALSE(loadDesign(device, classes, client, security, false, out));
    EXPECT_EQ("Design Exception: OpenArchitectureException:no module OA\n", out.str());
    EXPECT_EQ(0, client.connects);
    EXPECT_FALSE(device.getNode()->findVD(1, Admin)->isValidationEnabled());
}

TEST_F(ModelStartup, AfterACompileFailureTheStartUpGoesOn)
{
    client.compileFailure = "no module OA";
    load(false);
    EXPECT_EQ("Design Exception: OpenArchitectureException:no module OA\n", out.str());
    // Identity and preset store still follow; the chain load of the restore
    // fails at the same compile, so does its try of the chain loaded before,
    // and the DSP is then reconnected and unmuted: never left muted, whatever
    // the start-up does after.
    EXPECT_EQ("Pelko", nodeAttribute(1));
    EXPECT_EQ((std::vector<bool>{true, true, true, false, false}), client.mutes);
    EXPECT_EQ(1, client.connects);
}

TEST_F(ModelStartup, NodePasswordAndDeviceNameFollowTheirStateVariables)
{
    load(true);
    setNodeSV(PelkoNode::SV_ID_PASSWORD, "s3cret");
    EXPECT_EQ("s3cret", security.findUser(OV2::ADMIN_USER).getPassword());
    // The same value again still rewrites the password.
    security.findUser(OV2::ADMIN_USER).setPassword("other");
    setNodeSV(PelkoNode::SV_ID_PASSWORD, "s3cret");
    EXPECT_EQ("s3cret", security.findUser(OV2::ADMIN_USER).getPassword());

    setNodeSV(PelkoNode::SV_ID_DEVICE_NAME, "Stage left");
    EXPECT_EQ("Stage left", nodeAttribute(1));
    setNodeSV(PelkoNode::SV_ID_DEVICE_NAME, "");
    EXPECT_EQ("", nodeAttribute(1));
}

// The password is written by a console, compared at login and kept with the
// current settings, and never leaves the model: no console reads it,
// subscribes to it or lists its value, no change line carries it and no
// diagnostic prints it. Both kinds of console user: admin logged in over
// TCP, and the built-in user of the controller's channel, which logs in
// nowhere.
TEST_F(ModelStartup, ThePasswordIsWrittenButNeverLeavesTheModel)
{
    load(true);
    const std::string password = "\\\\Node\\SV\\Password";
    const auto refused = [](const std::string& path) { return "error \"" + path + "\"\n"; };
    struct User {
        const char* what;
        bool tcp;
        std::string secret;
    };
    const User users[] = {{"admin over TCP", true, "Zq7-first"}, {"the channel's built-in user", false, "Zq7-second"}};
    std::string adminPassword; // the design's default
    for (const User& user : users) {
        SCOPED_TRACE(user.what);
        const auto console = [&] {
            auto made = std::make_unique<OV2::Console>(device.getPyxInterface(), true);
            if (user.tcp) {
                made->enableSecurity(&security);
                EXPECT_EQ("connect logged in as admin\n",
                          made->parseCommand("connect admin " + OV2::Console::quoteArgument(adminPassword) + "\n"));
            }
            return made;
        };
        auto watcher = console();
        for (const char* all : {"\\\\Node\\SV\\*", "\\\\Node\\SV\\*\\*", "\\\\Node\\SV\\*\\r"}) {
            EXPECT_EQ(0u, watcher->parseCommand(std::string("sub ") + all + "\n").rfind("subr ", 0)) << all;
        }
        EXPECT_EQ("", watcher->parseCommand("asyncget \\\\Node\\SV\\*\\$\n"));

        // Written: the reply names the SV without its value, and the
        // watchers leave its change out quietly, with no failed read.
        auto writer = console();
        const std::size_t reported = diagnostics.texts().size();
        EXPECT_EQ("setr \"" + password + "\\$\"\n",
                  writer->parseCommand("set " + password + "\\$ " + OV2::Console::quoteArgument("x") + "\n"));
        EXPECT_EQ("setr \"" + password + "\"\n",
                  writer->parseCommand("set " + password + " " + OV2::Console::quoteArgument(user.secret) + "\n"));
        EXPECT_EQ(user.secret, security.findUser(OV2::ADMIN_USER).getPassword());
        adminPassword = user.secret;
        EXPECT_EQ(reported, diagnostics.texts().size()) << ::testing::PrintToString(diagnostics.texts());
        // Its changes reached no watcher; another SV's change reaches each.
        OV2::PyxString line;
        EXPECT_FALSE(watcher->getResponse(line)) << line;
        writer->parseCommand("set \\\\Node\\SV\\DeviceName Hall\n");
        std::vector<std::string> lines;
        while (watcher->getResponse(line))
            lines.push_back(line);
        EXPECT_EQ(4u, lines.size()) << ::testing::PrintToString(lines);
        for (const std::string& l : lines)
            EXPECT_NE(std::string::npos, l.find("DeviceName")) << l;

        // Every read, asynchronous read and subscription of it, in any
        // view, answers as for an SV the user may not read.
        for (const std::string command : {"get ", "asyncget ", "sub ", "subt "}) {
            for (const char* view : {"", "\\$", "\\f", "\\%", "\\r", "\\*", "\\Type", "\\Enabled", "\\Min"}) {
                const std::string path = password + view;
                EXPECT_EQ(refused(path), writer->parseCommand(command + path + "\n")) << command << path;
            }
        }
        EXPECT_EQ(refused(password), writer->parseCommand("ls " + password + "\n"));
        EXPECT_EQ("endsubs\n", writer->parseCommand("subs\n"));
        // A listing names it without its value.
        const std::string listing = writer->parseCommand("ls \\\\Node\\SV\n");
        EXPECT_NE(std::string::npos, listing.find("\tPassword : \n")) << listing;
        EXPECT_NE(std::string::npos, listing.find("\tDeviceName : Hall\n")) << listing;
        EXPECT_EQ(std::string::npos, listing.find(user.secret)) << listing;

        EXPECT_EQ(0u, diagnostics.count(user.secret));
        writer->parseCommand("set \\\\Node\\SV\\DeviceName Pelko\n");
    }

    // The login compares with the last password written, and the current
    // settings keep it.
    OV2::Console login(device.getPyxInterface(), false);
    login.enableSecurity(&security);
    EXPECT_EQ("error could not connect as admin\n", login.parseCommand("connect admin \"\"\n"));
    EXPECT_EQ("connect logged in as admin\n", login.parseCommand("connect admin Zq7-second\n"));
    OV2::Scene current("current", 0);
    OV2::PyxString chain;
    ASSERT_TRUE(gPresetStorage->getCurrentSettings(current, chain, true));
    EXPECT_EQ("Zq7-second", current.at(OV2::LocalSVAddress(0, 0, PelkoNode::SV_ID_PASSWORD)).get<OV2::PyxString>());
}

// Writing the chain already loaded loads it again, which ends every
// subscription into the chain: a watcher of the two chain texts hears of the
// reload (start, the subscriptions ended, done), so it can subscribe anew.
TEST_F(ModelStartup, ReloadingTheSameChainIsReportedToTheWatchersOfTheChainTexts)
{
    load(true);
    OV2::Console watcher(device.getPyxInterface(), true);
    OV2::Console writer(device.getPyxInterface(), true);
    const std::string wizard = "\\\\Node\\Wizard\\SV\\";
    const std::string mute = "\\\\Preset\\OutputGains\\SV\\LowLeftOutputMute";
    for (const std::string& path : {wizard + "ConfigString", wizard + "LoadedConfigString", mute})
        ASSERT_EQ(0u, watcher.parseCommand("sub " + path + "\n").rfind("subr ", 0)) << path;
    // The reply ends with the quoted text and a line feed.
    const std::string reply = writer.parseCommand("get " + wizard + "LoadedConfigString\n");
    const std::size_t opening = reply.rfind('"', reply.size() - 3);
    ASSERT_LT(opening + 3, reply.size()) << reply;
    const std::string chain = reply.substr(opening + 1, reply.size() - 3 - opening);
    ASSERT_EQ(0u, writer.parseCommand("set " + wizard + "ConfigString " + OV2::Console::quoteArgument(chain) + "\n")
                      .rfind("setr ", 0));
    std::vector<std::string> lines;
    OV2::PyxString line;
    while (watcher.getResponse(line))
        lines.push_back(line);
    const std::vector<std::string> expected = {
        "set \"" + wizard + "ConfigString\" \"" + chain + "\"\n",
        "unsub \"" + mute + "\"\n",
        "set \"" + wizard + "LoadedConfigString\" \"" + chain + "\"\n",
    };
    EXPECT_EQ(expected, lines);
}

TEST_F(ModelStartup, OnlyAnExactYesWithValidationOnRequestsTheShutdown)
{
    load(true);
    struct Case {
        const char* value;
        bool validation;
        int requests;
    };
    const std::vector<Case> cases = {
        {"Yes", true, 1},
        {"No", true, 0},
        {"Yes", false, 0},
        {"Yes", true, 1},
    };
    for (const Case& k : cases) {
        shutdownRequests = 0;
        nodeVD().enableValidation(k.validation);
        setNodeSV(PelkoNode::SV_ID_SHUTDOWN, k.value);
        EXPECT_EQ(k.requests, shutdownRequests) << k.value << (k.validation ? "" : " without validation");
    }
    // Other spellings are no value of the variable at all.
    nodeVD().enableValidation(true);
    shutdownRequests = 0;
    for (const char* wrong : {"yes", "YES", "Yes "}) {
        try {
            setNodeSV(PelkoNode::SV_ID_SHUTDOWN, wrong);
        } catch (const OV2::OV2Exception&) {
        }
    }
    EXPECT_EQ(0, shutdownRequests);
}

TEST_F(ModelStartup, ADspClientWithoutALinkSkipsAndReportsEveryDspOperation)
{
    load(true);
    OV2Tolvane::OATolvaneClient bare(nullptr);
    std::mutex lock;
    ::testing::internal::CaptureStderr();
    bare.mute(true);
    bare.compile(*device.getNode());
    bare.connect();
    bare.timerTick(lock, 50);
    bare.timerTick(lock, 50);
    const std::string reported = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, reported.find("no DSP link, mute skipped"));
    EXPECT_NE(std::string::npos, reported.find("no DSP link, compile skipped"));
    EXPECT_NE(std::string::npos, reported.find("no DSP link, connect skipped"));
    // The tick, every 50 ms, reports it once.
    EXPECT_EQ(reported.find("tick skipped"), reported.rfind("tick skipped"));
    EXPECT_NE(std::string::npos, reported.find("tick skipped"));
}

TEST(SystemShutdown, ARequestIsRecordedUntilCleared)
{
    Platform::setShutdownRequestHandler(nullptr);
    Platform::clearSystemShutdownRequest();
    EXPECT_FALSE(Platform::systemShutdownRequested());
    Platform::requestSystemShutdown();
    EXPECT_TRUE(Platform::systemShutdownRequested());
    Platform::clearSystemShutdownRequest();
    EXPECT_FALSE(Platform::systemShutdownRequested());
}

TEST(SystemShutdown, TheHostRunsNoCommandUnlessOneIsSet)
{
    unsetenv("PELKO_SHUTDOWN_COMMAND");
    EXPECT_EQ(0, Platform::runSystemShutdownCommand());
    setenv("PELKO_SHUTDOWN_COMMAND", "false", 1);
    EXPECT_EQ(1, Platform::runSystemShutdownCommand());
    // A whole line is one program name, never a shell command.
    setenv("PELKO_SHUTDOWN_COMMAND", "true; false", 1);
    EXPECT_EQ(-1, Platform::runSystemShutdownCommand());
    unsetenv("PELKO_SHUTDOWN_COMMAND");
}

} // namespace
