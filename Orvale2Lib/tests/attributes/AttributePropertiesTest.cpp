#include <gtest/gtest.h>

#include <memory>

#include "attributes/Attribute.h"
#include "structure/AttributeDefinition.h"

using namespace OV2;

namespace {

using Map = AttributeBase::PropertyMap;

PyxValue longValue(int32_t v) { return PyxValue(v); }

// A definition with A = 1, and an attribute made from it.
struct DefinedAttribute {
    DefinedAttribute() : definition(5, "N", 0, 10, 3)
    {
        definition.addProperty("A", longValue(1));
        attribute.reset(definition.createAttribute(5, "N"));
    }
    AttributeDefinition<int32_t> definition;
    std::unique_ptr<AttributeBase> attribute;
};

} // namespace

TEST(AttributeProperties, AnInstancePropertyHidesTheDefinitionsButDoesNotReplaceItInTheListing)
{
    DefinedAttribute f;
    f.attribute->setInstanceProperty("A", longValue(2));
    f.attribute->setInstanceProperty("B", longValue(3));
    EXPECT_EQ(longValue(2), f.attribute->getProperty("A", PyxValue()));
    EXPECT_EQ(longValue(3), f.attribute->getProperty("B", PyxValue()));
    EXPECT_EQ(PyxValue(PyxString()), f.attribute->getProperty("C", PyxValue(PyxString())));
    Map listing{{"Old", longValue(9)}};
    f.attribute->getProperties(listing);
    EXPECT_EQ((Map{{"A", longValue(1)}, {"B", longValue(3)}}), listing);
}

TEST(AttributeProperties, WithoutInstancePropertiesTheDefinitionAnswers)
{
    DefinedAttribute f;
    EXPECT_EQ(longValue(1), f.attribute->getProperty("A", PyxValue()));
    Map listing;
    f.attribute->getProperties(listing);
    EXPECT_EQ((Map{{"A", longValue(1)}}), listing);
}

TEST(AttributeProperties, AnAttributeWithoutDefinitionHasOnlyItsOwn)
{
    Attribute<int32_t> a;
    a.setInstanceProperty("B", longValue(3));
    Map listing{{"Old", longValue(9)}};
    a.getProperties(listing);
    EXPECT_EQ((Map{{"B", longValue(3)}}), listing);
    EXPECT_EQ(PyxValue(uint64_t(0)), a.getProperty("A", PyxValue(uint64_t(0))));
}

TEST(AttributeProperties, NamesAreExactAndValuesKeepTheirType)
{
    Attribute<float> a;
    a.setInstanceProperty("X", longValue(1));
    a.setInstanceProperty("X", PyxValue(PyxString("s")));
    a.setInstanceProperty("x", longValue(2));
    a.setInstanceProperty("x ", longValue(3));
    Map listing;
    a.getProperties(listing);
    EXPECT_EQ((Map{{"X", PyxValue(PyxString("s"))}, {"x", longValue(2)}, {"x ", longValue(3)}}), listing);
}

TEST(AttributeDefinition, CreatesAttributesWithItsValuesUncheckedAndLinkedBack)
{
    AttributeDefinition<int32_t> definition(5, "N", 0, 10, 20);
    std::unique_ptr<AttributeBase> made(definition.createAttribute(105, "Band 1 N"));
    auto* typed = dynamic_cast<Attribute<int32_t>*>(made.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ(105, typed->getId());
    EXPECT_EQ("Band 1 N", typed->getName());
    EXPECT_EQ(0, typed->getMin());
    EXPECT_EQ(10, typed->getMax());
    EXPECT_EQ(20, typed->getValue());
    EXPECT_EQ(&definition.asAttributeDefinition(), typed->getDefinition());
    EXPECT_EQ(0u, typed->getDefinition()->getUniqueId());
    uint32_t counter = 1;
    definition.initializeDefinitions(nullptr, counter);
    EXPECT_EQ(1u, typed->getDefinition()->getUniqueId());
}
