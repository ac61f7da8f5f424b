#ifndef OV2_NETOBJECTADDRESS_H
#define OV2_NETOBJECTADDRESS_H

#include <cstdint>

#include "addresses/GlobalAddress.h"
#include "addresses/LocalObjectAddress.h"

namespace OV2 {

class PyxStream;

// A processing object of a device on the network, as a requester.
class NetObjectAddress : public GlobalAddress {
public:
    static constexpr int PROTOCOL = 0;

    NetObjectAddress() = default;
    NetObjectAddress(uint16_t device, uint8_t virtualDevice, uint32_t objectNumber)
        : m_device(device), m_object(virtualDevice, objectNumber)
    {
    }
    NetObjectAddress(uint16_t device, uint32_t packedObjectAddress) : m_device(device), m_object(packedObjectAddress) {}

    int getProtocol() const override { return PROTOCOL; }
    // Same kind, device and object; the session is not compared.
    bool equals(const GlobalAddress& other) const override;

    uint16_t getDevice() const { return m_device; }
    const LocalObjectAddress& getLocalObjectAddress() const { return m_object; }

    // UWord session, UWord device, UByte virtual device, ULong object number.
    void serialize(PyxStream& stream) const;
    void deserialize(PyxStream& stream);

    // Device and object; the session is not compared.
    bool operator==(const NetObjectAddress& other) const
    {
        return m_device == other.m_device && m_object == other.m_object;
    }

private:
    uint16_t m_device = 0;
    LocalObjectAddress m_object;
};

PyxStream& operator<<(PyxStream& stream, const NetObjectAddress& address);
PyxStream& operator>>(PyxStream& stream, NetObjectAddress& address);

} // namespace OV2

#endif
