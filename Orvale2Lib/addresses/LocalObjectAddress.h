#ifndef OV2_LOCALOBJECTADDRESS_H
#define OV2_LOCALOBJECTADDRESS_H

#include <cstdint>

namespace OV2 {

class PyxStream;

// A processing object inside the model: its virtual device and object number.
class LocalObjectAddress {
public:
    constexpr LocalObjectAddress() = default;
    constexpr LocalObjectAddress(uint8_t virtualDevice, uint32_t objectNumber)
        : m_virtualDevice(virtualDevice), m_objectNumber(objectNumber)
    {
    }
    // The packed form: virtual device in the top 8 bits, object number in the
    // low 24.
    constexpr explicit LocalObjectAddress(uint32_t packed)
        : m_virtualDevice(static_cast<uint8_t>(packed >> 24)), m_objectNumber(packed & 0xFFFFFF)
    {
    }

    uint8_t getVirtualDevice() const { return m_virtualDevice; }
    uint32_t getObjectNumber() const { return m_objectNumber; }

    // UByte virtual device, then ULong object number.
    void serialize(PyxStream& stream) const;
    void deserialize(PyxStream& stream);

    bool operator==(const LocalObjectAddress& other) const
    {
        return m_virtualDevice == other.m_virtualDevice && m_objectNumber == other.m_objectNumber;
    }
    bool operator<(const LocalObjectAddress& other) const
    {
        if (m_virtualDevice != other.m_virtualDevice)
            return m_virtualDevice < other.m_virtualDevice;
        return m_objectNumber < other.m_objectNumber;
    }

private:
    uint8_t m_virtualDevice = 0;
    uint32_t m_objectNumber = 0;
};

PyxStream& operator<<(PyxStream& stream, const LocalObjectAddress& address);
PyxStream& operator>>(PyxStream& stream, LocalObjectAddress& address);

// The node manager's virtual device and its object.
constexpr uint8_t NODE_MANAGER_VD_ID = 0;
constexpr LocalObjectAddress NodeManagerAddress(NODE_MANAGER_VD_ID, 0);

} // namespace OV2

#endif
