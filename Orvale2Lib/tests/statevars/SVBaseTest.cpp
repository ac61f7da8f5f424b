/*
 * Tests what an SV offers whatever its value type: names, flags, address, group indices,
 * properties and access to its control law. The SVs are made by a definition and ask their owner
 * for generated names, adjusted flags and rights, so the tests steer them through the owner's
 * fields. The owner's event list shows which calls were announced and in what order, and it is
 * cleared between steps that are checked separately.
 */
#include <gtest/gtest.h>

#include "addresses/LocalSVAddress.h"
#include "exceptions/Exceptions.h"
#include "tests/statevars/SVTestSupport.h"

using namespace OV2;
using namespace OV2::test;

TEST(SVBase, NamesAndAlias)
{
    SVFixture<int32_t> f(0, 10, 0);
    auto sv = f.create(12);
    EXPECT_FALSE(sv->hasInstanceName());
    EXPECT_EQ(sv->getName(), "Generated12") << "the definition names an SV without a name of its own";
    EXPECT_EQ(sv->getAlias(), "");
    // An empty name set on the SV counts as its own name and replaces the generated "Generated12".
    // An empty alias, by contrast, counts as having none.
    sv->setName("");
    EXPECT_EQ(sv->getName(), "");
    sv->setAlias("");
    EXPECT_FALSE(sv->hasAlias());
    sv->setAlias("Vol");
    EXPECT_EQ(sv->getAlias(), "Vol");

    f.owner.generatesNames = false;
    auto fixed = f.create(13);
    EXPECT_EQ(fixed->getName(), "") << "a structure with fixed names generates none";

    std::unique_ptr<SVBase> named(f.definition.createSV(14, "Out3Gain", ""));
    EXPECT_EQ(named->getName(), "Out3Gain");
    EXPECT_FALSE(named->hasAlias());
}

