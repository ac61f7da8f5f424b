#ifndef OV2_IATTRIBUTEDEFINITION_H
#define OV2_IATTRIBUTEDEFINITION_H

#include <cstdint>
#include <map>

#include "text/PyxString.h"
#include "values/PyxValue.h"

namespace OV2 {

// The only way an attribute reaches the definition that made it: the
// definition's unique id (to stream the attribute against its structure) and
// its design properties.
class IAttributeDefinition {
public:
    IAttributeDefinition() = default;
    IAttributeDefinition(const IAttributeDefinition&) = delete;
    IAttributeDefinition& operator=(const IAttributeDefinition&) = delete;
    virtual ~IAttributeDefinition() = default;

    virtual uint32_t getUniqueId() const = 0;
    virtual PyxValue getProperty(const PyxString& name, const PyxValue& defaultValue) const = 0;
    // The map becomes a copy of the definition's properties.
    virtual void getProperties(std::map<PyxString, PyxValue>& properties) const = 0;
};

} // namespace OV2

#endif
