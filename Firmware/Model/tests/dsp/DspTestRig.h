#ifndef MODEL_TESTS_DSPTESTRIG_H
#define MODEL_TESTS_DSPTESTRIG_H

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "browser/BrisantModuleBrowser.h"
#include "devices/DAParameterDefinition.h"
#include "dsp/DATolvane.h"
#include "objects/DeviceAbstractionInterface.h"
#include "objects/PyxObject.h"
#include "ports/IPort.h"
#include "ports/IPortListener.h"
#include "properties/PropertyCollection.h"
#include "sim/SimBrisantServer.h"
#include "sim/SimBrisantWire.h"

namespace dsptest {

using Bytes = std::vector<uint8_t>;
using OV2::DAParameterIndex;

// The flag of a DA parameter that is read from the DSP rather than set.
constexpr uint32_t kSensor = OV2::DAParameterBase::FLAG_SENSOR;

// The simulated DSP's protocol side behind a port that answers at once; a
// silent port lets every exchange run into its time-out.
class LoopbackPort : public IPort {
public:
    explicit LoopbackPort(Platform::SimBrisantServer& server) : m_server(server) {}
    bool silent = false;
    std::vector<uint8_t> types; // of every request, in order
    std::vector<std::string> lookUps; // every look-up by name, as "0x8C name", in order

    void Write(char const* data, unsigned long count) override
    {
        Platform::SimBrisantMessage request;
        std::string error;
        types.push_back(Platform::decodeSimBrisant(Bytes(data, data + count), request, error) ? request.type : 0);
        const std::string named = Platform::simNamedLookUp(Bytes(data, data + count));
        if (!named.empty())
            lookUps.push_back(named);
        const Bytes answer = m_server.answer(Bytes(data, data + count));
        if (!silent) {
            m_listener->OnDataReceived(reinterpret_cast<const char*>(answer.data()), answer.size());
        }
    }
    void SetListener(IPortListener* listener) override { m_listener = listener; }

private:
    Platform::SimBrisantServer& m_server;
    IPortListener* m_listener = nullptr;
};

// One set or read that went out, with the DSP's handle of the param or meter.
struct Request {
    char kind; // 'S' set, 'G' meter read, 'P' param read
    uint32_t handle;
    int32_t row;
    int32_t column;
    float value;
};

// The real browser, keeping a log of the sets and meter reads it was asked for.
class RecordingBrowser : public BrisantModuleBrowser {
public:
    using BrisantModuleBrowser::BrisantModuleBrowser;
    RC SetValue(ParamID const& id, float value, Coordinate element, bool flag, bool* accepted) override
    {
        log.push_back({'S', id.address.GetUint(), element.row, element.column, value});
        return BrisantModuleBrowser::SetValue(id, value, element, flag, accepted);
    }
    RC GetValue(MeterID const& id, Coordinate element, float* value) const override
    {
        const RC rc = BrisantModuleBrowser::GetValue(id, element, value);
        log.push_back({'G', id.address.GetUint(), element.row, element.column, rc == kSuccess ? *value : -1.0f});
        return rc;
    }
    RC GetValue(ParamID const& id, Coordinate element, float* value) const override
    {
        const RC rc = BrisantModuleBrowser::GetValue(id, element, value);
        log.push_back({'P', id.address.GetUint(), element.row, element.column, rc == kSuccess ? *value : -1.0f});
        return rc;
    }
    using BrisantModuleBrowser::GetValue;
    using BrisantModuleBrowser::SetValue;
    mutable std::vector<Request> log;
};

// A parent object that records the changes its DAs report.
class ReportingObject : public OV2::PyxObject {
public:
    ReportingObject() : PyxObject(uint16_t{1}) {}
    void onParameterChange(uint32_t, uint32_t parameterId, const DAParameterIndex& index,
                           OV2::DAParameterBase&) override
    {
        reports.push_back({parameterId, index.column, index.row});
    }
    struct Report {
        uint32_t id, column, row;
        bool operator==(const Report& o) const { return id == o.id && column == o.column && row == o.row; }
    };
    std::vector<Report> reports;
};

inline uint32_t pid(uint32_t classId, uint32_t n) { return OV2Tolvane::DATolvane::parameterId(classId, n); }

// The message of the E that f throws; "no error" when it throws none.
template <class E, class F> std::string messageOf(F&& f)
{
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "no error";
}

template <class T>
void addParameter(OV2::DeviceAbstractionInterface& type, uint32_t id, const char* name, uint32_t flags, uint32_t width,
                  uint32_t height, T min, T max)
{
    const OV2::PyxString none;
    type.addParameterDefinition(
        new OV2::DAParameterDefinition<T>(id, name, flags, width, height, none, none, min, max, T{}));
}

// One set of a block table: DA parameter n and element, the value, and
// where the DSP must get it.
struct SetCase {
    uint32_t n;
    uint32_t column, row;
    double value;
    const char* dspName;
    int32_t dspRow, dspColumn;
    // What the DSP gets when it is not the value set (a scaled value, or the
    // value of another element).
    std::optional<double> sent = std::nullopt;
};

// The simulated DSP reached through the browser, with a container module
// "OA" into which blocks are downloaded.
class DspRig : public ::testing::Test {
protected:
    DspRig() : port(server), browser(Tolvane::String("DSP"), &port) { browser.SetMaxResponseWaitTime(20); }

