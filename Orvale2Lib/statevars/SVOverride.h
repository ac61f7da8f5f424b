#ifndef OV2_SVOVERRIDE_H
#define OV2_SVOVERRIDE_H

#include <vector>

#include "text/PyxString.h"

namespace OV2 {

// One state variable's own minimum, maximum, default and enumeration texts.
// Once an SV has one, all four come from it; it holds copies, never links to
// the definition.
template <class T> class SVOverride {
public:
    SVOverride(const T& minValue, const T& maxValue, const T& defaultValue, const std::vector<PyxString>& enums)
        : m_min(minValue), m_max(maxValue), m_default(defaultValue), m_enums(enums)
    {
    }
    SVOverride(const SVOverride&) = delete;
    SVOverride& operator=(const SVOverride&) = delete;
    virtual ~SVOverride() = default;

    virtual T getMin() const { return m_min; }
    virtual T getMax() const { return m_max; }
    virtual T getDefault() const { return m_default; }
    virtual const std::vector<PyxString>& getEnums() const { return m_enums; }

    void setMin(const T& value) { m_min = value; }
    void setMax(const T& value) { m_max = value; }
    void setDefault(const T& value) { m_default = value; }
    void setEnums(const std::vector<PyxString>& enums) { m_enums = enums; }

private:
    T m_min;
    T m_max;
    T m_default;
    std::vector<PyxString> m_enums;
};

} // namespace OV2

#endif
