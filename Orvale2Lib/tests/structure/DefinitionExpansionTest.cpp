#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "attributes/Attribute.h"
#include "structure/AttributeDefinition.h"
#include "structure/AttributeValueDefinition.h"
#include "structure/EnumDefinition.h"
#include "structure/MemberInfo.h"
#include "structure/PropertyInstanceDefinition.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/scripting/ScriptTestSupport.h"
#include "tests/structure/StructureTestSupport.h"

using namespace OV2;
using namespace OV2::test;

namespace {

// A structure that expands members onto an existing object through the
// base's hooks, as the class structure does while an object is built.
class HookStructure : public TestStructure {
public:
    explicit HookStructure(PyxObject* object) { setParentObject(object); }

    void expandMember(StructureMember& member, ExpandInfo offsets = ExpandInfo())
    {
        MemberInfo info;
        member.expand(this, offsets, info, true);
    }
    void useSettings(const PyxObjectSettings* settings) { setSettings(settings); }
    void openSV(uint16_t svId) { setOpenSV(true, svId); }
    void closeSV() { setOpenSV(false, 0); }
};

class DefinitionExpansion : public ScriptTest {
protected:
    DefinitionExpansion() : object(tree.add(tree.vd, 7, "P")), structure(object) {}

    Attribute<int32_t>& longAttribute(uint16_t id)
    {
        auto* typed = dynamic_cast<Attribute<int32_t>*>(object->findAttribute(id));
        EXPECT_NE(nullptr, typed);
        return *typed;
    }

    // A Long SV with the range min..max, as the SV definition's expansion adds it.
    SVBase* addLongSV(uint16_t id, int32_t min, int32_t max)
    {
        auto definition = std::make_unique<SVDefinition<int32_t>>(id, 0xDFFF, "Level", "", 0, 0x7, min, max, 0);
        uint32_t counter = 1;
        definition->initializeDefinitions(object, counter);
        SVBase* sv = definition->createSV(id, "Level", "");
        object->addSV(sv, "Level");
        svDefinitions.push_back(std::move(definition));
        return sv;
    }

    // Expands attribute-value members inside the SV's scope.
    void expandInSV(SVBase* sv, std::vector<StructureMember*> members)
    {
        structure.openSV(sv->getId());
        for (StructureMember* member : members) {
            structure.expandMember(*member);
            delete member;
        }
        structure.closeSV();
    }

    // The property a typed definition with this script sets on the object.
    template <class T> PyxValue propertyOf(const char* script)
    {
        PropertyInstanceDefinition<T> definition("P", true, script);
        structure.expandMember(definition);
        return object->getProperty("P", PyxValue(PyxString("unset")));
    }

    TreeFixture tree;
    PyxObject* object;
    HookStructure structure;
    std::vector<std::unique_ptr<SVDefinitionBase>> svDefinitions;
};

} // namespace

TEST_F(DefinitionExpansion, AnAttributeDefinitionAddsItsAttributeToTheObject)
{
    AttributeDefinition<int32_t> definition(5, "N", 0, 10, 3);
    structure.expandMember(definition);
    Attribute<int32_t>& made = longAttribute(5);
    EXPECT_EQ("N", made.getName());
    EXPECT_EQ(0, made.getMin());
    EXPECT_EQ(10, made.getMax());
    EXPECT_EQ(3, made.getValue());
    EXPECT_EQ(&definition.asAttributeDefinition(), made.getDefinition());
    EXPECT_EQ(0u, made.getNumEnums());
    EXPECT_FALSE(structure.insideAttribute());
}

