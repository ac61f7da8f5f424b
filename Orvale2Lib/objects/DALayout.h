#ifndef OV2_DALAYOUT_H
#define OV2_DALAYOUT_H

#include <cstdint>
#include <vector>

#include "objects/WireEnd.h"
#include "structure/LayoutDefinition.h"
#include "text/PyxString.h"
#include "values/DAParameterIndex.h"

namespace OV2 {

class PyxObject;
class StructureMember;

// One element of a signal-path layout: the expanded name of the port or DA it
// refers to, its own copy of the element definition and the DA parameter
// element it reaches.
class DALayoutElement {
public:
    // Member type answered by an element that has no definition.
    static constexpr uint32_t NO_DEFINITION = 21;

    DALayoutElement(const PyxString& name, StructureMember& definition, DAParameterIndex index);
    DALayoutElement(const DALayoutElement& other);
    DALayoutElement& operator=(const DALayoutElement& other);
    virtual ~DALayoutElement();

    virtual uint32_t getMemberType() const;
    const PyxString& getName() const { return m_name; }
    StructureMember* getDefinition() const { return m_definition; }
    const DAParameterIndex& getIndex() const { return m_index; }

private:
    // Stores a clone (through the member's stream form) of the member; the
    // previous definition is not released here.
    void setDefinition(const StructureMember& definition);

    PyxString m_name;
    StructureMember* m_definition = nullptr;
    DAParameterIndex m_index;
};

// A signal-path layout of an object: an ordered list of elements from which
// the object's internal wires are derived, either as one chain (single path)
// or by pairing the i-th signal sink with the i-th signal source (auto).
class DALayout {
public:
    DALayout() = default;
    explicit DALayout(LayoutType type) : m_type(type) {}
    DALayout(const DALayout&) = default;
    DALayout& operator=(const DALayout&) = default;
    ~DALayout() = default;

    LayoutType getType() const { return m_type; }
    const std::vector<DALayoutElement>& getElements() const { return m_elements; }
    void addElement(const PyxString& name, StructureMember& definition, DAParameterIndex index);

    // Adds this layout's wires for the object that owns it; a later entry for
    // an equal sink replaces the earlier one. Lookup failures propagate.
    void addInternalWires(PyxObject& object, WiringMap& wiring) const;
    void expandSinglePath(PyxObject& object, WiringMap& wiring) const;
    void expandAuto(PyxObject& object, WiringMap& wiring) const;

    static void decodeFromInput(PyxObject& object, const DALayoutElement& element, WireEnd& end);
    static void decodeToOutput(PyxObject& object, const DALayoutElement& element, WireEnd& end);
    static void decodeToDA(PyxObject& object, const DALayoutElement& element, WireEnd& end);
    static void decodeFromDA(PyxObject& object, const DALayoutElement& element, WireEnd& end);
    static void decodeLayoutDA(PyxObject& object, const DALayoutElement& element, WireEnd& inEnd, WireEnd& outEnd);

private:
    LayoutType m_type = LayoutSinglePath;
    std::vector<DALayoutElement> m_elements;
};

} // namespace OV2

#endif
