#ifndef OV2_ISVDEFINITION_H
#define OV2_ISVDEFINITION_H

#include <cstdint>
#include <map>
#include <vector>

#include "text/PyxString.h"

namespace OV2 {

class PyxValue;
class PyxObject;
class ControlLawBase;
template <class T> class ControlLaw;

// The only way a state variable reaches its definition: the shared data that
// does not depend on the value type.
class ISVDefinitionBase {
public:
    ISVDefinitionBase() = default;
    ISVDefinitionBase(const ISVDefinitionBase&) = delete;
    ISVDefinitionBase& operator=(const ISVDefinitionBase&) = delete;
    virtual ~ISVDefinitionBase() = default;

    virtual uint32_t getUniqueId() const = 0;
    virtual uint16_t getId() const = 0;
    virtual bool isMemberOfGroup(uint32_t groupId) const = 0;
    virtual uint16_t getClassId() const = 0;
    virtual const ControlLawBase& getControlLawBase() const = 0;
    virtual PyxString getName() const = 0;
    virtual PyxString getName(uint16_t svId) const = 0;
    virtual PyxString getAlias() const = 0;
    virtual uint32_t getFlags() const = 0;
    virtual uint16_t getDefaultInstanceFlags() const = 0;
    virtual const std::vector<PyxString>& getEnums() const = 0;
    virtual PyxObject& getOwner() const = 0;
    virtual PyxValue getProperty(const PyxString& name, const PyxValue& defaultValue) const = 0;
    virtual void getProperties(std::map<PyxString, PyxValue>& properties) const = 0;
};

// The typed half: limits, default and the typed control law.
template <class T> class ISVDefinition : public ISVDefinitionBase {
public:
    virtual T getDefault() const = 0;
    virtual T getMin() const = 0;
    virtual T getMax() const = 0;
    virtual const ControlLaw<T>& getControlLaw() const = 0;
};

} // namespace OV2

#endif
