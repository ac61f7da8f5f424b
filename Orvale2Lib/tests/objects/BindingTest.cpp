/*
 * Drives bindings from both ends: setting an SV must reach one element of a DA parameter, and a
 * reading put into a sensor parameter must reach the SV. BindingTest builds a device with a
 * virtual device, and each test adds an owner object whose expansion creates the SVs, then the DA,
 * then the bindings. Later fixtures reuse that tree with the script engine started, first for
 * expressions, then for BindingDefinition members that find their targets by name. An object has
 * to be attached to its parent before init, and reinit runs the expansion again, so lastDA follows
 * the newest DA.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectTestSupport.h"
#include "devices/DAParameterDefinition.h"
#include "objects/BindingCallback.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionInterface.h"
#include "scripting/ScriptManager.h"
#include "statevars/SVBinding.h"
#include "streams/PyxMemoryStream.h"
#include "structure/BindingDefinition.h"
#include "structure/DeviceAbstractionDefinition.h"
#include "structure/MemberGroup.h"
#include "structure/MemberInfo.h"
#include "structure/PyxObjectStructure.h"
#include "tests/support/CountingDA.h"
#include "tests/support/StreamBytes.h"

namespace OV2::test {
namespace {

// The upper 16 bits of a parameter id carry the type it belongs to: 0x670001 belongs to 0x67,
// which is 103 in decimal. Binding checks this against the DA, so new ids here must keep the
// prefix of kType.
constexpr uint32_t kType = 0x67;
constexpr uint32_t kGain = 0x670001;  // float, -100 .. 100
constexpr uint32_t kMeter = 0x670002; // double sensor
constexpr uint32_t kRaw = 0x670003;   // float, 2 x 1
constexpr uint32_t kLevel = 0x670004; // float sensor

// A device that records the parameter changes the tree reports to it.
class ParameterDevice : public Device {
public:
    ParameterDevice() : Device(1, 0x1234, 0x5678, "DEV1") {}
    void onParameterChange(VD&, PyxObject& object, uint32_t daId, uint32_t parameterId, const DAParameterIndex&,
                           DAParameterBase&) override
    {
        // Joined into one string so that a test can compare the whole list at once; a Gain change
        // on DA 5 of Amp reads "Amp:5:6750209".
        reports.push_back(object.getName() + ":" + std::to_string(daId) + ":" + std::to_string(parameterId));
    }
    std::vector<std::string> reports;
};

// The trailing numbers of each definition are minimum, maximum and default. The default of 0 is
// what tests rely on when they expect 0.0 from an element that nothing has written. Raw alone has
// a second element, (1, 0), so it is the parameter used to check indexing.
std::unique_ptr<DeviceAbstractionInterface> makeType()
{
    auto type = std::make_unique<DeviceAbstractionInterface>(kType, "Eq");
    const PyxString none;
    type->addParameterDefinition(new DAParameterDefinition<float>(kGain, "Gain", 0, 1, 1, none, none, -100, 100, 0));
    type->addParameterDefinition(new DAParameterDefinition<double>(kMeter, "Meter", DAParameterBase::FLAG_SENSOR, 1, 1,
                                                                   none, none, -200, 200, 0));
    type->addParameterDefinition(new DAParameterDefinition<float>(kRaw, "Raw", 0, 2, 1, none, none, -100, 100, 0));
    type->addParameterDefinition(
        new DAParameterDefinition<float>(kLevel, "Level", DAParameterBase::FLAG_SENSOR, 1, 1, none, none, -99, 99, 0));
    return type;
}

// SVs 1 Gain, 2 Meter (sensor SV), 3 Raw; the object owns DA 5 "EQ".
class BindingTest : public ::testing::Test {
protected:
    BindingTest() : type(makeType())
    {
        // The device keeps the virtual device through its node, and the fixture holds just a plain
        // pointer for adding children. It is attached before init so that the tree above it exists
        // when it is set up.
        vd = new VD(1, 10, "V", TestStructure());
        device.getNode()->addVD(vd);
        vd->init(PyxObjectSettings());
    }

    // The returned object has run its expansion once. The lambda holds svs and bindings by value
    // because it is called again on reinit, long after this call has returned; it then replaces
    // lastDA with the new DA. Passing nullptr gives an owner without bindings.
    PyxObject* makeOwner(std::function<void(PyxObject&)> bindings)
    {
        auto svs = svClass.expansion();
        return make(vd, 5, "Amp",
                    [this, svs, bindings](PyxObject& o, DeviceAbstractionFactory* f, const PyxObjectSettings& s,
                                          const TestStructure::DeviceAbstractionMap& m) {
                        svs(o, f, s, m);
                        // The DA gets its parent object before it is registered, so changes can be
                        // reported as coming from Amp. The true passed on registering marks the DA
                        // as owned by this object; a child that borrows it passes false.
                        auto* da = new CountingDA(5, "EQ", *type, nullptr);
                        da->setParentPO(&o);
                        o.addDeviceAbstractionReference(5, da, true);
                        lastDA = da;
                        // Bindings come last because bind looks up the SV and the DA at once and
                        // throws when either is absent. An empty function tests false here, which
                        // is how nullptr skips the step.
                        if (bindings)
                            bindings(o);
                    });
    }

    PyxObject* make(PyxObject* owner, uint32_t id, const char* name, TestStructure::Expansion expansion)
    {
        auto* object = new PyxObject(id, 20, name, TestStructure(std::move(expansion)));
        // Attaching precedes init because an expansion may ask for its parent: the child in the
        // reinit test finds its DA through getParentObject().
        owner->addChildPO(object);
        object->init(PyxObjectSettings());
        return object;
    }

    // Both lookups are dereferenced unchecked, so the DA id and the parameter id must exist on the
    // object. Call it again after a reinit, since the reference belongs to the DA that was current
    // at the time.
    DAParameterBase& parameter(PyxObject* object, uint32_t id, uint32_t daId = 5)
    {
        return *object->findDeviceAbstraction(daId)->getParameterBase(id);
    }

    // Declared ahead of device and therefore destroyed after it; each CountingDA is constructed
    // from *type, so the interface has to be the longer-lived of the two.
    std::unique_ptr<DeviceAbstractionInterface> type;
    SVClass svClass{{{1, "Gain", 0.0f}, {2, "Meter", 0.0f, SVBase::FLAG_SENSOR}, {3, "Raw", 0.0f}}};
    SVClass childClass{{{1, "Gain", 0.0f}, {2, "Level", 0.0f, SVBase::FLAG_SENSOR}}};
    ParameterDevice device;
    VD* vd = nullptr;
    CountingDA* lastDA = nullptr;
};

TEST_F(BindingTest, ASetSVReachesItsParameterElementAndTheDevice)
{
    PyxObject* amp = makeOwner([](PyxObject& o) { o.bind(1, 5, kGain, "", false, false, DAParameterIndex()); });
    amp->findSV(1, Admin)->setValueFromUnits(-6.0, Admin, true);

    DAParameterBase& gain = parameter(amp, kGain);
    EXPECT_EQ(-6.0, gain.getValueAsDouble(DAParameterIndex()));
    EXPECT_TRUE(gain.isDirty(DAParameterIndex(), true));
    // One set must cost one hardware update and one report, so a second notification path would
    // show up in these counts.
    EXPECT_EQ(1, lastDA->hardwareUpdates);
    EXPECT_EQ((std::vector<std::string>{"Amp:5:" + std::to_string(kGain)}), device.reports);

    // A binding for an ordinary SV sits in the object's observer registry under the SV's id, which
    // is how a set triggers it.
    const auto range = amp->getCallbackRange(1);
    ASSERT_EQ(1, std::distance(range.first, range.second));
    EXPECT_EQ("Binding callback to 1", (*range.first)->toString());
}

TEST_F(BindingTest, RawCopiesKeepTheTypeAndIgnoreTheScript)
{
    // With raw copy on, 2.5 arrives as the float 2.5 and not as 2500, since the script is skipped.
    // This fixture does not start the script engine either. Only element (1, 0) is bound, so (0,
    // 0) keeps its default.
    PyxObject* amp =
        makeOwner([](PyxObject& o) { o.bind(3, 5, kRaw, "sv * 1000", true, false, DAParameterIndex(1, 0)); });
    amp->findSV(3, Admin)->setValueFromPyxValue(PyxValue(2.5f), Admin, true);
    DAParameterBase& raw = parameter(amp, kRaw);
    EXPECT_EQ(PyxValue(2.5f), raw.getValueAsPyxValue(DAParameterIndex(1, 0)));
    EXPECT_EQ(0.0, raw.getValueAsDouble(DAParameterIndex(0, 0)));
}

TEST_F(BindingTest, OnChangeOnlySkipsUnchangedSetsButNotAPush)
{
    PyxObject* amp = makeOwner([](PyxObject& o) { o.bind(1, 5, kGain, "", false, true, DAParameterIndex()); });
    SVBase& gain = *amp->findSV(1, Admin);
    DAParameterBase& element = parameter(amp, kGain);
    gain.setValueFromUnits(3.0, Admin, true);
    // Passing true makes isDirty clear the flag as it reads it. The next check therefore speaks
    // only for the set in between: the repeated 3.0 leaves the element clean, while the push
    // writes it although the value is the same.
    EXPECT_TRUE(element.isDirty(DAParameterIndex(), true));
    gain.setValueFromUnits(3.0, Admin, true);
    EXPECT_FALSE(element.isDirty(DAParameterIndex(), true));
    amp->pushSVs(false);
    EXPECT_TRUE(element.isDirty(DAParameterIndex(), true));
}

TEST_F(BindingTest, WithoutOnChangeOnlyEverySetWritesAgain)
{
    PyxObject* amp = makeOwner([](PyxObject& o) { o.bind(1, 5, kGain, "", false, false, DAParameterIndex()); });
    SVBase& gain = *amp->findSV(1, Admin);
    gain.setValueFromUnits(3.0, Admin, true);
    // The flag is cleared by hand so that a dirty element afterwards can only come from the
    // second, identical set.
    parameter(amp, kGain).clean(DAParameterIndex());
    gain.setValueFromUnits(3.0, Admin, true);
    EXPECT_TRUE(parameter(amp, kGain).isDirty(DAParameterIndex(), false));
}

TEST_F(BindingTest, ASensorReadingComesBackIntoItsSV)
{
    // For a sensor SV the binding is reached through getSensorBinding() and works in two steps:
    // startSensorRead marks the parameter dirty and triggers a hardware update, and the value
    // comes back later as a parameter change.
    PyxObject* amp = makeOwner([](PyxObject& o) { o.bind(2, 5, kMeter, "", false, false, DAParameterIndex()); });
    SVBase& meter = *amp->findSV(2, Admin);
    const auto range = amp->getCallbackRange(2);
    EXPECT_EQ(range.first, range.second); // a sensor SV's binding is no observer
    ASSERT_NE(nullptr, meter.getSensorBinding());

    meter.startSensorRead();
    EXPECT_TRUE(parameter(amp, kMeter).isDirty(DAParameterIndex(), true));
    EXPECT_EQ(1, lastDA->hardwareUpdates);

    lastDA->setParameterFromDouble(kMeter, -42.0, DAParameterIndex()); // the DSP's reading
    EXPECT_EQ(-42.0, meter.getValueAsUnits(Admin, false));
    // The flag was cleared by the check after startSensorRead. Staying clean now means that
    // storing -42 in the SV did not send the value back to the parameter.
    EXPECT_FALSE(parameter(amp, kMeter).isDirty(DAParameterIndex(), false));
    EXPECT_TRUE(device.reports.empty()); // sensor changes stay with their object
}

TEST_F(BindingTest, AnSVBoundToASensorParameterIsNeverWrittenToIt)
{
    // SV 1 is not a sensor SV, but Level is a sensor parameter, and the parameter decides the
    // direction. SV 3 is bound to an ordinary parameter for comparison.
    PyxObject* amp = makeOwner([](PyxObject& o) {
        o.bind(1, 5, kLevel, "", false, false, DAParameterIndex());
        o.bind(3, 5, kGain, "", false, false, DAParameterIndex());
    });
    SVBase& gain = *amp->findSV(1, Admin);
    gain.setValueFromUnits(12.0, Admin, true);
    // A push is a second route by which an SV could be written out, so both a set and a push are
    // tried before checking that Level still holds 0.
    amp->pushSVs(false);
    EXPECT_EQ(0.0, parameter(amp, kLevel).getValueAsDouble(DAParameterIndex()));
    EXPECT_FALSE(parameter(amp, kLevel).isDirty(DAParameterIndex(), false));

    // The reading replaces the 12 that was set by hand, so SV 1 ends at 7.
    lastDA->setParameterFromDouble(kLevel, 7.0, DAParameterIndex());
    EXPECT_EQ(7.0, gain.getValueAsUnits(Admin, false));
    // A non-sensor parameter's binding ignores parameter changes.
    lastDA->setParameterFromDouble(kGain, 9.0, DAParameterIndex());
    EXPECT_EQ(0.0, amp->findSV(3, Admin)->getValueAsUnits(Admin, false));
}

TEST_F(BindingTest, AFailingBindLeavesNothingBehind)
{
    struct Case {
        const char* name;
        std::function<void(PyxObject&)> bind;
        std::string message;
    };
    // Where the numbers in the messages come from: 0x680001 has 0x68, or 104, in its upper half
    // while the DA is of type 103, and 0x670009 is 6750217 in decimal. A lookup by name has no id
    // to show when it fails, so those messages say 0.
    const std::vector<Case> cases = {
        {"no such SV", [](PyxObject& o) { o.bind(9, 5, kGain, "", false, false, DAParameterIndex()); },
         "SV not found. SV id = 9"},
        {"no such DA", [](PyxObject& o) { o.bind(1, 6, kGain, "", false, false, DAParameterIndex()); },
         "Missing device abstraction. Id = 6"},
        {"DA of another type", [](PyxObject& o) { o.bind(1, 5, 0x680001, "", false, false, DAParameterIndex()); },
         "Incorrect device abstraction. Id = 5. Required 104. Actual 103."},
        {"no such parameter", [](PyxObject& o) { o.bind(1, 5, 0x670009, "", false, false, DAParameterIndex()); },
         "Control not found. Control ID = 6750217"},
        {"no such parameter name",
         [](PyxObject& o) { o.bind(PyxString("Gain"), "EQ", "Nope", "", false, false, DAParameterIndex()); },
         "Control not found. Control ID = 0"},
        {"no such DA name",
         [](PyxObject& o) { o.bind(PyxString("Gain"), "XX", "Gain", "", false, false, DAParameterIndex()); },
         "Missing device abstraction. Id = 0"},
    };
    PyxObject* amp = makeOwner(nullptr);
    // One object serves all the cases, so a failed bind that left something behind would also
    // disturb the cases after it.
    for (const Case& c : cases) {
        try {
            c.bind(*amp);
            ADD_FAILURE() << c.name;
        } catch (const OV2Exception& e) {
            EXPECT_EQ(c.message, e.what()) << c.name;
        }
        // A binding is kept in two places, the object's list and the observer registry, and a
        // failed bind must leave both untouched. Apart from the first case, each aims at SV 1,
        // hence the range checked below.
        EXPECT_TRUE(amp->getBindings().empty()) << c.name;
        const auto range = amp->getCallbackRange(1);
        EXPECT_EQ(range.first, range.second) << c.name;
    }
    // The same names that were part of failing calls now succeed, which shows that the failures
    // did not block the object for later use.
    amp->bind(PyxString("Gain"), "EQ", "Gain", "", false, false, DAParameterIndex());
    EXPECT_EQ(1u, amp->getBindings().size());
}

TEST_F(BindingTest, ReinitDropsChildBindingsOnBorrowedDAsBeforeTheDAsGo)
{
    PyxObject* amp = makeOwner(nullptr);
    PyxObject* child =
        make(amp, 6, "Ch",
             [this](PyxObject& o, DeviceAbstractionFactory* f, const PyxObjectSettings& s,
                    const TestStructure::DeviceAbstractionMap& m) {
                 childClass.expansion()(o, f, s, m);
                 // The child registers the parent's DA under its own id 7 and borrows it. The
                 // lookup goes through the parent, so on reinit the parent must have rebuilt its
                 // DA before the child's expansion runs.
                 o.addDeviceAbstractionReference(7, o.getParentObject()->findDeviceAbstraction(PyxString("EQ")), false);
                 o.bind(1, 7, kGain, "", false, false, DAParameterIndex());
                 o.bind(2, 7, kLevel, "", false, false, DAParameterIndex());
             });
    EXPECT_EQ(lastDA, child->findDeviceAbstraction(7));
    // The value 4 marks the old DA. Reading 0 after the reinit then proves that the parameter
    // belongs to a new one.
    child->findSV(1, Admin)->setValueFromUnits(4.0, Admin, true);
    EXPECT_EQ(4.0, parameter(amp, kGain).getValueAsDouble(DAParameterIndex()));

    // Under the sanitizer a binding that outlived its DA fails here.
    amp->reinit();
    EXPECT_EQ(0.0, parameter(amp, kGain).getValueAsDouble(DAParameterIndex())); // a new DA
    EXPECT_EQ(lastDA, child->findDeviceAbstraction(7));
    // Two and not four: the old pair has to be dropped before the expansion binds again.
    EXPECT_EQ(2u, child->getBindings().size());
    // The rebuilt bindings reach the new DA in both directions.
    child->findSV(1, Admin)->setValueFromUnits(8.0, Admin, true);
    EXPECT_EQ(8.0, parameter(amp, kGain).getValueAsDouble(DAParameterIndex()));
    lastDA->setParameterFromDouble(kLevel, 3.0, DAParameterIndex());
    EXPECT_EQ(3.0, child->findSV(2, Admin)->getValueAsUnits(Admin, false));
}

TEST_F(BindingTest, ANonSensorParameterChangeReachesTheDeviceFromItsOrigin)
{
    PyxObject* amp = makeOwner(nullptr);
    // No binding exists here, so the report comes from the DA's parent object alone. Gain is
    // reported under the name Amp, and the Meter change adds no entry because Meter is a sensor
    // parameter.
    lastDA->setParameterFromDouble(kGain, 1.0, DAParameterIndex());
    lastDA->setParameterFromDouble(kMeter, 1.0, DAParameterIndex());
    EXPECT_EQ((std::vector<std::string>{"Amp:5:" + std::to_string(kGain)}), device.reports);
    (void)amp;
}

// Bindings that convert through an expression run it in the script engine.
class ExpressionBindingTest : public BindingTest {
protected:
    void SetUp() override
    {
        // The engine's startup output is captured and dropped to keep it out of the test log. The
        // capture ends before the test body because gtest allows one stdout capture at a time.
        // SetUp runs before each test of this fixture and its alias, so startup() has to accept
        // being called repeatedly in one process.
        testing::internal::CaptureStdout();
        ScriptManager::getScriptManager()->startup();
        testing::internal::GetCapturedStdout();
    }
};

TEST_F(ExpressionBindingTest, TheExpressionConvertsTheValueOrLetsItPassWhenItFails)
{
    struct Case {
        const char* script;
        double expected;
        bool reported;
    };
    const Case cases[] = {
        {"sv * 2", -12.0, false},  // "sv" is the SV in units
        {"sv + Raw", -4.0, false}, // other names come from the owning object
        {"SV", -6.0, true},        // the variable's name is case-sensitive
        {"sv > 0", 0.0, false},    // a boolean gives 0 or 1
        {"sv +", -6.0, true},      // a broken expression: value unconverted, reported
        {"'text'", -6.0, true},    // no number: unconverted, reported
    };
    // The capture is created anew for each case, so the report count starts at zero. The owner's
    // lambda refers to c, which is fine as long as the object is removed before the loop moves on.
    for (const Case& c : cases) {
        OutputCapture output;
        PyxObject* amp =
            makeOwner([&c](PyxObject& o) { o.bind(1, 5, kGain, c.script, false, false, DAParameterIndex()); });
        // Raw is set first because the expression is evaluated when SV 1 changes: -6 + 2 gives the
        // expected -4. In the other order it would see Raw at 0.
        amp->findSV(3, Admin)->setValueFromUnits(2.0, Admin, true);
        amp->findSV(1, Admin)->setValueFromUnits(-6.0, Admin, true);
        EXPECT_EQ(c.expected, parameter(amp, kGain).getValueAsDouble(DAParameterIndex())) << c.script;
        const size_t reports =
            output.count("Binding of SV 1 to control " + std::to_string(kGain) + " of device abstraction 5");
        EXPECT_EQ(c.reported ? 1u : 0u, reports) << c.script;
        // Each case builds its owner with id 5, so the old one has to leave the virtual device
        // first.
        vd->removeChildPO(5);
    }
}

TEST_F(ExpressionBindingTest, ASensorReadingIsConvertedFromItsRawValue)
{
    PyxObject* amp = makeOwner([](PyxObject& o) { o.bind(2, 5, kMeter, "sv / 10", false, false, DAParameterIndex()); });
    lastDA->setParameterFromDouble(kMeter, -42.0, DAParameterIndex());
    // SV 2 holds a float and -4.2 has no exact binary form, so the comparison allows for rounding.
    EXPECT_FLOAT_EQ(-4.2f, amp->findSV(2, Admin)->getValueAsUnits(Admin, false));
}

// Expands design members onto an object that exists already.
class ExpandingStructure : public TestStructure {
public:
    // Setting the parent object is what directs the expansion at an object that has already been
    // initialised.
    explicit ExpandingStructure(PyxObject& object) { setParentObject(&object); }
    void expandMember(StructureMember& member, ExpandInfo offsets = ExpandInfo())
    {
        MemberInfo info;
        member.expand(this, offsets, info, true);
    }
};

using BindingDefinitionTest = ExpressionBindingTest;

TEST_F(BindingDefinitionTest, TheDefinitionBindsItsSVToTheShiftedElement)
{
    struct Case {
        const char* script;
        const char* parameter;
        DAParameterIndex index;
        ExpandInfo offsets;
        DAParameterIndex element;
        double expected;
    };
    const Case cases[] = {
        {"", "Gain", DAParameterIndex(), ExpandInfo(), DAParameterIndex(), -6.0},
        {"sv * 2", "Gain", DAParameterIndex(), ExpandInfo(), DAParameterIndex(), -12.0},
        {"", "Raw", DAParameterIndex(), ExpandInfo{0, 0, 1, 0}, DAParameterIndex(1, 0), -6.0},
    };
    // A channel offset must shift the target element: with 1 as the third offset the default index
    // becomes (1, 0) of Raw. The SV and the parameter share a name in these cases, so one string
    // selects both.
    for (const Case& c : cases) {
        PyxObject* amp = makeOwner(nullptr);
        const uint16_t svId = std::string(c.parameter) == "Gain" ? 1 : 3;
        const uint32_t parameterId = svId == 1 ? kGain : kRaw;
        BindingDefinition definition(c.parameter, "EQ", c.parameter, false, false, c.index, c.script);
        // The structure is a temporary and is gone before the SV is set, so the binding may not
        // depend on it.
        ExpandingStructure(*amp).expandMember(definition, c.offsets);
        amp->findSV(svId, Admin)->setValueFromUnits(-6.0, Admin, true);
        DAParameterBase& element = parameter(amp, parameterId);
        EXPECT_EQ(c.expected, element.getValueAsDouble(c.element)) << c.script;
        EXPECT_TRUE(element.isDirty(c.element, true)) << c.script;
        // Expanding leaves the definition's own index as it was; otherwise a second expansion
        // would add its offset to an already shifted index.
        EXPECT_EQ(c.index, definition.getIndex());
        vd->removeChildPO(5);
    }
}

TEST_F(BindingDefinitionTest, InAChannelGroupEachChannelsSVDrivesItsOwnChannelsDA)
{
    // release() gives the interface to the factory, so the unique_ptr no longer deletes it. This
    // has to happen before amp is initialised, because the DA definition names only kType and the
    // DAs are built during init.
    device.getDeviceAbstractionFactory()->addInterface(makeType().release());
    PyxObjectStructure structure;
    // SV ids 1 and 2, DA ids 5 and 6: one of each per channel.
    auto* channels = new MemberGroup(GroupChannel, 0, "Channel", 2, StartDelta(0, 1), StartDelta(0, 1),
                                     StartDelta(0, 0), StartDelta(0, 0));
    channels->addMember(new SVDefinition<float>(1, 0xDFFF, "Gain", "", 0, 0x7, -100.0f, 100.0f, 0.0f));
    channels->addMember(new DeviceAbstractionDefinition(5, kType, "EQ"));
    // The definition uses the plain names Gain and EQ although the finished DA is called
    // Channel_2_EQ. The names are therefore resolved within the channel being expanded, and one
    // definition yields two bindings.
    channels->addMember(new BindingDefinition("Gain", "EQ", "Gain", false, false, DAParameterIndex(), "sv * 2"));
    structure.addMember(channels);
    auto* amp = new PyxObject(5, 20, "Amp", structure);
    vd->addChildPO(amp);
    amp->init(PyxObjectSettings());
    ASSERT_EQ(2u, amp->getBindings().size());
    EXPECT_EQ("Channel_2_EQ", amp->findDeviceAbstraction(6)->getName());

    // The second channel is driven first: -6 becomes -12 on DA 6 while DA 5 stays at 0. A binding
    // that resolved to the first channel for both would fail here.
    amp->findSV(2, Admin)->setValueFromUnits(-6.0, Admin, true);
    EXPECT_EQ(-12.0, parameter(amp, kGain, 6).getValueAsDouble(DAParameterIndex()));
    EXPECT_EQ(0.0, parameter(amp, kGain, 5).getValueAsDouble(DAParameterIndex()));
    amp->findSV(1, Admin)->setValueFromUnits(4.0, Admin, true);
    EXPECT_EQ(8.0, parameter(amp, kGain, 5).getValueAsDouble(DAParameterIndex()));
    EXPECT_EQ(-12.0, parameter(amp, kGain, 6).getValueAsDouble(DAParameterIndex()));

    amp->reinit();
    EXPECT_EQ(2u, amp->getBindings().size()) << "reinit binds each channel once";
    amp->findSV(2, Admin)->setValueFromUnits(1.0, Admin, true);
    EXPECT_EQ(2.0, parameter(amp, kGain, 6).getValueAsDouble(DAParameterIndex()));
}

TEST_F(BindingDefinitionTest, RawCopyAndOnChangeReachTheBinding)
{
    PyxObject* amp = makeOwner(nullptr);
    // The fifth argument is the on-change flag. It has to travel from the definition to the
    // binding, so the repeated 3.0 must leave the element clean.
    BindingDefinition definition("Gain", "EQ", "Gain", false, true, DAParameterIndex(), "");
    ExpandingStructure(*amp).expandMember(definition);
    SVBase& gain = *amp->findSV(1, Admin);
    DAParameterBase& element = parameter(amp, kGain);
    gain.setValueFromUnits(3.0, Admin, true);
    EXPECT_TRUE(element.isDirty(DAParameterIndex(), true));
    gain.setValueFromUnits(3.0, Admin, true);
    EXPECT_FALSE(element.isDirty(DAParameterIndex(), true));
}

TEST_F(BindingDefinitionTest, MissingNamesFailAndAFalseConditionLooksNothingUp)
{
    PyxObject* amp = makeOwner(nullptr);
    ExpandingStructure structure(*amp);
    BindingDefinition noSV("Nope", "EQ", "Gain", false, false, DAParameterIndex(), "");
    try {
        structure.expandMember(noSV);
        ADD_FAILURE();
    } catch (const BadSVException& e) {
        EXPECT_STREQ("SV not found. SV name = Nope", e.what());
    }
    // SV 1 exists here, so the SV lookup succeeds and the failure comes from the DA. The final
    // check of this test makes sure that such a half-resolved binding is not left on SV 1.
    BindingDefinition noDA("Gain", "Other", "Gain", false, false, DAParameterIndex(), "");
    try {
        structure.expandMember(noDA);
        ADD_FAILURE();
    } catch (const BadDeviceAbstractionException& e) {
        EXPECT_STREQ("Missing device abstraction. Id = 0", e.what());
    }
    // The condition evaluates to 0 and counts as false. The same definition threw a moment ago, so
    // not throwing now means that the condition is tested before any name is looked up.
    noSV.setCondition("1 - 1");
    EXPECT_NO_THROW(structure.expandMember(noSV));
    // Nothing was bound by any of them.
    amp->findSV(1, Admin)->setValueFromUnits(-6.0, Admin, true);
    EXPECT_FALSE(parameter(amp, kGain).isDirty(DAParameterIndex(), true));
}

TEST_F(BindingDefinitionTest, AFailingBindingScriptIsReported)
{
    OutputCapture output;
    PyxObject* amp = makeOwner(nullptr);
    BindingDefinition definition("Gain", "EQ", "Gain", false, false, DAParameterIndex(), "sv +");
    ExpandingStructure(*amp).expandMember(definition);
    amp->findSV(1, Admin)->setValueFromUnits(-6.0, Admin, true);
    // The definition must pass its script on unchanged, and a single set of SV 1 must produce a
    // single report.
    EXPECT_EQ(1u, output.count("Binding of SV 1 to control " + std::to_string(kGain) + " of device abstraction 5"));
}

TEST(SVBindingInfo, StreamFormGoldenBytes)
{
    const SVBindingInfo info(42, 5, 0x670001, "sv", true, false, DAParameterIndex(1, 2));
    PyxMemoryStream out;
    info.serialize(out);
    // Numbers are big-endian. In order: SV id 42 in two bytes, DA id 5 in four, parameter id
    // 0x670001 in four, the indices 1 and 2 in four each, the script as a four-byte length of 2
    // followed by its characters, then one byte each for raw copy and on change. That makes 26
    // bytes; changing the order breaks the stream form.
    const Bytes expected{0, 42, 0, 0, 0, 5, 0, 0x67, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 2, 's', 'v', 1, 0};
    EXPECT_EQ(expected, bytesOf(out));

    Bytes flags = expected;
    // Any non-zero flag byte must read as true, tried here with 2 and 255. Writing the result
    // again gives 1 for both, so the input bytes are not preserved.
    flags[flags.size() - 2] = 2;
    flags[flags.size() - 1] = 255;
    PyxMemoryStream in;
    in.write(flags.data(), uint32_t(flags.size()));
    SVBindingInfo read;
    read.deserialize(in);
    EXPECT_TRUE(read.rawCopy);
    EXPECT_TRUE(read.onChangeOnly);
    EXPECT_EQ(42, read.svId);
    EXPECT_EQ(DAParameterIndex(1, 2), read.index);
    PyxMemoryStream again;
    read.serialize(again);
    Bytes normalised = expected;
    normalised.back() = 1;
    EXPECT_EQ(normalised, bytesOf(again));
}

} // namespace
} // namespace OV2::test
