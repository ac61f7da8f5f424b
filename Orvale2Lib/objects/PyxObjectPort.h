#ifndef OV2_PYXOBJECTPORT_H
#define OV2_PYXOBJECTPORT_H

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "text/PyxString.h"
#include "values/PyxValue.h"

namespace OV2 {

class DefinitionBase;
class PyxObjectStructureBase;
class PyxStream;

// Port-type mask bits (a port carries any combination; all bits is "Any").
constexpr uint32_t PORT_TYPE_AUDIO = 1;
constexpr uint32_t PORT_TYPE_LOGIC = 2;
constexpr uint32_t PORT_TYPE_SIGNAL_NAME = 4;
constexpr uint32_t PORT_TYPE_RESPONSE = 8;
constexpr uint32_t PORT_TYPE_ANY = 0xFFFFFFFF;

// One input or output port of an object: a value the object keeps a copy of.
// The definition (the class member the port was made from) belongs to the
// object's structure and is shared by copies.
class PyxObjectPort {
public:
    using PropertyMap = std::map<PyxString, PyxValue>;
    using SVEntry = std::pair<uint16_t, uint16_t>; // SV id, SV class id

    explicit PyxObjectPort(DefinitionBase* definition = nullptr);
    PyxObjectPort(const PyxString& name, uint32_t supportedTypes, DefinitionBase* definition);
    PyxObjectPort(const PyxObjectPort&) = default;
    PyxObjectPort& operator=(const PyxObjectPort&) = default;
    virtual ~PyxObjectPort() = default;

    const PyxString& getName() const { return m_name; }
    const PyxString& getDisplayName() const { return m_displayName; }
    void setDisplayName(const PyxString& name) { m_displayName = name; }
    uint32_t getSupportedTypes() const { return m_supportedTypes; }
    virtual DefinitionBase* getDefinition() const { return m_definition; }

    void setInstanceProperty(const PyxString& name, const PyxValue& value);
    void addInstanceProperties(const PropertyMap& properties);
    // The instance value, else the definition's, else the default.
    PyxValue getProperty(const PyxString& name, const PyxValue& defaultValue) const;
    // The definition's properties, completed by the instance ones it lacks.
    void getProperties(PropertyMap& out) const;

    // At most one SV per SV class: DuplicateSVException naming the SV id.
    void addSV(uint16_t svId, uint16_t svClassId);
    // BadSVException naming the class id when no SV of that class belongs here.
    uint16_t findSV(uint16_t svClassId) const;
    const std::vector<SVEntry>& getSVs() const { return m_svs; }

    virtual void serialize(PyxStream& stream) const;
    // Follows the stream's format version; a definition id the structure does
    // not know fails.
    virtual void deserialize(PyxStream& stream, PyxObjectStructureBase& structure);
    // The same for an object without a class structure (no definition known).
    void deserialize(PyxStream& stream, PyxObjectStructureBase* structure);

private:
    PyxString m_name;
    PyxString m_displayName;
    uint32_t m_supportedTypes = 0;
    DefinitionBase* m_definition = nullptr;
    PropertyMap m_properties;
    std::vector<SVEntry> m_svs;
};

} // namespace OV2

#endif
