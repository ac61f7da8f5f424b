#ifndef OV2_LOCALATTRIBUTEADDRESS_H
#define OV2_LOCALATTRIBUTEADDRESS_H

#include <cstdint>

#include "addresses/LocalObjectAddress.h"

namespace OV2 {

class PyxStream;

// An attribute of a processing object.
class LocalAttributeAddress {
public:
    constexpr LocalAttributeAddress() = default;
    constexpr LocalAttributeAddress(uint8_t virtualDevice, uint32_t objectNumber, uint16_t attributeId)
        : m_object(virtualDevice, objectNumber), m_id(attributeId)
    {
    }
    constexpr LocalAttributeAddress(const LocalObjectAddress& object, uint16_t attributeId)
        : m_object(object), m_id(attributeId)
    {
    }

    const LocalObjectAddress& getObjectAddress() const { return m_object; }
    uint8_t getVirtualDevice() const { return m_object.getVirtualDevice(); }
    uint32_t getObjectNumber() const { return m_object.getObjectNumber(); }
    uint16_t getAttributeId() const { return m_id; }

    // The id first (UWord), then the object part.
    void serialize(PyxStream& stream) const;
    void deserialize(PyxStream& stream);

    // Virtual device, then object number, then id, all unsigned.
    bool operator<(const LocalAttributeAddress& other) const
    {
        if (!(m_object == other.m_object))
            return m_object < other.m_object;
        return m_id < other.m_id;
    }

private:
    LocalObjectAddress m_object;
    uint16_t m_id = 0;
};

PyxStream& operator<<(PyxStream& stream, const LocalAttributeAddress& address);
PyxStream& operator>>(PyxStream& stream, LocalAttributeAddress& address);

} // namespace OV2

#endif