TEST_F(DefinitionExpansion, GroupOffsetsMoveTheAttributeIdWithinSixteenBits)
{
    AttributeDefinition<int32_t> offsetOne(5, "A", 0, 1, 0);
    structure.expandMember(offsetOne, ExpandInfo{100, 0, 0, 0});
    EXPECT_TRUE(object->hasAttribute(105));
    // 65535 + 1 is id 0, which the object's Class_Name attribute holds.
    AttributeDefinition<int32_t> wrapping(65535, "B", 0, 1, 0);
    try {
        structure.expandMember(wrapping, ExpandInfo{1, 0, 0, 0});
        ADD_FAILURE();
    } catch (const DuplicateAttributeException& e) {
        EXPECT_STREQ("Duplicate attribute found. Attrib id = 0", e.what());
    }
}

TEST_F(DefinitionExpansion, AFalseConditionSkipsTheAttributeAndItsChildren)
{
    AttributeDefinition<int32_t> definition(5, "N", 0, 10, 3);
    definition.setCondition("1 - 1");
    auto* child = new PropertyInstanceDefinition<int32_t>("Seen", true, "1");
    definition.addMember(child);
    structure.expandMember(definition);
    EXPECT_FALSE(object->hasAttribute(5));
    EXPECT_EQ(PyxValue(), object->getProperty("Seen", PyxValue()));
    // A condition that cannot run counts as holding.
    definition.setCondition("nosuch(");
    structure.expandMember(definition);
    EXPECT_TRUE(object->hasAttribute(5));
}

TEST_F(DefinitionExpansion, EnumerationMembersGiveTheAttributeItsTextsInOrder)
{
    structure.onEnum("stale", nullptr);
    AttributeDefinition<int32_t> definition(5, "N", 0, 1, 0);
    definition.addMember(new LabelMember("Off"));
    definition.addMember(new LabelMember("On"));
    structure.expandMember(definition);
    Attribute<int32_t>& made = longAttribute(5);
    ASSERT_EQ(2u, made.getNumEnums());
    EXPECT_EQ("Off", made.getEnum(0));
    EXPECT_EQ("On", made.getEnum(1));
}

TEST_F(DefinitionExpansion, EnumerationDefinitionsGiveTheAttributeItsTexts)
{
    AttributeDefinition<int32_t> definition(5, "N", 0, 2, 0);
    definition.addMember(new EnumDefinition("Low", false));
    definition.addMember(new EnumDefinition("2 * 3", true));
    structure.expandMember(definition);
    Attribute<int32_t>& made = longAttribute(5);
    ASSERT_EQ(2u, made.getNumEnums());
    EXPECT_EQ("Low", made.getEnum(0));
    EXPECT_EQ("6", made.getEnum(1));
}

TEST_F(DefinitionExpansion, ADuplicateAttributeIdFails)
{
    AttributeDefinition<int32_t> first(5, "A", 0, 1, 0);
    AttributeDefinition<int32_t> second(5, "B", 0, 1, 0);
    structure.expandMember(first);
    EXPECT_THROW(structure.expandMember(second), DuplicateAttributeException);
    EXPECT_EQ("A", object->findAttribute(5)->getName());
}

TEST_F(DefinitionExpansion, AFailingChildNamesItselfAndLeavesTheAttribute)
{
    AttributeDefinition<int32_t> definition(5, "N", 0, 1, 0);
    auto* child = new FailingMember;
    child->setDebugInfo("class.xml:40");
    definition.addMember(child);
    try {
        structure.expandMember(definition);
        ADD_FAILURE();
    } catch (const OV2Exception& e) {
        EXPECT_EQ("child failed\nclass.xml:40", std::string(e.what()));
    }
    EXPECT_TRUE(object->hasAttribute(5));
}

TEST_F(DefinitionExpansion, TheSettingsGiveTheAttributeItsInitialValue)
{
    PyxObjectSettings settings;
    settings.addAttributeValue(5, PyxValue(int32_t(7)));
    settings.addAttributeValue("M", PyxValue(int32_t(50)));
    structure.useSettings(&settings);
    AttributeDefinition<int32_t> byId(5, "N", 0, 10, 3);
    AttributeDefinition<int32_t> byName(6, "M", 0, 10, 3);
    structure.expandMember(byId);
    structure.expandMember(byName);
    EXPECT_EQ(7, longAttribute(5).getValue());
    EXPECT_EQ(10, longAttribute(6).getValue()); // bounded
}