    // What the DSP client does for the blocks of one VD: compile and specify
    // each, then one reconfigure. Gives the class names.
    std::vector<std::string> downloadDesign(const std::vector<std::pair<OV2Tolvane::DATolvane*, const char*>>& blocks)
    {
        IModuleBrowser::ModuleID module;
        EXPECT_EQ(IModuleBrowser::kSuccess, browser.GetModuleID(Tolvane::String("OA"), &module));
        std::vector<std::string> classes;
        for (const auto& b : blocks) {
            Tolvane::String className;
            CPropertyCollection properties;
            Tolvane::String path("OA/", b.second);
            b.first->compile(className, properties, path);
            classes.push_back(className.c_str());
            EXPECT_EQ(IModuleBrowser::kSuccess, browser.SendPOSpec(module, className, Tolvane::String(b.second)));
            for (auto* entry = properties.GetHead(); entry != nullptr; entry = entry->nextInOrder) {
                EXPECT_EQ(IModuleBrowser::kSuccess,
                          browser.SendPOSpecProperty(module, Tolvane::String(b.second), *entry->property));
            }
        }
        EXPECT_EQ(IModuleBrowser::kSuccess, browser.SendReconfigure(module));
        return classes;
    }
    std::string download(OV2Tolvane::DATolvane& block, const char* label)
    {
        return downloadDesign({{&block, label}}).front();
    }
    // Compiles a block for a module path without telling the DSP, so that
    // it binds to a module a test made by hand.
    static void compileAt(OV2Tolvane::DATolvane& block, const char* modulePath)
    {
        Tolvane::String className;
        CPropertyCollection properties;
        Tolvane::String path(modulePath);
        block.compile(className, properties, path);
    }
    // The properties of a block in the last download into "OA", by name, and
    // all of them as "label name type".
    std::map<std::string, double> properties(const char* label) const
    {
        return server.download(server.find("OA")).blockProperties[label];
    }
    std::vector<std::string> sentProperties() const { return server.download(server.find("OA")).properties; }
    // The DSP's handle of a block's param or meter.
    uint32_t handle(const char* label, const char* name) const
    {
        return server.find(std::string("OA/") + label + "/" + name);
    }
    // Sets each case and checks the one request it sends and the DSP's value;
    // the same value again sends nothing.
    void checkSets(OV2::DeviceAbstraction& block, uint32_t classId, const char* label,
                   const std::vector<SetCase>& cases)
    {
        for (const SetCase& c : cases) {
            const std::string what =
                std::to_string(c.n) + " (" + std::to_string(c.column) + ", " + std::to_string(c.row) + ")";
            browser.log.clear();
            block.setParameterFromDouble(pid(classId, c.n), c.value, DAParameterIndex(c.column, c.row));
            block.setParameterFromDouble(pid(classId, c.n), c.value, DAParameterIndex(c.column, c.row));
            ASSERT_EQ(1u, sets().size()) << what;
            const Request r = sets()[0];
            EXPECT_EQ(handle(label, c.dspName), r.handle) << what;
            EXPECT_EQ(c.dspRow, r.row) << what;
            EXPECT_EQ(c.dspColumn, r.column) << what;
            const auto expected = static_cast<float>(c.sent ? *c.sent : c.value);
            EXPECT_EQ(expected, r.value) << what;
            EXPECT_EQ(expected, server.value(r.handle, c.dspRow, c.dspColumn)) << what;
        }
    }
    // A read of the element that the DSP fails: the direct call throws, the
    // tick reports the message on standard error and goes on, and the
    // element and the object hear of nothing.
    void checkFailedRead(OV2Tolvane::DATolvane& block, uint32_t id, DAParameterIndex index, const std::string& message)
    {
        const double before = block.getParameterBase(id)->getValueAsDouble(index);
        parent.reports.clear();
        EXPECT_THAT(messageOf<OV2Tolvane::SensorReadException>([&] { block.readSensor(id, index); }),
                    ::testing::HasSubstr(message));
        block.startSensorRead(id, index);
        ::testing::internal::CaptureStderr();
        EXPECT_NO_THROW(block.timerTick(50));
        EXPECT_THAT(::testing::internal::GetCapturedStderr(), ::testing::HasSubstr(message));
        EXPECT_EQ(before, block.getParameterBase(id)->getValueAsDouble(index));
        EXPECT_TRUE(parent.reports.empty());
    }
    std::vector<Request> sets() const
    {
        std::vector<Request> out;
        for (const Request& r : browser.log) {
            if (r.kind == 'S') {
                out.push_back(r);
            }
        }
        return out;
    }

    Platform::SimBrisantServer server;
    LoopbackPort port;
    RecordingBrowser browser;
    ReportingObject parent;
};

} // namespace dsptest

#endif
