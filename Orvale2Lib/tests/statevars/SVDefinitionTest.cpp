/*
 * Checks a definition by itself and the SVs it creates: lookup by name, enumeration texts, the law
 * chosen for a class id, and the numbering that hands out owner and unique ids. Several tests
 * share one int32_t definition over 0..10 with default 5, whose class id has no law registered, so
 * the default law of its type answers. A definition has no owner until initializeDefinitions has
 * run. The numbering test makes that call itself, while the test of created SVs gets it from the
 * SVFixture constructor.
 */
#include <gtest/gtest.h>

#include <limits>

#include "exceptions/Exceptions.h"
#include "tests/statevars/SVTestSupport.h"

using namespace OV2;
using namespace OV2::test;

namespace {

// The default id 12 is also the id that DecodeNameByContainment expects back after a hit.
SVDefinition<int32_t> longDefinition(const PyxString& name, uint16_t id = 12)
{
    return SVDefinition<int32_t>(id, kNoLawClassId, name, "", 0x50000, 0x7, 0, 10, 5);
}

} // namespace

TEST(SVDefinition, ScriptVariableId)
{
    SVDefinition<int32_t> definition = longDefinition("Gain", 5);
    EXPECT_TRUE(definition.hasVariable("id"));
    // The name has to match exactly: other letter case, a trailing space, a mere prefix and the
    // empty string are refused.
    for (const char* other : {"ID", "id ", "i", ""})
        EXPECT_FALSE(definition.hasVariable(other)) << other;
    EXPECT_EQ(definition.getVariable("id"), PyxValue(uint16_t(5)));
}

TEST(SVDefinition, DecodeNameByContainment)
{
    struct Case {
        const char* definitionName;
        const char* fullName;
        bool found;
    };
    // A definition matches when its own name occurs anywhere in the full name, so "Gain" is found
    // in "Out3Gain" and in "Gain2". "Gai" is too short to contain it and "gain" differs in case.
    // An empty definition name is contained in any string and therefore matches.
    const Case cases[] = {
        {"Gain", "Out3Gain", true}, {"Gain", "Gain2", true}, {"Gain", "Gai", false},
        {"Gain", "gain", false},    {"", "", true},          {"", "Anything", true},
    };
    for (const Case& c : cases) {
        SVDefinition<int32_t> definition = longDefinition(c.definitionName);
        // 999 is a marker: a failed decode must leave the output id untouched, a hit must replace
        // it with 12.
        uint32_t id = 999;
        EXPECT_EQ(definition.decodeName(c.fullName, id), c.found) << c.fullName;
        EXPECT_EQ(id, c.found ? 12u : 999u) << c.fullName;
    }
}

TEST(SVDefinition, EnumerationTextsOnceSetWinOverTheLaws)
{
    auto* law = new ControlLaw<int32_t>(noUnits(), 0, 10);
    law->setEnums({"Off", "On"});
    SVDefinition<int32_t> definition(1, registerLaw(law), "Mute", "", 0x50000, 0x7, 0, 1, 0);
    EXPECT_FALSE(definition.areEnumsSet());
    EXPECT_EQ(definition.getEnums(), (std::vector<PyxString>{"Off", "On"}));
    // Setting an empty list still counts as setting: from here the definition answers with no
    // texts instead of falling back to the law's "Off" and "On".
    definition.setEnums({});
    EXPECT_TRUE(definition.areEnumsSet());
    EXPECT_TRUE(definition.getEnums().empty());
}

TEST(SVDefinition, DefaultLawsStandInForUnknownClassIds)
{
    SVDefinition<int8_t> a(1, kNoLawClassId, "A", "", 0, 7, 0, 1, 0);
    SVDefinition<int8_t> b(2, kNoLawClassId, "B", "", 0, 7, 0, 1, 0);
    // Addresses are compared, not contents: definitions of the same value type share one default
    // law object.
    EXPECT_EQ(&a.getControlLaw(), &b.getControlLaw());
    EXPECT_EQ(&a.getControlLawBase(), &SVDefinition<int8_t>::defaultControlLaw());
    EXPECT_EQ(a.getClassId(), kNoLawClassId);
    // The law spans the full range of int8_t although both definitions limit themselves to 0..1;
    // the two ranges are separate.
    EXPECT_EQ(a.getControlLaw().getMin(), -128);
    EXPECT_EQ(a.getControlLaw().getMax(), 127);

    // For units and error codes the default law has zero as its max, not the largest value the
    // type can hold.
    EXPECT_EQ(SVDefinition<PyxUnits>::defaultControlLaw().getMax().value, 0.0);
    EXPECT_EQ(SVDefinition<PyxError>::defaultControlLaw().getMax().code, 0u);
    EXPECT_EQ(SVDefinition<uint32_t>::defaultControlLaw().getMax(), 4294967295u);
    EXPECT_EQ(SVDefinition<int64_t>::defaultControlLaw().getMin(), std::numeric_limits<int64_t>::min());

    const ControlLaw<float>& floats = SVDefinition<float>::defaultControlLaw();
    // The float bound is the literal 3.4e38f, a little below the type's own limit of about
    // 3.4028e38. In units it is that float widened to double, which differs from the double
    // literal 3.4e38, hence the cast below.
    EXPECT_EQ(floats.getMax(), 3.4e38f);
    EXPECT_LT(floats.getMax(), std::numeric_limits<float>::max());
    EXPECT_EQ(floats.getMaxUnits(), static_cast<double>(3.4e38f));
    EXPECT_EQ(SVDefinition<double>::defaultControlLaw().getMin(), -1.7e308);
    EXPECT_EQ(SVDefinition<PyxString>::defaultControlLaw().getMax(), "");
}