TEST_F(DefinitionExpansion, PropertyInstancesGoToTheOpenAttributeElseToTheObject)
{
    AttributeDefinition<int32_t> definition(5, "N", 0, 1, 0);
    definition.addMember(new PropertyInstanceDefinition<int32_t>("Width", true, "2 + 3"));
    structure.expandMember(definition);
    EXPECT_EQ(PyxValue(int32_t(5)), longAttribute(5).getProperty("Width", PyxValue()));
    EXPECT_EQ(PyxValue(), object->getProperty("Width", PyxValue()));

    PropertyInstanceDefinition<int32_t> top("Width", true, "6");
    structure.expandMember(top);
    EXPECT_EQ(PyxValue(int32_t(6)), object->getProperty("Width", PyxValue()));
}

TEST_F(DefinitionExpansion, PropertyInstancesTurnTheResultIntoTheirType)
{
    EXPECT_EQ(PyxValue(int32_t(3)), propertyOf<int32_t>("2.5"));
    EXPECT_EQ(PyxValue(int32_t(-3)), propertyOf<int32_t>("-2.5"));
    EXPECT_EQ(PyxValue(int32_t(2)), propertyOf<int32_t>("2.4"));
    EXPECT_EQ(PyxValue(uint8_t(1)), propertyOf<uint8_t>("true"));
    EXPECT_EQ(PyxValue(PyxError(3)), propertyOf<PyxError>("3.9"));
    EXPECT_EQ(PyxValue(float(0.5f)), propertyOf<float>("1/2"));
    EXPECT_EQ(PyxValue(PyxString("5")), propertyOf<PyxString>("5"));
    EXPECT_EQ(PyxValue(PyxString("abc")), propertyOf<PyxString>("'abc'"));
    EXPECT_EQ(PyxValue(int64_t(1234567890123456789)), propertyOf<int64_t>("'1234567890123456789'"));
    // Out of the type's range the number saturates instead of keeping its low bits.
    EXPECT_EQ(PyxValue(int8_t(127)), propertyOf<int8_t>("300"));
    EXPECT_EQ(PyxValue(uint16_t(0)), propertyOf<uint16_t>("-1"));
}

TEST_F(DefinitionExpansion, AFailingPropertyExpressionGivesZeroOrEmptyAndIsReported)
{
    OutputCapture output;
    PropertyInstanceDefinition<double> number("P", true, "nosuch(");
    number.setDebugInfo("class.xml:7");
    structure.expandMember(number);
    EXPECT_EQ(PyxValue(0.0), object->getProperty("P", PyxValue()));
    EXPECT_EQ(1u, output.count("class.xml:7"));
    EXPECT_EQ(PyxValue(PyxString("")), propertyOf<PyxString>("nil"));
}

TEST_F(DefinitionExpansion, PropertyInstancesAlwaysEvaluateUnlessTheirConditionFails)
{
    PropertyInstanceDefinition<int32_t> noFlag("P", false, "4");
    noFlag.setValue(9);
    structure.expandMember(noFlag);
    EXPECT_EQ(PyxValue(int32_t(4)), object->getProperty("P", PyxValue()));
    PropertyInstanceDefinition<int32_t> later("P", true, "8");
    structure.expandMember(later);
    EXPECT_EQ(PyxValue(int32_t(8)), object->getProperty("P", PyxValue()));
    PropertyInstanceDefinition<int32_t> skipped("P", true, "1");
    skipped.setCondition("0");
    structure.expandMember(skipped);
    EXPECT_EQ(PyxValue(int32_t(8)), object->getProperty("P", PyxValue()));
}