TEST(SVBase, FlagTestsReadTheFlagsAsTheOwnerAdjustsThem)
{
    struct Case {
        uint32_t definitionFlags;
        uint32_t set, clear;
        bool sensor, event, inPresets, noInitialSet, inCurrent;
    };
    // The flag tests see the definition's flags after the owner has set and cleared bits. In the
    // sixth case 0x50000 loses 0x10000, so the SV is in current but not in presets; in the last
    // the owner alone supplies 0x2 and makes it a sensor.
    const Case cases[] = {
        {0x2, 0, 0, true, false, false, false, false},     {0x4, 0, 0, false, true, false, false, false},
        {0x10000, 0, 0, false, false, true, false, false}, {0x20000, 0, 0, false, false, false, true, false},
        {0x40000, 0, 0, false, false, false, false, true}, {0x50000, 0, 0x10000, false, false, false, false, true},
        {0x0, 0x2, 0, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SVFixture<int32_t> f(0, 10, 0, kNoLawClassId, c.definitionFlags);
        f.owner.flagsToSet = c.set;
        f.owner.flagsToClear = c.clear;
        auto sv = f.create();
        EXPECT_EQ(sv->isSensor(), c.sensor) << std::hex << c.definitionFlags;
        EXPECT_EQ(sv->isEvent(), c.event) << std::hex << c.definitionFlags;
        EXPECT_EQ(sv->isInPresets(), c.inPresets) << std::hex << c.definitionFlags;
        EXPECT_EQ(sv->noInitialSet(), c.noInitialSet) << std::hex << c.definitionFlags;
        EXPECT_EQ(sv->isInCurrent(), c.inCurrent) << std::hex << c.definitionFlags;
    }
}

TEST(SVBase, InstanceFlagChangesAreAnnouncedOnlyWhenSomethingChanges)
{
    auto* law = new ControlLaw<int32_t>(noUnits(), -100, 100, OutValue<int32_t>(-99, "Off"));
    SVFixture<int32_t> f(-10, 10, -10, registerLaw(law), 0x50000, 0x1);
    auto sv = f.create();

    // The flags start at 0x1, so enabling, setting 0x1 and clearing 0x4 each leave them as they
    // were and nothing is announced.
    sv->setEnabled(true, Admin);
    sv->setInstanceFlags(0x1, Admin);
    sv->clearInstanceFlags(0x4, Admin);
    EXPECT_TRUE(f.owner.events.empty());

    // Allowing min-out moves the value at min onto the out value at once.
    sv->setInstanceFlags(SVBase::INSTANCE_FLAG_USE_MIN_OUT, Admin);
    // The value change from -10 to -99 is reported ahead of the flag change that caused it.
    EXPECT_EQ(f.owner.events, (std::vector<std::string>{"change:1", "attr:10"}));
    EXPECT_EQ(sv->getValue(Admin, false), -99);

    f.owner.events.clear();
    sv->setEnabled(false, Admin);
    EXPECT_EQ(f.owner.events, std::vector<std::string>{"attr:10"});
    // The flags were 0x3 after the previous step; disabling removes 0x1 and keeps the min-out
    // permission.
    EXPECT_EQ(sv->getInstanceFlags(), 0x2);
    EXPECT_EQ(sv->getValue(Admin, false), -99) << "disabling does not touch the value";

    f.owner.events.clear();
    sv->clearInstanceFlags(SVBase::INSTANCE_FLAG_USE_MIN_OUT, Admin);
    // With min-out no longer allowed, the out value -99 falls back to the SV's own min.
    EXPECT_EQ(sv->getValue(Admin, false), -10);
}

// Enabling, disabling and choosing the out values change the SV: the
// requester needs its set right.
TEST(SVBase, InstanceFlagChangesNeedTheSetRight)
{
    SVFixture<int32_t> f(0, 10, 0);
    f.owner.grantedMask = SVBase::RIGHT_READ;
    auto sv = f.create();
    // From 0x7 each of the three calls would give different flags, 0x6, 0xF and 0x5, so the
    // unchanged 0x7 below proves that none of them took effect.
    EXPECT_THROW(sv->setEnabled(false, userAddress()), SecurityException);
    EXPECT_THROW(sv->setInstanceFlags(0x8, userAddress()), SecurityException);
    EXPECT_THROW(sv->clearInstanceFlags(0x2, userAddress()), SecurityException);
    EXPECT_EQ(sv->getInstanceFlags(), 0x7);
    EXPECT_TRUE(f.owner.events.empty());

    f.owner.grantedMask = SVBase::RIGHT_WRITE;
    sv->setEnabled(false, userAddress());
    EXPECT_FALSE(sv->isEnabled());
}

TEST(SVBase, AddressSensorReadAndGroupIndices)
{
    SVFixture<int32_t> f(0, 10, 0);
    auto sv = f.create(33);
    EXPECT_TRUE(sv->getLocalSVAddress() == LocalSVAddress(f.owner.getLocalAddress(), 33));
    sv->startSensorRead();
    EXPECT_EQ(f.owner.events, std::vector<std::string>{"sensor:33"});
    EXPECT_EQ(sv->getChannelIndex(), 0u);
    // Four different numbers reveal swapped arguments: the first is the channel and the third the
    // slot.
    sv->setGroupIndices(4, 3, 2, 1);
    EXPECT_EQ(sv->getChannelIndex(), 4u);
    EXPECT_EQ(sv->getSlotIndex(), 2u);
    EXPECT_EQ(sv->getSensorBinding(), nullptr);
}

TEST(SVBase, PropertiesComeFromTheDefinition)
{
    SVFixture<int32_t> f(0, 10, 0);
    f.definition.addProperty("Colour", PyxValue(PyxString("red")));
    auto sv = f.create();
    // The second argument is only the fallback for a missing property. It need not have the
    // property's type, as the int32_t 0 given for a text shows.
    EXPECT_EQ(sv->getProperty("Colour", PyxValue(int32_t(0))), PyxValue(PyxString("red")));
    EXPECT_EQ(sv->getProperty("Size", PyxValue(int32_t(3))), PyxValue(int32_t(3)));
    std::map<PyxString, PyxValue> all{{"old", PyxValue(1.0)}};
    // The map is replaced, not added to: the entry "old" is gone and only "Colour" remains.
    sv->getProperties(all);
    EXPECT_EQ(all.size(), 1u);
    EXPECT_EQ(all.count("Colour"), 1u);
}

TEST(SVBase, LawDataReachedThroughTheBase)
{
    auto* law = new ControlLaw<int32_t>(noUnits(), 0, 10, OutValue<int32_t>(-1, "Off"));
    law->addSuggestedScaleMarks({PyxValue(int32_t(0)), PyxValue(int32_t(5))});
    SVFixture<int32_t> f(0, 10, 0, registerLaw(law));
    // Held as SVBase so that the calls below go through the untyped interface.
    std::unique_ptr<SVBase> sv(f.definition.createSV(1));
    EXPECT_TRUE(sv->getMinOutValue().isPresent());
    EXPECT_EQ(sv->getMinOutValue().getText(), "Off");
    EXPECT_FALSE(sv->getMaxOutValue().isPresent());
    EXPECT_EQ(sv->getSuggestedScaleMarks().size(), 2u);
    // Comparing addresses shows that the SV refers to the registered law itself and not to a copy.
    EXPECT_EQ(&sv->getControlLawBase(), law);
    EXPECT_EQ(sv->getPyxDataType(), PyxLong);
    EXPECT_EQ(sv->getDefinition()->getUniqueId(), 1u);
}
