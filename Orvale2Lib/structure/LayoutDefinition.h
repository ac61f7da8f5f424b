#ifndef OV2_LAYOUTDEFINITION_H
#define OV2_LAYOUTDEFINITION_H

#include <cstdint>

#include "structure/StructureMember.h"
#include "text/PyxString.h"
#include "values/DAParameterIndex.h"

namespace OV2 {

enum LayoutType : uint32_t { LayoutSinglePath = 0, LayoutAuto = 1, LayoutUnknown = 2 };

// A signal-path layout of a class: its children are the layout elements
// below. Expanding it opens a fresh layout on the structure, expands the
// elements into it and hands the finished layout to the object.
class LayoutDefinition : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 10;
    static const PyxString singlePathString;
    static const PyxString autoString;
    static const PyxString unknownString;

    LayoutDefinition() = default;
    explicit LayoutDefinition(LayoutType type) : m_type(type) {}

    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    LayoutType getType() const { return m_type; }
    static PyxString getTypeName(LayoutType type);
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

private:
    LayoutType m_type = LayoutSinglePath;
};

// Where the signal enters: one of the object's input ports.
class FromInputDefinition : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 11;

    FromInputDefinition() = default;
    FromInputDefinition(const PyxString& name, unsigned int portType) : m_name(name), m_portType(portType) {}

    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    const PyxString& getName() const { return m_name; }
    uint32_t getPortType() const { return m_portType; }
    virtual PyxString toString(const PyxString& name, const DAParameterIndex& index) const;
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

private:
    PyxString m_name;
    uint32_t m_portType = 0;
};

// Where the signal leaves: one of the object's output ports.
class ToOutputDefinition : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 12;

    ToOutputDefinition() = default;
    ToOutputDefinition(const PyxString& name, unsigned int portType) : m_name(name), m_portType(portType) {}

    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    const PyxString& getName() const { return m_name; }
    uint32_t getPortType() const { return m_portType; }
    virtual PyxString toString(const PyxString& name, const DAParameterIndex& index) const;
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

private:
    PyxString m_name;
    uint32_t m_portType = 0;
};

// A device abstraction the signal passes through (in at one parameter, out
// at another).
class LayoutDADefinition : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 13;

    LayoutDADefinition() = default;
    LayoutDADefinition(const PyxString& name, const PyxString& inPortName, const PyxString& outPortName,
                       unsigned int inPortOffset, unsigned int outPortOffset)
        : m_name(name), m_inPortName(inPortName), m_outPortName(outPortName), m_inPortOffset(inPortOffset),
          m_outPortOffset(outPortOffset)
    {
    }

    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    const PyxString& getName() const { return m_name; }
    const PyxString& getInPortName() const { return m_inPortName; }
    const PyxString& getOutPortName() const { return m_outPortName; }
    uint32_t getInPortOffset() const { return m_inPortOffset; }
    uint32_t getOutPortOffset() const { return m_outPortOffset; }
    virtual PyxString toString(const PyxString& name, const DAParameterIndex& index) const;
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

private:
    PyxString m_name;
    PyxString m_inPortName;
    PyxString m_outPortName;
    uint32_t m_inPortOffset = 0;
    uint32_t m_outPortOffset = 0;
};

// Where the signal leaves into a device abstraction's input parameter.
class ToDADefinition : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 14;

    ToDADefinition() = default;
    ToDADefinition(const PyxString& name, const PyxString& inPortName, unsigned int inPortOffset)
        : m_name(name), m_inPortName(inPortName), m_inPortOffset(inPortOffset)
    {
    }

    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    const PyxString& getName() const { return m_name; }
    const PyxString& getInPortName() const { return m_inPortName; }
    uint32_t getInPortOffset() const { return m_inPortOffset; }
    virtual PyxString toString(const PyxString& name, const DAParameterIndex& index) const;
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

private:
    PyxString m_name;
    PyxString m_inPortName;
    uint32_t m_inPortOffset = 0;
};

// Where the signal enters from a device abstraction's output parameter.
class FromDADefinition : public StructureMember {
public:
    static constexpr uint32_t MEMBER_TYPE = 15;

    FromDADefinition() = default;
    FromDADefinition(const PyxString& name, const PyxString& outPortName, unsigned int outPortOffset)
        : m_name(name), m_outPortName(outPortName), m_outPortOffset(outPortOffset)
    {
    }

    uint32_t getMemberType() const override { return MEMBER_TYPE; }
    const PyxString& getName() const { return m_name; }
    const PyxString& getOutPortName() const { return m_outPortName; }
    uint32_t getOutPortOffset() const { return m_outPortOffset; }
    virtual PyxString toString(const PyxString& name, const DAParameterIndex& index) const;
    void expand(PyxObjectStructureBase* structure, ExpandInfo offsets, MemberInfo& memberInfo, bool evaluate) override;
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;

private:
    PyxString m_name;
    PyxString m_outPortName;
    uint32_t m_outPortOffset = 0;
};

} // namespace OV2

#endif
