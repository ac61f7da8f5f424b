#ifndef OV2_DEFINITIONBASE_H
#define OV2_DEFINITIONBASE_H

#include <cstdint>

#include "structure/StructureMember.h"

namespace OV2 {

class PyxObject;

// A design member that is found again after expansion: it knows the object
// whose structure holds it and a unique id numbering the definitions of that
// structure in tree order from 1.
class DefinitionBase : public StructureMember {
public:
    DefinitionBase() = default;

    // Takes the object and the counter as its unique id, then numbers its children.
    void initializeDefinitions(PyxObject* object, uint32_t& counter) override;
    DefinitionBase* getDefinition(uint32_t uniqueId) override;
    virtual uint32_t getUniqueId() const { return m_uniqueId; }

protected:
    // The owning object, or null before the structure was numbered.
    PyxObject* getObject() const { return m_object; }
    // Stream readers restore the id the definition was written with.
    void setUniqueId(uint32_t uniqueId) { m_uniqueId = uniqueId; }

private:
    PyxObject* m_object = nullptr;
    uint32_t m_uniqueId = 0;
};

} // namespace OV2

#endif
