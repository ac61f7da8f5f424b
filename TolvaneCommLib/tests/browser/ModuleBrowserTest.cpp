/*
 * Runs the module browser against a simulated DSP server and checks both the results and the
 * requests they cost. A call on the browser becomes a frame written to the loopback port, which
 * asks the server and delivers the answer to the browser before Write returns. Tests steer this
 * path through the port, by dropping or rewriting answers, and through the server, by changing its
 * objects and counting requests by type byte. Output variables are often preset, so that a failed
 * call can be seen to leave them alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/BrisantModuleBrowser.h"
#include "properties/Property.h"
#include "sim/SimBrisantServer.h"
#include "sim/SimBrisantWire.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Platform::SimBrisantServer;
using String = Tolvane::String;
using RC = IModuleBrowser::RC;

// The simulated DSP's protocol side behind a port that answers at once.
class LoopbackPort : public IPort {
public:
    explicit LoopbackPort(SimBrisantServer& server) : m_server(server) {}
    // Drops the answer on its way back. The server still handles and counts the request.
    bool silent = false;
    // Gets the request and the server's answer and returns the bytes to deliver. It may return the
    // answer unchanged and just watch.
    std::function<Bytes(const Bytes& request, Bytes answer)> tamper;

    void Write(char const* data, unsigned long count) override
    {
        const Bytes frame(data, data + count);
        Bytes answer = m_server.answer(frame);
        if (tamper) {
            answer = tamper(frame, answer);
        }
        if (!silent) {
            // The listener runs inside Write, on the caller's thread. SetListener must have been
            // called by then, unless the port is silent.
            m_listener->OnDataReceived(reinterpret_cast<const char*>(answer.data()), answer.size());
        }
    }
    void SetListener(IPortListener* listener) override { m_listener = listener; }

private:
    SimBrisantServer& m_server;
    IPortListener* m_listener = nullptr;
};

struct Change {
    IModuleBrowserListener* listener;
    float value;
    const void* context;
};

// Several listeners can write to one log, which makes the order of calls across them visible. The
// log is held by reference and has to outlive them.
class RecordingListener : public IModuleBrowserListener {
public:
    explicit RecordingListener(std::vector<Change>& log) : m_log(log) {}
    void OnParamChanged(IModuleBrowser*, IModuleBrowser::ParamID, Coordinate, float value, void const* context) override
    {
        m_log.push_back({this, value, context});
    }
    void OnModuleChanged(IModuleBrowser*, IModuleBrowser::ModuleID, IModuleBrowser::ParamID, Coordinate, float,
                         void const*) override
    {
    }

private:
    std::vector<Change>& m_log;
};

class ModuleBrowserTest : public ::testing::Test {
protected:
    // The port refers to the server and the browser to the port, so the three members must stay
    // declared in this order.
    ModuleBrowserTest() : port(server), browser(String("DSP"), &port)
    {
        // Keeps the tests with a silent port short, since they wait for an answer that does not
        // come.
        browser.SetMaxResponseWaitTime(50);
        oa = server.find("OA");
        gain = server.addModule(oa, "Gain1");
        // Range -100 to 10, dimensions 1 by 6, unit dB. The tests below compare against these
        // numbers and against the meter's 1 by 2.
        level = server.addParam(gain, "Gain", -100, 10, 1, 6, "dB");
        meter = server.addMeter(gain, "Level", 1, 2);
    }
    // Counts from the creation of the server, so the expected numbers add up over the calls of a
    // test.
    int count(uint8_t type) const { return server.requests(type); }

    SimBrisantServer server;
    LoopbackPort port;
    BrisantModuleBrowser browser;
    uint32_t oa = 0, gain = 0, level = 0, meter = 0;
};

TEST_F(ModuleBrowserTest, ResolvesPathsOneComponentAtATime)
{
    IModuleBrowser::ModuleID root(CBrisantAddress(7u));
    // The empty path is the root, whose address is empty. The browser knows this without asking:
    // the preset 7 is overwritten and no request goes out.
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetModuleID(String(""), &root));
    EXPECT_EQ(0u, root.address.GetSize());
    EXPECT_EQ(0, server.totalRequests());

    IModuleBrowser::ParamID idle;
    // A name without a slash is looked up at the root: one 0x8D for the param and no 0x8C for a
    // module.
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetParamID(String("Idle"), &idle));
    EXPECT_EQ(0, count(0x8C));
    EXPECT_EQ(1, count(0x8D));

    IModuleBrowser::ParamID gainId;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetParamID(String("OA/Gain1/Gain"), &gainId));
    EXPECT_EQ(level, gainId.address.GetUint());
    // OA and Gain1 cost one 0x8C each. The 0x8D count of 2 includes the one for Idle.
    EXPECT_EQ(2, count(0x8C));
    EXPECT_EQ(2, count(0x8D));

    IModuleBrowser::MeterID meterId;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetMeterID(String("OA/Gain1/Level"), &meterId));
    EXPECT_EQ(meter, meterId.address.GetUint());

    struct Case {
        const char* path;
        RC expected;
    };
    // Empty components are not skipped: a trailing slash leaves an empty param name, and a leading
    // one does not stand for the root.
    const Case cases[] = {
        {"OA/Nothing/Gain", IModuleBrowser::kNotResolved}, {"OA/Gain1/Missing", IModuleBrowser::kNotResolved},
        {"OA/Gain1/", IModuleBrowser::kNotResolved},       {"/Idle", IModuleBrowser::kNotResolved},
        {"OA/Gain1/Level", IModuleBrowser::kNotResolved}, // a meter is no param
    };
    for (const auto& c : cases) {
        IModuleBrowser::ParamID id(CBrisantAddress(9u));
        EXPECT_EQ(c.expected, browser.GetParamID(String(c.path), &id)) << c.path;
        EXPECT_EQ(9u, id.address.GetUint()) << c.path; // untouched on failure
    }

    port.silent = true; // a dead link is no missing name
    IModuleBrowser::ParamID id;
    EXPECT_EQ(IModuleBrowser::kNoResponse, browser.GetParamID(String("OA/Gain1/Gain"), &id));
}

TEST_F(ModuleBrowserTest, NamedParamAnswerWithTwoAddressesIsNotResolved)
{
    port.tamper = [](const Bytes& request, Bytes answer) {
        Platform::SimBrisantMessage m;
        std::string error;
        Platform::decodeSimBrisant(request, m, error);
        if (m.type != 0x8D && m.type != 0x8C) {
            return answer;
        }
        // Module and param look-ups both get an answer with two addresses, 3 and 4, under the
        // serial of their own request. Other requests keep the server's answer.
        return Platform::encodeSimBrisant(0x9F, m.serial,
                                          Platform::SimPayload()
                                              .int32(2)
                                              .address(Platform::simHandleAddress(3))
                                              .address(Platform::simHandleAddress(4))
                                              .address({})
                                              .bytes());
    };
    IModuleBrowser::ModuleID module;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetModuleID(String("X"), &module)); // the first is taken
    EXPECT_EQ(3u, module.address.GetUint());
    IModuleBrowser::ParamID param;
    // The same answer that gives a module its first address is too ambiguous for a param, which
    // fails instead of picking one.
    EXPECT_EQ(IModuleBrowser::kNotResolved, browser.GetParamID(String("Idle"), &param));
}

TEST_F(ModuleBrowserTest, ListingsPageThroughContinuations)
{
    const uint32_t big = server.addModule(SimBrisantServer::kRoot, "Big");
    // 40 params do not fit one answer, so the browser has to ask for continuations and keep the
    // order across the pages.
    for (int i = 0; i < 40; ++i) {
        server.addParam(big, "p" + std::to_string(i), 0, 1);
    }
    std::vector<String> names;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetParams(String("Big"), &names));
    ASSERT_EQ(40u, names.size());
    EXPECT_STREQ("p0", names.front().c_str());
    EXPECT_STREQ("p39", names.back().c_str());
    EXPECT_EQ(3, count(0x84)); // 18 + 18 + 4
    // Names cost one 0x87 per param on top of the listing. Both counts are checked before
    // GetParamAddresses lists the same params again.
    EXPECT_EQ(40, count(0x87));

    std::vector<IModuleBrowser::ParamID> ids;
    IModuleBrowser::ModuleID bigId;
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetModuleID(String("Big"), &bigId));
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetParamAddresses(bigId, &ids));
    EXPECT_EQ(40u, ids.size());

    std::vector<String> modules;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetModules(String(""), &modules));
    std::vector<std::string> moduleNames;
    for (const auto& m : modules) {
        moduleNames.push_back(m.c_str());
    }
    // The first two belong to the server from the start; Big comes last because it was added last.
    EXPECT_EQ((std::vector<std::string>{"OA", "Pelko Root Dummy", "Big"}), moduleNames);
    std::vector<String> meters;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetMeters(String("OA/Gain1"), &meters));
    ASSERT_EQ(1u, meters.size());
    std::vector<String> none;
    EXPECT_EQ(IModuleBrowser::kNotResolved, browser.GetParams(String("Nowhere"), &none));
    EXPECT_TRUE(none.empty());
}

TEST_F(ModuleBrowserTest, PathsAreCachedOnlyWhenTheyArrived)
{
    IModuleBrowser::ParamID id;
    // Resolved while the port still answers, so the missing response below belongs to GetPath
    // alone.
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetParamID(String("OA/Gain1/Gain"), &id));
    port.silent = true;
    String path("unset");
    // A lost answer must leave both the caller's text and the cache alone. A cached failure would
    // spoil the same call once the port answers again.
    EXPECT_EQ(IModuleBrowser::kNoResponse, browser.GetPath(id, &path));
    EXPECT_STREQ("unset", path.c_str());
    port.silent = false;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetPath(id, &path)); // asked again
    EXPECT_STREQ("OA/Gain1/Gain", path.c_str());
    // Taken right before a repeat of the same call, so an unchanged count shows that the repeat
    // sent nothing.
    const int asked = count(0x8A);
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetPath(id, &path));
    EXPECT_EQ(asked, count(0x8A)); // from the cache

    IModuleBrowser::ModuleID module;
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetModuleID(String("OA/Gain1"), &module));
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetPath(module, &path));
    EXPECT_STREQ("OA/Gain1", path.c_str());
    String name;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetName(module, &name));
    EXPECT_STREQ("Gain1", name.c_str());
}

TEST_F(ModuleBrowserTest, InfoOfTheLastParamIsCached)
{
    IModuleBrowser::ParamID gainId, idle;
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetParamID(String("OA/Gain1/Gain"), &gainId));
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetParamID(String("Idle"), &idle));
    float minimum = 0, maximum = 0;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetMin(gainId, &minimum));
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetMax(gainId, &maximum));
    EXPECT_EQ(-100.0f, minimum);
    EXPECT_EQ(10.0f, maximum);
    // One 0x9B brings range, dimensions and units together, so the four getters up to GetUnits
    // share a single request.
    EXPECT_EQ(1, count(0x9B));
    Coordinate dims;
    String units;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetDimensions(gainId, &dims));
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetUnits(gainId, &units));
    EXPECT_EQ(Coordinate(1, 6), dims);
    EXPECT_STREQ("dB", units.c_str());
    EXPECT_EQ(1, count(0x9B));
    // The cache holds one param: Idle pushes Gain out with request 2, and Gain has to be fetched
    // again with request 3.
    browser.GetMin(idle, &minimum);
    browser.GetMin(gainId, &minimum);
    EXPECT_EQ(3, count(0x9B));

    // Without information the getters fail, read nothing and cache nothing.
    port.silent = true;
    float untouched = 42;
    // Gain is the cached param at this point, so Idle has to go through the silent port and fails.
    EXPECT_EQ(IModuleBrowser::kNoResponse, browser.GetMax(idle, &untouched));
    EXPECT_EQ(42.0f, untouched);
    port.silent = false;
    const IModuleBrowser::ParamID bogus(CBrisantAddress(999u));
    // The server answers here but knows no address 999. GetMax follows on the same id because a
    // failure kept as information would let it succeed.
    EXPECT_EQ(IModuleBrowser::kFailureResponse, browser.GetMin(bogus, &untouched));
    EXPECT_EQ(IModuleBrowser::kFailureResponse, browser.GetMax(bogus, &untouched));
    EXPECT_EQ(42.0f, untouched);

    IModuleBrowser::MeterID meterId;
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetMeterID(String("OA/Gain1/Level"), &meterId));
    String meterName;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetName(meterId, &meterName));
    EXPECT_STREQ("Level", meterName.c_str());
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetDimensions(meterId, &dims));
    EXPECT_EQ(Coordinate(1, 2), dims);
}

TEST_F(ModuleBrowserTest, SetValueTellsListenersTheDspsValue)
{
    std::vector<Change> log;
    // The three share one log, so its size counts the calls to them together.
    RecordingListener global(log), own(log), other(log);
    IModuleBrowser::ParamID gainId, idle;
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetParamID(String("OA/Gain1/Gain"), &gainId));
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetParamID(String("Idle"), &idle));
    browser.AddListener(&global);
    browser.AddListener(gainId, &own);
    browser.AddListener(gainId, &global); // both globally and for the param
    browser.AddListener(idle, &other);

    bool accepted = false;
    const int context = 0;
    // 50 is above the maximum of 10. Listeners and GetValue must report the 10 the DSP kept, not
    // the value asked for. The context is compared by address, so the pointer has to come through
    // unchanged.
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.SetValue(gainId, 50.0f, Coordinate(0, 5), &context, false, &accepted));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(10.0f, server.value(level, 0, 5)); // clamped by the DSP
    // global is called twice, once as a global listener and once for the param, and own once;
    // other listens to Idle and hears nothing. Just the first place is fixed, the order of the two
    // param listeners is left open.
    ASSERT_EQ(3u, log.size());
    EXPECT_EQ(&global, log[0].listener); // global first
    for (const auto& change : log) {
        EXPECT_EQ(10.0f, change.value);
        EXPECT_EQ(&context, change.context);
    }
    float held = 0;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetValue(gainId, Coordinate(0, 5), &held));
    EXPECT_EQ(10.0f, held);

    log.clear();
    server.refuseSets(level);
    // A refusal is still an answer: the call succeeds, accepted turns false and no listener is
    // told. The set on Idle at (3, 0) below ends differently, with a failure response.
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.SetValue(gainId, 1.0f, Coordinate(0, 0), false, &accepted));
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(IModuleBrowser::kFailureResponse, browser.SetValue(idle, 1.0f, Coordinate(3, 0), false, &accepted));

    browser.RemoveListener(gainId, &own);
    browser.RemoveListener(gainId, &global); // the last: the relay goes
    browser.RemoveListener(gainId, &global); // nothing left: nothing happens
    browser.RemoveListener(&global);
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.SetValue(idle, 1.0f, Coordinate(0, 0), false, &accepted));
    // The log was emptied before the refused set, so this one entry comes from the set on Idle. A
    // global registration left behind would add a second.
    ASSERT_EQ(1u, log.size());
    EXPECT_EQ(&other, log[0].listener);
    browser.RemoveAllListeners(idle);
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.SetValue(idle, 0.0f, Coordinate(0, 0), false, &accepted));
    // Still the one entry from before: with its listeners gone, the set on Idle reaches nobody.
    EXPECT_EQ(1u, log.size());
}

TEST_F(ModuleBrowserTest, TextsActivityAndMeters)
{
    IModuleBrowser::ParamID gainId;
    IModuleBrowser::MeterID meterId;
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetParamID(String("OA/Gain1/Gain"), &gainId));
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetMeterID(String("OA/Gain1/Level"), &meterId));
    String text;
    // The value is passed in, so the text describes -3.5 whatever the param holds at the moment.
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetValueText(gainId, -3.5f, Coordinate(), &text));
    EXPECT_STREQ("-3.50 dB", text.c_str());
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetTickValueText(meterId, 2, &text));
    EXPECT_STREQ("tick 2", text.c_str());
    bool active = false;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.IsActive(gainId, &active));
    EXPECT_TRUE(active);
    // Changed in the server directly, without the browser, so the browser has to fetch the value
    // to see it.
    server.setValue(meter, 0, 1, -12.0f);
    float value = 0;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetValue(meterId, Coordinate(0, 1), &value));
    EXPECT_EQ(-12.0f, value);
    port.silent = true;
    value = 5;
    // The same read gave -12 just before, so a cached meter value would show up here as a success.
    EXPECT_EQ(IModuleBrowser::kNoResponse, browser.GetValue(meterId, Coordinate(0, 1), &value));
    EXPECT_EQ(5.0f, value);
}

TEST_F(ModuleBrowserTest, EveryParamAndMeterLookUpWalksItsModulePathAgain)
{
    std::vector<std::string> lookUps;
    // Watches without changing anything: look-ups by name are noted as type and name, such as
    // "0x8C OA". For other requests the text is empty and nothing is noted.
    port.tamper = [&lookUps](const Bytes& request, Bytes answer) {
        const std::string named = Platform::simNamedLookUp(request);
        if (!named.empty()) {
            lookUps.push_back(named);
        }
        return answer;
    };
    IModuleBrowser::ParamID first;
    IModuleBrowser::ParamID again;
    IModuleBrowser::MeterID meterId;
    IModuleBrowser::ModuleID module;
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetParamID(String("OA/Gain1/Gain"), &first));
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetParamID(String("OA/Gain1/Gain"), &again));
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetMeterID(String("OA/Gain1/Level"), &meterId));
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetModuleID(String("OA/Gain1"), &module));
    EXPECT_EQ(level, again.address.GetUint());
    EXPECT_EQ(meter, meterId.address.GetUint());
    EXPECT_EQ(gain, module.address.GetUint());
    // 3 + 3 + 3 + 2 look-ups: the repeated param walks the whole path again, and the meter and the
    // module do not reuse its steps either.
    EXPECT_EQ((std::vector<std::string>{"0x8C OA", "0x8C Gain1", "0x8D Gain", "0x8C OA", "0x8C Gain1", "0x8D Gain",
                                        "0x8C OA", "0x8C Gain1", "0x8E Level", "0x8C OA", "0x8C Gain1"}),
              lookUps);

    // A reconfigure builds "Gain1" anew under another address: the next
    // look-up walks to it.
    IModuleBrowser::ModuleID oaId;
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetModuleID(String("OA"), &oaId));
    // Announces a new Gain1 inside OA; it is built by the reconfigure that follows. A browser that
    // kept addresses by path would go on using the old one afterwards.
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.SendPOSpec(oaId, String("CGain"), String("Gain1")));
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.SendReconfigure(oaId));
    // Asked from the server itself, to have an address to compare with that did not come through
    // the browser. The two asserts make sure the param exists and has really moved, or the last
    // check would prove nothing.
    const uint32_t rebuilt = server.find("OA/Gain1/Gain");
    ASSERT_NE(0u, rebuilt);
    ASSERT_NE(level, rebuilt);
    IModuleBrowser::ParamID after;
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetParamID(String("OA/Gain1/Gain"), &after));
    EXPECT_EQ(rebuilt, after.address.GetUint());
}

TEST_F(ModuleBrowserTest, DesignDownloadReachesTheDsp)
{
    IModuleBrowser::ModuleID module;
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetModuleID(String("OA"), &module));
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.SendPOSpec(module, String("CGain"), String("Gain0100000001")));
    // Object, property and route describe the new content of OA. SendReconfigure makes the DSP
    // build it, so it has to come last.
    EXPECT_EQ(IModuleBrowser::kSuccess,
              browser.SendPOSpecProperty(module, String("Gain0100000001"), TProperty<long>(String("channels"), 2)));
    EXPECT_EQ(IModuleBrowser::kSuccess,
              browser.SendRoute(module, String("{Input}"), 0, String("Gain0100000001"), 0, 1));
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.SendReconfigure(module));
    const auto download = server.download(oa);
    // Objects are recorded as class and name, properties as name, property and value, routes as
    // source:index>target:index. The last argument of SendRoute does not appear in the route text.
    EXPECT_EQ(std::vector<std::string>{"CGain Gain0100000001"}, download.createdObjects);
    EXPECT_EQ(std::vector<std::string>{"Gain0100000001 channels 2"}, download.properties);
    EXPECT_EQ(std::vector<std::string>{"{Input}:0>Gain0100000001:0"}, download.routes);
    std::vector<String> modules;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetModules(String("OA"), &modules));
    ASSERT_EQ(1u, modules.size()); // the reconfigure replaced Gain1
    EXPECT_STREQ("Gain0100000001", modules[0].c_str());
    std::vector<String> params;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetParams(String("OA/Gain0100000001"), &params));
    ASSERT_EQ(3u, params.size()); // built from the class catalogue
    EXPECT_STREQ("Polarity Invert", params[1].c_str());
    IModuleBrowser::ParamID mute;
    ASSERT_EQ(IModuleBrowser::kSuccess, browser.GetParamID(String("OA/Gain0100000001/Mute"), &mute));
    Coordinate dims;
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetDimensions(mute, &dims));
    EXPECT_EQ(Coordinate(1, 2), dims); // "channels" = 2

    // A class the DSP does not know fails the reconfigure and changes nothing.
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.SendPOSpec(module, String("CNothing"), String("X")));
    EXPECT_EQ(IModuleBrowser::kFailureResponse, browser.SendReconfigure(module));
    // Emptied so that the size below counts the new listing alone.
    modules.clear();
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetModules(String("OA"), &modules));
    EXPECT_EQ(1u, modules.size());

    EXPECT_EQ(IModuleBrowser::kSuccess, browser.AddListener(module, nullptr));
    EXPECT_EQ(IModuleBrowser::kSuccess, browser.RemoveAllListeners(module));
    port.silent = true;
    EXPECT_EQ(IModuleBrowser::kNoResponse, browser.SendReconfigure(module)); // failures reach the caller
    // The port is still silent, so the guid is returned without an answer from the DSP.
    EXPECT_STREQ("fake-guid", browser.GetGuid().c_str());
}

} // namespace
