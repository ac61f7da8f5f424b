#ifndef OV2_LOCALDEVICEABSTRACTIONADDRESS_H
#define OV2_LOCALDEVICEABSTRACTIONADDRESS_H

#include <cstdint>

#include "addresses/LocalObjectAddress.h"

namespace OV2 {

class PyxStream;

// A device abstraction of a processing object.
class LocalDeviceAbstractionAddress {
public:
    constexpr LocalDeviceAbstractionAddress() = default;
    constexpr LocalDeviceAbstractionAddress(uint8_t virtualDevice, uint32_t objectNumber, uint32_t deviceAbstractionId)
        : m_object(virtualDevice, objectNumber), m_id(deviceAbstractionId)
    {
    }
    constexpr LocalDeviceAbstractionAddress(const LocalObjectAddress& object, uint32_t deviceAbstractionId)
        : m_object(object), m_id(deviceAbstractionId)
    {
    }

    const LocalObjectAddress& getObjectAddress() const { return m_object; }
    uint8_t getVirtualDevice() const { return m_object.getVirtualDevice(); }
    uint32_t getObjectNumber() const { return m_object.getObjectNumber(); }
    uint32_t getDeviceAbstractionId() const { return m_id; }

    // The id first (ULong), then the object part.
    void serialize(PyxStream& stream) const;
    void deserialize(PyxStream& stream);

    // Virtual device, then object number, then id, all unsigned.
    bool operator<(const LocalDeviceAbstractionAddress& other) const
    {
        if (!(m_object == other.m_object))
            return m_object < other.m_object;
        return m_id < other.m_id;
    }

private:
    LocalObjectAddress m_object;
    uint32_t m_id = 0;
};

PyxStream& operator<<(PyxStream& stream, const LocalDeviceAbstractionAddress& address);
PyxStream& operator>>(PyxStream& stream, LocalDeviceAbstractionAddress& address);

} // namespace OV2

#endif
