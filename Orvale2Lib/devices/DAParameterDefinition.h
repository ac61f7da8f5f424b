#ifndef OV2_DAPARAMETERDEFINITION_H
#define OV2_DAPARAMETERDEFINITION_H

#include <cstdint>

#include "devices/DAParameter.h"
#include "text/PyxString.h"

namespace OV2 {

// One parameter of a device-abstraction type, as a DA file describes it: what
// every device abstraction of the type gets as a parameter of its own.
class DAParameterDefinitionBase {
public:
    DAParameterDefinitionBase(uint32_t id, const PyxString& name, uint32_t flags, uint32_t width, uint32_t height,
                              const PyxString& widthOption, const PyxString& heightOption)
        : m_name(name), m_id(id), m_width(width), m_height(height), m_flags(flags), m_widthOption(widthOption),
          m_heightOption(heightOption)
    {
    }
    DAParameterDefinitionBase(const DAParameterDefinitionBase&) = delete;
    DAParameterDefinitionBase& operator=(const DAParameterDefinitionBase&) = delete;
    virtual ~DAParameterDefinitionBase() = default;

    // A new parameter owned by the caller, every element at the default.
    virtual DAParameterBase* createParameter() const = 0;

    uint32_t getId() const { return m_id; }
    const PyxString& getName() const { return m_name; }
    uint32_t getWidth() const { return m_width; }
    uint32_t getHeight() const { return m_height; }
    const PyxString& getWidthOption() const { return m_widthOption; }
    const PyxString& getHeightOption() const { return m_heightOption; }
    uint32_t getFlags() const { return m_flags; }
    // Set by the port definitions of a DA file; 0 otherwise.
    void setPortType(uint32_t portType) { m_portType = portType; }

protected:
    uint32_t getPortType() const { return m_portType; }

private:
    PyxString m_name;
    uint32_t m_id;
    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_flags;
    PyxString m_widthOption;
    PyxString m_heightOption;
    uint32_t m_portType = 0;
};

// The definition of a parameter of one value type, with its bounds and default.
template <class T> class DAParameterDefinition : public DAParameterDefinitionBase {
public:
    DAParameterDefinition(uint32_t id, const PyxString& name, uint32_t flags, uint32_t width, uint32_t height,
                          const PyxString& widthOption, const PyxString& heightOption, const T& min, const T& max,
                          const T& defaultValue)
        : DAParameterDefinitionBase(id, name, flags, width, height, widthOption, heightOption), m_min(min), m_max(max),
          m_default(defaultValue)
    {
    }

    DAParameterBase* createParameter() const override
    {
        return new DAParameter<T>(getId(), getName(), getFlags(), getPortType(), getWidth(), getHeight(),
                                  getWidthOption(), getHeightOption(), m_min, m_max, m_default);
    }

private:
    T m_min;
    T m_max;
    T m_default;
};

} // namespace OV2

#endif
