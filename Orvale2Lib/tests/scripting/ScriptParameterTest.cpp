/*
 * Sets, reads and binds device parameters from Lua and checks the results on the device
 * abstraction itself. SetUp puts one device abstraction under a registered object, and the scripts
 * reach it through that object's handle. Once bound, an SV passes its later changes on to the
 * parameter without another script call from the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ScriptTestSupport.h"
#include "devices/DAParameterDefinition.h"
#include "objects/DeviceAbstraction.h"
#include "objects/DeviceAbstractionInterface.h"
#include "tests/objects/ObjectTestSupport.h"

namespace OV2::test {
namespace {

// An object with SVs 3 "Gain" and 4 "Trim" and DA 5 "EQ" of type 0x67:
// parameter 0x670001 "Level" (float) and 0x670002 "Meter" (float sensor).
class ScriptParameters : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        type = std::make_unique<DeviceAbstractionInterface>(0x67, "Eq");
        type->addParameterDefinition(new DAParameterDefinition<float>(0x670001, "Level", 0, 1, 1, "", "", -90, 90, 0));
        type->addParameterDefinition(new DAParameterDefinition<float>(0x670002, "Meter", DAParameterBase::FLAG_SENSOR,
                                                                      1, 1, "", "", -90, 90, 0));
        object = tree.add(tree.vd, 40, "Amp", svs.expansion());
        // The type is passed by reference, so it has to exist before the device abstraction is
        // made.
        da = new DeviceAbstraction(5, "EQ", *type, nullptr);
        da->setParentPO(object);
        object->addDeviceAbstractionReference(5, da, true);
        handle = std::to_string(manager->registerObject(object));
    }
    std::string call(const std::string& arguments) { return "({id = " + handle + "}, " + arguments + ")"; }
    double level() { return da->getParameterAsDouble(0x670001, DAParameterIndex()); }

    TreeFixture tree;
    SVClass svs{{{3, "Gain", 1.5f}, {4, "Trim", 0.0f}}};
    std::unique_ptr<DeviceAbstractionInterface> type;
    PyxObject* object = nullptr;
    DeviceAbstraction* da = nullptr;
    std::string handle;
};

TEST_F(ScriptParameters, ParametersAreSetReadAndAskedForReadings)
{
    // 6750209 is 0x670001, that is 0x67 * 65536 + 1: the type in the upper part, the parameter's
    // number in the lower 16 bits.
    number("CsetParameter" + call("5, 6750209, -12.5"));
    EXPECT_EQ(-12.5, level());
    EXPECT_EQ(-12.5, number("CgetParameter" + call("5, 6750209")));
    number("CstartSensorRead" + call("5, 6750210"));
    EXPECT_TRUE(da->isDirty(0x670002, DAParameterIndex(), false));

    testing::internal::CaptureStdout();
    EXPECT_EQ(0.0, number("select('#', CgetParameter" + call("9, 6750209") + ")"));
    EXPECT_EQ(0u, testing::internal::GetCapturedStdout().find(
                      "Open architecture exception! Missing device abstraction. Id = 9"));
}

TEST_F(ScriptParameters, BindByIdsOrNamesWithAnOptionalScript)
{
    number("Cbind" + call("3, 5, 6750209"));
    object->findSV(3, Admin)->setValueFromUnits(4.0, Admin, true);
    EXPECT_EQ(4.0, level());

    // In the script, sv is the SV's new value, so setting 2 gives 2 * 3 = 6. Both bindings drive
    // Level, and the SV set last decides its value.
    number("Cbind" + call("'Trim', 'EQ', 'Level', 'sv * 3'"));
    object->findSV(4, Admin)->setValueFromUnits(2.0, Admin, true);
    EXPECT_EQ(6.0, level());
    EXPECT_EQ(2u, object->getBindings().size());

    number("Cbind" + call("3, {}, 6750209")); // no pattern: nothing
    testing::internal::CaptureStdout();
    number("Cbind" + call("3, 5, 6815745")); // 0x680001: a DA of another type
    EXPECT_EQ(0u, testing::internal::GetCapturedStdout().find(
                      "Open architecture exception! Incorrect device abstraction. Id = 5"));
    // These are still the two bindings made above: neither the unmatched pattern nor the wrong
    // type adds one.
    EXPECT_EQ(2u, object->getBindings().size());
}

} // namespace
} // namespace OV2::test
