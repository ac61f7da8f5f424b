#ifndef OV2_PYXVALUEKEY_H
#define OV2_PYXVALUEKEY_H

#include <cstdint>

#include "text/PyxString.h"

namespace OV2 {

// Key of the settings maps: an SV, attribute or device abstraction named
// either by its 16-bit id or by its name. Every name key orders before every
// id key; names in ordinary string order, ids numerically. An id key and a
// name key never match each other.
class PyxValueKey {
public:
    PyxValueKey() = default;
    explicit PyxValueKey(uint16_t id) : m_id(id) {}
    explicit PyxValueKey(const PyxString& name) : m_name(name), m_isName(true) {}

    bool isName() const { return m_isName; }
    uint16_t getId() const { return m_id; }
    const PyxString& getName() const { return m_name; }

    bool operator<(const PyxValueKey& other) const
    {
        if (m_isName != other.m_isName)
            return m_isName;
        return m_isName ? m_name < other.m_name : m_id < other.m_id;
    }
    bool operator==(const PyxValueKey& other) const
    {
        return m_isName == other.m_isName && (m_isName ? m_name == other.m_name : m_id == other.m_id);
    }

private:
    uint16_t m_id = 0;
    PyxString m_name;
    bool m_isName = false;
};

} // namespace OV2

#endif
