#ifndef OV2_PORTDEFINITION_H
#define OV2_PORTDEFINITION_H

#include <cstdint>

#include "structure/DefinitionBase.h"

namespace OV2 {

class InputDefinition;
class OutputDefinition;
class PyxStream;

// What the input and output definitions share: a port name before group
// numbering and the bit mask of signal kinds the port carries. Expanding one
// opens the port on the structure (which adds it to the object), expands the
// members inside it so that they attach to that port, and closes it again.
class PortDefinitionBase : public DefinitionBase {
public:
    const PyxString& getName() const { return m_name; }
    uint32_t getPortType() const { return m_portType; }

    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;
    // The common member fields, then String name and ULong port type. Owner
    // and unique id are not written: they are numbered again after reading.
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

protected:
    PortDefinitionBase() = default;
    PortDefinitionBase(const PyxString& name, uint32_t portType) : m_name(name), m_portType(portType) {}

    // Opens (begin) or closes the port on the structure.
    virtual void onPort(PyxObjectStructureBase* structure, bool begin, const PyxString& fullName) = 0;

private:
    PyxString m_name;
    uint32_t m_portType = 0;
};

// Design member: an input port of the object.
class InputDefinition : public PortDefinitionBase {
public:
    static constexpr uint32_t MEMBER_TYPE = 8;

    InputDefinition() = default;
    InputDefinition(const PyxString& name, uint32_t portType) : PortDefinitionBase(name, portType) {}

    uint32_t getMemberType() const override { return MEMBER_TYPE; }

protected:
    void onPort(PyxObjectStructureBase* structure, bool begin, const PyxString& fullName) override;
};

// Design member: an output port of the object.
class OutputDefinition : public PortDefinitionBase {
public:
    static constexpr uint32_t MEMBER_TYPE = 9;

    OutputDefinition() = default;
    OutputDefinition(const PyxString& name, uint32_t portType) : PortDefinitionBase(name, portType) {}

    uint32_t getMemberType() const override { return MEMBER_TYPE; }

protected:
    void onPort(PyxObjectStructureBase* structure, bool begin, const PyxString& fullName) override;
};

} // namespace OV2

#endif
