#ifndef OV2_PYXTYPEFACTORY_H
#define OV2_PYXTYPEFACTORY_H

#include "values/PyxDataType.h"

namespace OV2 {

class AttributeBase;
class AttributeDefinitionBase;
class DAParameterBase;
class DAParameterValueDefinitionBase;
class PropertyInstanceDefinitionBase;
class PyxValueEntryBase;
class SVDefinitionBase;

// The bridge from a type code read off a stream to the typed classes: one
// factory per value type makes empty objects of that type, which then read
// themselves (deserialize). Every create operation returns a new object the
// caller owns; nothing is read, checked or converted.
class PyxTypeFactoryBase {
public:
    explicit PyxTypeFactoryBase(const char* typeName) : m_typeName(typeName) {}
    PyxTypeFactoryBase(const PyxTypeFactoryBase&) = delete;
    PyxTypeFactoryBase& operator=(const PyxTypeFactoryBase&) = delete;
    virtual ~PyxTypeFactoryBase() = default;

    virtual AttributeBase* createAttribute() const = 0;
    virtual PyxValueEntryBase* createPyxValueEntry() const = 0;
    virtual AttributeDefinitionBase* createAttributeDefinition() const = 0;
    virtual SVDefinitionBase* createSVDefinition() const = 0;
    virtual PropertyInstanceDefinitionBase* createPropertyInstanceDefinition() const = 0;
    virtual DAParameterBase* createDAParameter() const = 0;
    virtual DAParameterValueDefinitionBase* createDAParameterValueDefinition() const = 0;
    // Valid for the life of the process.
    const char* getTypeName() const { return m_typeName; }

private:
    const char* const m_typeName;
};

// The factory of one value type.
template <class T> class PyxTypeFactory final : public PyxTypeFactoryBase {
public:
    using PyxTypeFactoryBase::PyxTypeFactoryBase;

    AttributeBase* createAttribute() const override;
    PyxValueEntryBase* createPyxValueEntry() const override;
    AttributeDefinitionBase* createAttributeDefinition() const override;
    SVDefinitionBase* createSVDefinition() const override;
    PropertyInstanceDefinitionBase* createPropertyInstanceDefinition() const override;
    DAParameterBase* createDAParameter() const override;
    DAParameterValueDefinitionBase* createDAParameterValueDefinition() const override;
};

// The shared factory of a type code; UnknownTypeException ("Unknown Rodevi
// type") for a code that names no type. Safe from any thread: the sixteen
// factories are made once, together, on the first call.
const PyxTypeFactoryBase& getTypeFactory(PyxDataType code);

} // namespace OV2

#endif
