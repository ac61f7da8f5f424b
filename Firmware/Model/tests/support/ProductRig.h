#ifndef MODEL_TESTS_SUPPORT_PRODUCTRIG_H
#define MODEL_TESTS_SUPPORT_PRODUCTRIG_H

// The shared rig of the model-object tests: the product's real DA, class and
// design files loaded into a device as the model's start-up does, with the
// DSP client as the DA factory over the simulated DSP (in-process, through
// the real protocol browser), the processing chain of a test placed into the
// "Preset" VD, then compiled, connected, pushed and validated. It gives the
// tests a user's console (logged in, as a client of the unit), a private
// console (as the objects' own), both run through the model's line handler
// under the global lock, and what the simulated DSP holds.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "config/Configuration.h"
#include "console/Console.h"
#include "dsp/OATolvaneClient.h"
#include "objects/Device.h"
#include "objects/ObjectCallback.h"
#include "objects/PyxObjectFactory.h"
#include "parsers/CPOParser.h"
#include "security/SecurityManager.h"
#include "sim/SimBrisantServer.h"
#include "structure/PyxObjectStructure.h"
#include "tests/dsp/DspTestRig.h"

namespace OV2 {
namespace objecttest {

// Registers a processing-object class by id and name as the model's start-up
// does: its creator (destroyed by the framework's shutdown) and an empty
// structure that the class file later fills.
template <class T> void registerClass(uint16_t classId, const char* className)
{
    PyxObjectFactory::getCreatorsMap()[classId] = new PyxObjectCreator<T, PyxObjectStructure>(true);
    PyxObjectFactory::addStructure(classId, className, PyxObjectStructure());
}

// Counts the SV changes a VD reports to its observers: what the preset
// store's change tracking sees (a counted change marks the settings dirty).
class SettingsWatch : public ObjectCallback {
public:
    void onSvChange(PyxObject&, SVBase&, bool, const GlobalAddress&) override { ++changes; }
    int changes = 0;
};

class ProductRig {
public:
    // Registers the caller's classes after the framework started and before
    // any file is read.
    using Registration = std::function<void()>;
    // Adds the test's objects (and wires) to the "Preset" VD instance.
    using Chain = std::function<void(ConfigVDInstance& preset)>;
    // Gives the DSP client DA types before the product's files are read; the
    // client keeps the first type of each id, so a test can stand one in.
    using Types = std::function<void(OV2Tolvane::OATolvaneClient& client)>;

    static constexpr const char* kUserName = "rig-user";
    static constexpr const char* kUserPassword = "rig-password";

    ProductRig(const Registration& registration, const Chain& chain, const Types& types = nullptr);
    ~ProductRig();
    ProductRig(const ProductRig&) = delete;
    ProductRig& operator=(const ProductRig&) = delete;

    Node& node() const { return *device.getNode(); }
    // An object of the "Preset" VD by name (Admin's view).
    PyxObject& object(const std::string& name) const;
    // The console path of an SV of an object of the "Preset" VD.
    static std::string svPath(const std::string& objectName, const std::string& svName);

    // One console line through the model's line handler (under the global
    // lock); gives the reply.
    std::string run(Console& console, const std::string& line);
    // "set" with the path and the value quoted; gives the reply.
    std::string set(Console& console, const std::string& path, const std::string& value);
    // The value text of a "get" reply; the whole reply when it is an error.
    std::string get(Console& console, const std::string& path);
    // Asks for a fresh value of a sensor SV as the console's client does,
    // lets the DSP client tick once, and gives the SV's text.
    std::string readSensor(Console& console, const std::string& objectName, const std::string& svName);

    // The DSP client's 50 ms tick, as the model's loop runs it.
    void tick();

    // The simulated DSP's path of a block: "OA/" and the DA's label.
    std::string dspBlock(const std::string& objectName, uint32_t daId) const;
    // What the simulated DSP holds at a param or meter of an object's block.
    float dspValue(const std::string& objectName, uint32_t daId, const std::string& member, int32_t row = 0,
                   int32_t column = 0) const;
    // Sets a meter or param of the simulated DSP, as the audio would.
    void setDspValue(const std::string& objectName, uint32_t daId, const std::string& member, float value,
                     int32_t row = 0, int32_t column = 0);

    Platform::SimBrisantServer server;
    dsptest::LoopbackPort port;
    dsptest::RecordingBrowser browser;
    OV2Tolvane::OATolvaneClient client;
    SecurityManager security;
    Device device;
    CPOParser classes;
    // A client's console, logged in as the rig's user, and the objects' kind
    // of private console (full rights, no asynchronous output).
    std::unique_ptr<Console> user;
    std::unique_ptr<Console> privateConsole;
    // Watches the "Preset" VD from the end of the start-up on.
    SettingsWatch settings;

private:
    void tearDown();
};

} // namespace objecttest
} // namespace OV2

#endif
