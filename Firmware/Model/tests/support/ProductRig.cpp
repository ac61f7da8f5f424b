/*
 * Starts the product's model inside the test process, connected to a test server in place of the
 * DSP, and takes it down again. The constructor registers classes and laws, parses the product's
 * definition files, activates the design and then the test's chain, and connects the client before
 * it opens the consoles. Tests then work through console lines on one side and read or write block
 * values on the server on the other. The factories' name maps are process-wide and are cleared at
 * the end, so rigs must follow one another and not overlap.
 */
#include "tests/support/ProductRig.h"

#include <list>
#include <stdexcept>

#include "addresses/InternalAddress.h"
#include "addresses/LocalSVAddress.h"
#include "console/ModelConsole.h"
#include "laws/DorrelControlLaws.h"
#include "laws/vellControlLaws.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/Node.h"
#include "objects/PyxInterface.h"
#include "objects/PyxObject.h"
#include "objects/PyxObjectSettings.h"
#include "objects/Startup.h"
#include "objects/VD.h"
#include "objects/VDFactory.h"
#include "parsers/CDesignParser.h"
#include "parsers/CPOClassInfo.h"
#include "parsers/DAParser.h"
#include "tests/productdata/ProductDataSupport.h"

namespace OV2 {
namespace objecttest {

namespace {

// The VD is found by this number here, but by the name "Preset" in svPath(), so both must fit the
// VD added in the constructor.
constexpr uint8_t kPresetVD = 1;

} // namespace

ProductRig::ProductRig(const Registration& registration, const Chain& chain, const Types& types)
    : port(server), browser(Tolvane::String("DSP"), &port), client(&browser), security(kUserName, kUserPassword),
      device(1, 0x1234, 0x5678, "DEV1")
{
    browser.SetMaxResponseWaitTime(20);
    OV2::startup();
    try {
        // The three callbacks are optional; an empty one is skipped.
        if (registration)
            registration();
        addDorrelControlLaws();
        add_vellControlLaws();
        device.setSecurityManager(&security);
        if (types)
            types(client);

        const DAParser reader;
        for (const std::string& file : productdata::daReads()) {
            std::unique_ptr<DeviceAbstractionInterface> type(reader.pParseDefinitionFile(productdata::daPath(file)));
            // The client owns the type only if addInterface() accepts it. Releasing it just then
            // avoids a double delete, and a refused type is freed by the unique_ptr.
            if (client.addInterface(type.get()))
                type.release();
        }
        CPOClassInfo info;
        for (const productdata::ClassFile& file : productdata::classFiles())
            classes.vParseDefinitionFile(info, productdata::poPath(file.file));
        std::list<Configuration> configurations;
        CDesignParser(classes).vParseFile(productdata::designPath(), configurations);
        // Only the first configuration is used, and front() on an empty list would be undefined.
        if (configurations.empty())
            throw std::runtime_error("the product design holds no configuration");

        device.setDeviceAbstractionFactory(&client);
        Node& n = node();
        configurations.front().activate(n);
        // The test's chain, placed as the wizard places it into the design's VD.
        Configuration testChain;
        // The chain must fill the instance that addVD() returns, since that is the one activated
        // below.
        ConfigVDInstance& preset = testChain.addVD(ConfigVDInstance(kPresetVD, 1101, "Preset", PyxObjectSettings()));
        if (chain)
            chain(preset);
        testChain.activate(n);
        // The order matters: blocks are set up before they are compiled, and the client is
        // connected before the SV values are pushed. Validation is switched on last, after the
        // push.
        n.initDeviceAbstractions();
        client.compile(n);
        client.connect();
        n.pushSVs();
        n.enableValidation(true);

        privateConsole = std::make_unique<Console>(device.getPyxInterface(), false);
        user = std::make_unique<Console>(device.getPyxInterface(), true);
        user->enableSecurity(&security);
        const std::string login = run(*user, std::string("connect ") + kUserName + " " + kUserPassword + "\n");
        // A successful login echoes the command, so a reply that starts with anything else is an
        // error text.
        if (login.rfind("connect", 0) != 0)
            throw std::runtime_error("the rig's user cannot log in: " + login);
        // Added at the end, so the callback does not record what happens during the load.
        n.findVD(kPresetVD, Admin)->addCallback(&settings);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the process-wide startup has
        // to be undone here.
        tearDown();
        throw;
    }
}

ProductRig::~ProductRig() { tearDown(); }

void ProductRig::tearDown()
{
    // Also runs after a partial load, so a missing VD must not stop the remaining steps. An
    // exception that left the destructor would end the process.
    try {
        node().findVD(kPresetVD, Admin)->removeCallback(&settings);
    } catch (const std::exception&) {
        // no Preset VD: the load failed before the design was active
    }
    // The consoles were made on the device's interface, so they go before the node is destroyed.
    // After an early failure they are still null and reset() does nothing.
    user.reset();
    privateConsole.reset();
    // The list may hold blocks of an object that failed to start and is gone
    // already: it is only emptied, never walked.
    client.clearDAs();
    device.getNode()->destroy();
    client.shutdown();
    OV2::shutdown();
    PyxObjectFactory::getNameMap().clear();
    VDFactory::getNameMap().clear();
}

PyxObject& ProductRig::object(const std::string& name) const
{
    return *node().findVD(kPresetVD, Admin)->findChildObject(name, Admin, true);
}

std::string ProductRig::svPath(const std::string& objectName, const std::string& svName)
{
    return "\\\\Preset\\" + objectName + "\\SV\\" + svName;
}

std::string ProductRig::run(Console& console, const std::string& line)
{
    // The parser replaces the command in this string with the reply. The line must bring its own
    // newline, as set() and get() do.
    std::string text = line;
    parseConsoleLine(&console, &text);
    return text;
}

std::string ProductRig::set(Console& console, const std::string& path, const std::string& value)
{
    return run(console, "set " + Console::quoteArgument(path) + " " + Console::quoteArgument(value) + "\n");
}

std::string ProductRig::get(Console& console, const std::string& path)
{
    const std::string reply = run(console, "get " + Console::quoteArgument(path) + "\n");
    // get "path" "value"
    const auto close = reply.rfind('"');
    // Searches backwards for the value's quotes: in get "path" "-6" the last quote closes the
    // value and the one before it opens it, which gives -6. The test for 0 keeps close - 1 from
    // wrapping round to a search of the whole text.
    const auto open = close == std::string::npos || close == 0 ? std::string::npos : reply.rfind('"', close - 1);
    // A reply in another form, such as an error, is returned whole so that the test can show it.
    if (reply.rfind("get ", 0) != 0 || open == std::string::npos)
        return reply;
    return reply.substr(open + 1, close - open - 1);
}

std::string ProductRig::readSensor(Console& console, const std::string& objectName, const std::string& svName)
{
    {
        // The lock ends with this block because tick() passes the same mutex to the client. The
        // value is read only after that tick, once the client has had its turn.
        std::lock_guard<std::mutex> hold(globalLock);
        PyxObject& owner = object(objectName);
        const LocalSVAddress address(owner.getLocalAddress(), owner.findSV(svName, Admin, true));
        device.getPyxInterface()->startSVSensorRead(address, console.getAddress());
    }
    tick();
    return get(console, svPath(objectName, svName));
}

void ProductRig::tick() { client.timerTick(globalLock, 50); }

std::string ProductRig::dspBlock(const std::string& objectName, uint32_t daId) const
{
    // The object must have a block with this id, as the result is dereferenced directly.
    DeviceAbstraction* da = object(objectName).findDeviceAbstraction(daId);
    return "OA/" + OV2Tolvane::OATolvaneClient::getDALabel(*da);
}

float ProductRig::dspValue(const std::string& objectName, uint32_t daId, const std::string& member, int32_t row,
                           int32_t column) const
{
    return server.value(server.find(dspBlock(objectName, daId) + "/" + member), row, column);
}

void ProductRig::setDspValue(const std::string& objectName, uint32_t daId, const std::string& member, float value,
                             int32_t row, int32_t column)
{
    // Writes to the server without passing through the model's SVs, so a test can set what the
    // model is to read back.
    server.setValue(server.find(dspBlock(objectName, daId) + "/" + member), row, column, value);
}

} // namespace objecttest
} // namespace OV2