TEST(SVDefinition, LawOfAnotherTypeIsRefused)
{
    const uint16_t floatLaw = registerLaw(new ControlLaw<float>(noUnits(), 0.0f, 1.0f));
    // The type is checked in the constructor, so a mismatch never yields a definition. The same
    // class id is accepted below by a float definition.
    EXPECT_THROW(SVDefinition<int32_t>(1, floatLaw, "X", "", 0, 7, 0, 1, 0), BadSVTypeException);
    SVDefinition<float> matching(1, floatLaw, "X", "", 0, 7, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(matching.getControlLaw().getMax(), 1.0f);
}

TEST(SVDefinition, EmptyDefinitionForStreamReaders)
{
    SVDefinition<double> empty;
    EXPECT_EQ(empty.getFlags(), 0x10000u);
    EXPECT_EQ(empty.getDefaultInstanceFlags(), 7);
    EXPECT_EQ(empty.getId(), 0);
    EXPECT_EQ(empty.getUniqueId(), 0u);
    EXPECT_EQ(empty.getMemberType(), 3u);
    EXPECT_EQ(empty.getPyxDataType(), PyxFloat64);
    EXPECT_THROW(empty.getOwner(), OwnerNotSetException);
    // Asking for the name of an SV id needs the owner as well, so it fails in the same way as
    // getOwner.
    EXPECT_THROW(empty.getName(3), OwnerNotSetException);
}

TEST(SVDefinition, NumberingGivesOwnerAndUniqueId)
{
    RecordingOwner owner;
    auto* definition = new SVDefinition<int32_t>(longDefinition("Gain"));
    SVDefinition<int32_t> root = longDefinition("Root");
    root.addMember(definition);
    // The counter is passed by reference and holds the next free unique id: root takes 1, its
    // member takes 2, and 3 is left for whatever is numbered next.
    uint32_t counter = 1;
    root.initializeDefinitions(&owner, counter);
    EXPECT_EQ(counter, 3u);
    EXPECT_EQ(root.getUniqueId(), 1u);
    EXPECT_EQ(definition->getUniqueId(), 2u);
    EXPECT_EQ(root.getDefinition(2), definition);
    // A unique id that was not handed out gives null, not an exception.
    EXPECT_EQ(root.getDefinition(7), nullptr);
    EXPECT_EQ(&definition->getOwner(), &owner);
    EXPECT_FALSE(definition->isMemberOfGroup(0));
    EXPECT_EQ(definition->getParentContext(), &root);
}

TEST(SVDefinition, CreatedSVsStartFromTheRangeCheckedDefault)
{
    SVFixture<int32_t> f(0, 10, 25, kNoLawClassId, 0x50000, 0x5);
    auto sv = f.create(40);
    EXPECT_EQ(sv->getId(), 40);
    // The default 25 lies above max 10, so the new SV starts at 10, and the correction is not
    // reported to the owner.
    EXPECT_EQ(sv->getValue(Admin, false), 10);
    EXPECT_EQ(sv->getDefault(), 25) << "the default itself is kept as given";
    EXPECT_EQ(sv->getInstanceFlags(), 0x5);
    EXPECT_FALSE(sv->hasInstanceName());
    EXPECT_FALSE(sv->hasOverride());
    EXPECT_TRUE(f.owner.events.empty());
    EXPECT_EQ(sv->getDefinition(), &f.definition);

    // A disabled SV made while the owner validates keeps the default as it is.
    SVFixture<int32_t> disabled(0, 10, 25, kNoLawClassId, 0x50000, 0x6);
    // Instance flags 0x6 lack the enabled bit 0x1. Validation must be on before create runs,
    // because the range check happens during creation; with both conditions met it is skipped and
    // 25 stays.
    disabled.owner.validation = true;
    EXPECT_EQ(disabled.create()->getValue(Admin, false), 25);
}
