#ifndef OV2_LOCALSVADDRESS_H
#define OV2_LOCALSVADDRESS_H

#include <cstdint>

#include "addresses/LocalObjectAddress.h"

namespace OV2 {

class PyxStream;

// A state variable of a processing object.
class LocalSVAddress {
public:
    constexpr LocalSVAddress() = default;
    constexpr LocalSVAddress(uint8_t virtualDevice, uint32_t objectNumber, uint16_t svId)
        : m_object(virtualDevice, objectNumber), m_id(svId)
    {
    }
    constexpr LocalSVAddress(const LocalObjectAddress& object, uint16_t svId) : m_object(object), m_id(svId) {}

    const LocalObjectAddress& getObjectAddress() const { return m_object; }
    uint8_t getVirtualDevice() const { return m_object.getVirtualDevice(); }
    uint32_t getObjectNumber() const { return m_object.getObjectNumber(); }
    uint16_t getSVId() const { return m_id; }

    // The id first (UWord), then the object part.
    void serialize(PyxStream& stream) const;
    void deserialize(PyxStream& stream);

    bool operator==(const LocalSVAddress& other) const { return m_object == other.m_object && m_id == other.m_id; }
    // Virtual device, then object number, then id, all unsigned.
    bool operator<(const LocalSVAddress& other) const
    {
        if (!(m_object == other.m_object))
            return m_object < other.m_object;
        return m_id < other.m_id;
    }

private:
    LocalObjectAddress m_object;
    uint16_t m_id = 0;
};

PyxStream& operator<<(PyxStream& stream, const LocalSVAddress& address);
PyxStream& operator>>(PyxStream& stream, LocalSVAddress& address);

} // namespace OV2

#endif
