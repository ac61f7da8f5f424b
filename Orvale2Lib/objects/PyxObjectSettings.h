#ifndef OV2_PYXOBJECTSETTINGS_H
#define OV2_PYXOBJECTSETTINGS_H

#include <cstdint>
#include <map>

#include "objects/PyxValueKey.h"
#include "security/ObjectSecurityUserInstance.h"
#include "text/PyxString.h"
#include "values/PyxValue.h"

namespace OV2 {

// The instance properties of one device abstraction of an object.
struct ConfigDAInstance {
    std::map<PyxString, PyxValue> properties;
};

// The per-instance configuration of a processing object: initial SV and
// attribute values (by id or by name; the two never match each other),
// properties of the object and of its device abstractions, and per-user
// permission masks. A plain value: nothing in it refers to a live object.
class PyxObjectSettings {
public:
    using PropertyMap = std::map<PyxString, PyxValue>;
    using UserPermissionMap = std::map<PyxString, ObjectSecurityUserInstance>;

    void addSVValue(uint16_t svId, const PyxValue& value);
    void addSVValue(const PyxString& svName, const PyxValue& value);
    void addAttributeValue(uint16_t attributeId, const PyxValue& value);
    void addAttributeValue(const PyxString& attributeName, const PyxValue& value);
    bool findSVValue(uint16_t svId, PyxValue& out) const;
    bool findSVValue(const PyxString& svName, PyxValue& out) const;
    bool findAttributeValue(uint16_t attributeId, PyxValue& out) const;
    bool findAttributeValue(const PyxString& attributeName, PyxValue& out) const;
    // Every initial value, names before ids (the key order).
    const std::map<PyxValueKey, PyxValue>& getSVValues() const { return m_svValues; }
    const std::map<PyxValueKey, PyxValue>& getAttributeValues() const { return m_attributeValues; }

    void addProperty(const PyxString& name, const PyxValue& value);
    // Adds only the names not yet present.
    void addProperties(const PropertyMap& properties);
    const PropertyMap& getProperties() const { return m_properties; }

    void addDAProperties(const PyxString& daName, const PropertyMap& properties);
    // One shared empty map when the DA name has none.
    const PropertyMap& getDAProperties(const PyxString& daName) const;
    const std::map<PyxValueKey, ConfigDAInstance>& getDAInstances() const { return m_daProperties; }

    void addUserPermissions(const PyxString& userName, uint32_t mask);
    void addSVUserPermissions(const PyxString& userName, uint16_t svId, uint32_t mask);
    void addSVUserPermissions(const PyxString& userName, const PyxString& svName, uint32_t mask);
    const UserPermissionMap& getUserPermissions() const { return m_userPermissions; }

private:
    static bool find(const std::map<PyxValueKey, PyxValue>& map, const PyxValueKey& key, PyxValue& out);

    std::map<PyxValueKey, PyxValue> m_svValues;
    std::map<PyxValueKey, PyxValue> m_attributeValues;
    std::map<PyxValueKey, ConfigDAInstance> m_daProperties;
    PropertyMap m_properties;
    UserPermissionMap m_userPermissions;
};

} // namespace OV2

#endif
