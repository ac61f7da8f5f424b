#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "attributes/Attribute.h"
#include "devices/DAParameterBase.h"
#include "exceptions/Exceptions.h"
#include "statevars/SVDefinition.h"
#include "structure/AttributeDefinition.h"
#include "structure/DAParameterValueDefinition.h"
#include "structure/PropertyInstanceDefinition.h"
#include "values/PyxTypeFactory.h"
#include "values/PyxValueEntry.h"
#include "values/ValueHelpers.h"

using namespace OV2;

namespace {

struct TypeRow {
    PyxDataType code;
    const char* name;
};

const std::vector<TypeRow> kTypes = {
    {PyxByte, "Byte"},
    {PyxUByte, "UByte"},
    {PyxWord, "Word"},
    {PyxUWord, "UWord"},
    {PyxLong, "Long"},
    {PyxULong, "ULong"},
    {PyxFloat32, "Float32"},
    {PyxFloat64, "Float64"},
    {PyxBlockType, "Block"},
    {PyxStringType, "String"},
    {PyxLong64, "Long64"},
    {PyxULong64, "ULong64"},
    {PyxBigBlockType, "BigBlock"},
    {PyxUnitsType, "Units"},
    {PyxPercentType, "Percent"},
    {PyxErrorType, "Error"},
};

} // namespace

TEST(TypeFactory, EachTypeHasOneFactoryWithItsName)
{
    for (const TypeRow& row : kTypes) {
        const PyxTypeFactoryBase& factory = getTypeFactory(row.code);
        EXPECT_EQ(&factory, &getTypeFactory(row.code)) << row.name;
        EXPECT_STREQ(row.name, factory.getTypeName());
        EXPECT_STREQ(row.name, getDataTypeName(row.code));
    }
}

TEST(TypeFactory, CodesNamingNoTypeAreRefused)
{
    for (const unsigned code : {13u, 124u, 128u, 255u}) {
        try {
            getTypeFactory(static_cast<PyxDataType>(code));
            ADD_FAILURE() << code;
        } catch (const UnknownTypeException& e) {
            EXPECT_STREQ("Unknown Rodevi type", e.what());
        }
        EXPECT_STREQ("UNKNOWN", getDataTypeName(static_cast<PyxDataType>(code)));
    }
    EXPECT_STREQ("Long", getTypeFactory(PyxLong).getTypeName());
}

// Every create operation makes an empty object of the factory's own type.
TEST(TypeFactory, CreateOperationsMakeEmptyObjectsOfTheirType)
{
    for (const TypeRow& row : kTypes) {
        const PyxTypeFactoryBase& factory = getTypeFactory(row.code);
        std::unique_ptr<AttributeBase> attribute(factory.createAttribute());
        EXPECT_EQ(row.code, attribute->getPyxDataType()) << row.name;
        EXPECT_EQ(0, attribute->getId()) << row.name;
        EXPECT_EQ("", attribute->getName()) << row.name;
        EXPECT_EQ(0u, attribute->getNumEnums()) << row.name;
        EXPECT_EQ(nullptr, attribute->getDefinition()) << row.name;
        EXPECT_EQ(PyxValue(row.code), attribute->getValueAsPyxValue()) << row.name;
        EXPECT_EQ(PyxValue(row.code), attribute->getMinAsPyxValue()) << row.name;
        EXPECT_EQ(PyxValue(row.code), attribute->getMaxAsPyxValue()) << row.name;

        std::unique_ptr<PyxValueEntryBase> entry(factory.createPyxValueEntry());
        EXPECT_EQ(row.code, entry->getPyxDataType()) << row.name;

        std::unique_ptr<AttributeDefinitionBase> definition(factory.createAttributeDefinition());
        EXPECT_EQ(row.code, definition->getPyxDataType()) << row.name;
        EXPECT_EQ(0u, definition->getUniqueId()) << row.name;
        EXPECT_EQ(17u, definition->getMemberType()) << row.name;

        std::unique_ptr<SVDefinitionBase> sv(factory.createSVDefinition());
        EXPECT_EQ(row.code, sv->getPyxDataType()) << row.name;

        std::unique_ptr<PropertyInstanceDefinitionBase> property(factory.createPropertyInstanceDefinition());
        EXPECT_EQ(row.code, property->getPyxDataType()) << row.name;
        EXPECT_EQ(20u, property->getMemberType()) << row.name;
        EXPECT_FALSE(property->hasScript()) << row.name;

        std::unique_ptr<DAParameterBase> parameter(factory.createDAParameter());
        EXPECT_EQ(row.code, parameter->getPyxDataType()) << row.name;

        std::unique_ptr<DAParameterValueDefinitionBase> value(factory.createDAParameterValueDefinition());
        EXPECT_EQ(row.code, value->getPyxDataType()) << row.name;
        EXPECT_EQ(19u, value->getMemberType()) << row.name;
    }
}

TEST(TypeFactory, MadeTextsAndNumbersStartEmpty)
{
    std::unique_ptr<SVDefinitionBase> sv(getTypeFactory(PyxStringType).createSVDefinition());
    auto* typed = dynamic_cast<SVDefinition<PyxString>*>(sv.get());
    ASSERT_NE(nullptr, typed);
    EXPECT_EQ("", typed->getMin());
    EXPECT_EQ("", typed->getMax());
    EXPECT_EQ("", typed->getDefault());

    std::unique_ptr<AttributeBase> units(getTypeFactory(PyxUnitsType).createAttribute());
    EXPECT_EQ(0.0, units->getValueAsDouble());
    EXPECT_EQ(0.0, units->getMinAsUnits());
    EXPECT_EQ(0.0, units->getMaxAsUnits());
    std::unique_ptr<AttributeBase> error(getTypeFactory(PyxErrorType).createAttribute());
    EXPECT_EQ("0", error->getValueAsString());
    EXPECT_EQ("0", error->getMaxAsString());
}
