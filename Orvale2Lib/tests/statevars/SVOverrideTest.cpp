/*
 * Checks how one SV departs from its definition through an override of min, max, default and
 * enumeration texts. Until a setter makes the override, the SV answers from the definition;
 * afterwards it answers from its own copy, and other SVs of the same definition are unaffected.
 * Changed limits also send the stored value through the range check, which may change it and tell
 * the owner.
 */
#include <gtest/gtest.h>

#include "streams/PyxMemoryStream.h"
#include "tests/statevars/SVTestSupport.h"

using namespace OV2;
using namespace OV2::test;

namespace {

using Names = std::vector<PyxString>;

// The definition has enumeration texts of its own, so a change to any of the four attributes can
// be told apart from the definition's answer.
struct OverrideFixture : SVFixture<int32_t> {
    OverrideFixture() : SVFixture<int32_t>(0, 100, 50) { definition.setEnums({"Off", "On"}); }
};

} // namespace

TEST(SVOverride, WithoutOverrideTheDefinitionAnswers)
{
    OverrideFixture f;
    auto sv = f.create();
    EXPECT_FALSE(sv->hasOverride());
    EXPECT_EQ(sv->getMin(), 0);
    EXPECT_EQ(sv->getMax(), 100);
    EXPECT_EQ(sv->getDefault(), 50);
    EXPECT_EQ(sv->getEnums(), (Names{"Off", "On"}));
}

TEST(SVOverride, EachSetterMakesOneOverrideForThisSVAlone)
{
    struct Case {
        const char* name;
        void (*change)(SV<int32_t>&);
        int32_t min, max, def;
        Names enums;
    };
    // Limits and default are stored as given, without being checked against each other: a default
    // of 500 stays although max is 100, and a min of 200 stays above that max.
    const Case cases[] = {
        {"setMin", [](SV<int32_t>& sv) { sv.setMin(10); }, 10, 100, 50, {"Off", "On"}},
        {"setMax", [](SV<int32_t>& sv) { sv.setMax(90); }, 0, 90, 50, {"Off", "On"}},
        {"setDefault", [](SV<int32_t>& sv) { sv.setDefault(7); }, 0, 100, 7, {"Off", "On"}},
        {"setDefault outside the range", [](SV<int32_t>& sv) { sv.setDefault(500); }, 0, 100, 500, {"Off", "On"}},
        {"setEnums",
         [](SV<int32_t>& sv) {
             sv.setEnums({"Off", "on"});
         },
         0,
         100,
         50,
         {"Off", "on"}},
        {"setMin above max", [](SV<int32_t>& sv) { sv.setMin(200); }, 200, 100, 50, {"Off", "On"}},
    };
    for (const Case& c : cases) {
        OverrideFixture f;
        auto sv = f.create();
        // A second SV from the same definition shows that the setter wrote to the SV and not to
        // the shared definition.
        auto other = f.create(13);
        c.change(*sv);
        EXPECT_TRUE(sv->hasOverride()) << c.name;
        EXPECT_EQ(sv->getMin(), c.min) << c.name;
        EXPECT_EQ(sv->getMax(), c.max) << c.name;
        EXPECT_EQ(sv->getDefault(), c.def) << c.name;
        EXPECT_EQ(sv->getEnums(), c.enums) << c.name;
        EXPECT_FALSE(other->hasOverride()) << c.name;
        EXPECT_EQ(other->getMin(), 0) << c.name;
        EXPECT_EQ(other->getMax(), 100) << c.name;
    }
}

TEST(SVOverride, SetEnumsEqualToTheDefinitionsMakesNone)
{
    OverrideFixture f;
    auto sv = f.create();
    sv->setEnums({"Off", "On"});
    EXPECT_FALSE(sv->hasOverride());
    // The comparison looks at length and letter case: a shorter list, a longer one and "off" in
    // place of "Off" each lead to an override.
    for (const Names& differing : {Names{"Off"}, Names{"Off", "On", "Auto"}, Names{"off", "On"}}) {
        auto changed = f.create(20);
        changed->setEnums(differing);
        EXPECT_TRUE(changed->hasOverride());
        EXPECT_EQ(changed->getEnums(), differing);
        // With an override, the definition's list replaces the override's again.
        changed->setEnums({"Off", "On"});
        EXPECT_EQ(changed->getEnums(), (Names{"Off", "On"}));
    }
}

TEST(SVOverride, LimitsPokeTheValueDefaultAndNamesDoNot)
{
    OverrideFixture f;
    auto sv = f.create();
    // Set without notify, so the event list is still empty when the limits start to move.
    sv->setValue(40, Admin, false);

    sv->setMin(30); // below the value: nothing to report
    EXPECT_TRUE(f.owner.events.empty());
    // 45 is above the stored 40, so the value is raised to 45 and the owner gets a single change
    // report.
    sv->setMin(45);
    EXPECT_EQ(sv->getValue(Admin, false), 45);
    EXPECT_EQ(f.owner.events, std::vector<std::string>{"change:1"});

    f.owner.events.clear();
    sv->setDefault(99);
    sv->setEnums({"A"});
    sv->setMax(200);
    EXPECT_EQ(sv->getValue(Admin, false), 45);
    EXPECT_TRUE(f.owner.events.empty());

    // The range check works with whatever limits were stored.
    sv->setMin(300);
    // The limits are now crossed, with min 300 above max 200, and a value of 45 ends at max.
    EXPECT_EQ(sv->getValue(Admin, false), 200);
}

TEST(SVOverride, LaterDefinitionChangesNoLongerReachTheSV)
{
    OverrideFixture f;
    auto sv = f.create();
    auto follower = f.create(13);
    // The first override copies the other attributes from the definition too. Only the default was
    // changed here, yet the texts "Off" and "On" are fixed for this SV from now on.
    sv->setDefault(1);
    f.definition.setEnums({"X", "Y", "Z"});
    EXPECT_EQ(sv->getEnums(), (Names{"Off", "On"}));
    EXPECT_EQ(follower->getEnums(), (Names{"X", "Y", "Z"}));
}

TEST(SVOverride, TheStreamFormCarriesNoOverride)
{
    OverrideFixture f;
    auto sv = f.create();
    // 60 is above the value 50, so the value stays and the limit is the sole difference that could
    // show up in the copy.
    sv->setMax(60);
    PyxMemoryStream stream;
    sv->serialize(stream);
    auto copy = f.create();
    copy->deserialize(stream);
    EXPECT_FALSE(copy->hasOverride());
    EXPECT_EQ(copy->getMax(), 100);
}

TEST(SVOverride, MemoryUseCountsNameAndOverride)
{
    OverrideFixture f;
    auto sv = f.create();
    const uint32_t bare = sv->getMemoryUse();
    sv->setAlias("Alias");
    // The alias does not enter the count.
    EXPECT_EQ(sv->getMemoryUse(), bare);
    sv->setName("Gain");
    // "Gain" counts as 5, its four characters and one more.
    EXPECT_EQ(sv->getMemoryUse(), bare + 5);
    sv->setMin(1);
    EXPECT_EQ(sv->getMemoryUse(), bare + 5 + sizeof(SVOverride<int32_t>));
}