TEST_F(DefinitionExpansion, AttributeValuesSetTheAttributesOfTheOpenSV)
{
    SVBase* sv = addLongSV(30, 0, 100);
    expandInSV(sv, {new AttributeValueDefinition("Max", "25 * 2"), new AttributeValueDefinition("Min", "2.5")});
    EXPECT_EQ(PyxValue(int32_t(50)), sv->getAttributeAsPyxValue("Max"));
    EXPECT_EQ(PyxValue(int32_t(3)), sv->getAttributeAsPyxValue("Min"));
    expandInSV(sv, {new AttributeValueDefinition("Min", "true")});
    EXPECT_EQ(PyxValue(int32_t(1)), sv->getAttributeAsPyxValue("Min"));
    // The later of two definitions wins.
    expandInSV(sv, {new AttributeValueDefinition("Max", "60"), new AttributeValueDefinition("Max", "70")});
    EXPECT_EQ(PyxValue(int32_t(70)), sv->getAttributeAsPyxValue("Max"));
}

TEST_F(DefinitionExpansion, AnInstanceNameTakesTextResultsOnly)
{
    SVBase* sv = addLongSV(30, 0, 100);
    expandInSV(sv, {new AttributeValueDefinition("Instance_Name", "'Left'")});
    EXPECT_EQ("Left", sv->getName());
    expandInSV(sv, {new AttributeValueDefinition("Instance_Name", "5")});
    EXPECT_EQ("Left", sv->getName());
}

TEST_F(DefinitionExpansion, AttributeValuesThatCannotApplyChangeNothing)
{
    SVBase* sv = addLongSV(30, 0, 100);
    auto* skipped = new AttributeValueDefinition("Max", "5");
    skipped->setCondition("0");
    expandInSV(sv, {new AttributeValueDefinition("Flags", "1"), new AttributeValueDefinition("Minimum", "9"),
                    new AttributeValueDefinition("min", "9"), skipped});
    EXPECT_EQ(PyxValue(int32_t(0)), sv->getAttributeAsPyxValue("Min"));
    EXPECT_EQ(PyxValue(int32_t(100)), sv->getAttributeAsPyxValue("Max"));

    // Outside an SV the member has no effect.
    AttributeValueDefinition outside("Max", "5");
    structure.expandMember(outside);
    EXPECT_EQ(PyxValue(int32_t(100)), sv->getAttributeAsPyxValue("Max"));
}

// The error text of a failing expression would read as 0 and rewrite the
// limit: the limit stays and the failure is reported with the member.
TEST_F(DefinitionExpansion, AFailingAttributeValueExpressionKeepsTheValueAndIsReported)
{
    OutputCapture output;
    SVBase* sv = addLongSV(30, 0, 100);
    auto* broken = new AttributeValueDefinition("Max", "nosuch(");
    broken->setDebugInfo("class.xml:99");
    expandInSV(sv, {broken});
    EXPECT_EQ(PyxValue(int32_t(100)), sv->getAttributeAsPyxValue("Max"));
    EXPECT_EQ(1u, output.count("class.xml:99"));
}

TEST_F(DefinitionExpansion, AnAttributeValueForAnSVTheObjectLacksChangesNothing)
{
    SVBase* sv = addLongSV(30, 0, 100);
    structure.openSV(31);
    AttributeValueDefinition definition("Max", "5");
    EXPECT_NO_THROW(structure.expandMember(definition));
    structure.closeSV();
    EXPECT_EQ(PyxValue(int32_t(100)), sv->getAttributeAsPyxValue("Max"));
}

TEST_F(DefinitionExpansion, AConditionIsEvaluatedOnlyWhenAsked)
{
    AttributeValueDefinition member("Max", "5");
    member.setCondition("0");
    EXPECT_FALSE(member.evaluateCondition(true));
    member.setCondition("1");
    EXPECT_FALSE(member.evaluateCondition(false));
    EXPECT_TRUE(member.evaluateCondition(true));
    member.setCondition("");
    EXPECT_TRUE(member.evaluateCondition(true));
}
