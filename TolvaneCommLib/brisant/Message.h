#ifndef TOLVANE_MESSAGE_H
#define TOLVANE_MESSAGE_H

#include <atomic>

class RxMessageStream;
class TxMessageStream;

// The base of every Brisant request and response. On the wire, after the
// destination address: the type (one byte, 0x80..0xAA), the payload size
// (32-bit little-endian, at most 121), the serial number (16-bit little-endian)
// and the payload.
class Message {
public:
    enum Type : unsigned char {
        kProtocolInfoRequest = 0x80,
        kProtocolInfoResponse = 0x81,
        kSubmoduleAddressesRequest = 0x83,
        kParamAddressesRequest = 0x84,
        kMeterAddressesRequest = 0x85,
        kModuleNameRequest = 0x86,
        kParamNameRequest = 0x87,
        kMeterNameRequest = 0x88,
        kModulePathRequest = 0x89,
        kParamPathRequest = 0x8A,
        kMeterPathRequest = 0x8B,
        kNamedSubmoduleAddressRequest = 0x8C,
        kNamedParamAddressRequest = 0x8D,
        kNamedMeterAddressRequest = 0x8E,
        kAddModuleListenerRequest = 0x8F,
        kRemoveAllModuleListenersRequest = 0x91,
        kSetParamValueRequest = 0x92,
        kParamValueRequest = 0x93,
        kParamValueTextRequest = 0x94,
        kMeterValueRequest = 0x95,
        kMeterValueTextRequest = 0x96,
        kParamIsActiveRequest = 0x97,
        kMeterIsActiveRequest = 0x98,
        kParamTickValueTextRequest = 0x99,
        kMeterTickValueTextRequest = 0x9A,
        kParamInfoRequest = 0x9B,
        kMeterInfoRequest = 0x9C,
        kSuccessResponse = 0x9D,
        kFailureResponse = 0x9E,
        kAddressesResponse = 0x9F,
        kStringResponse = 0xA0,
        kFloatResponse = 0xA1,
        kBoolResponse = 0xA2,
        kSetParamValueResponse = 0xA3,
        kParamInfoResponse = 0xA4,
        kMeterInfoResponse = 0xA5,
        kSendPOSpecRequest = 0xA6,
        kSendPOSpecPropertyRequest = 0xA7,
        kSendRouteRequest = 0xA8,
        kSendReconfigureRequest = 0xA9,
        kEchoMessage = 0xAA,
        kFirstType = 0x80,
        kLastType = 0xAA,
    };

    // The next serial number to give out; 1 when the program starts.
    static std::atomic<unsigned short> _nextSerialNumber;

    Message(Type type, short serialNumber) : m_serialNumber(serialNumber), m_type(type) {}
    virtual ~Message() = default;

    // Writes the header and the payload after the address the sender wrote.
    // 0 on success; the payload writer's failure, or -1 when the message did
    // not fit the stream (its size field then stays 0).
    virtual int Serialize(TxMessageStream& stream) const;
    // 0 on success.
    virtual int SerializePayload(TxMessageStream& stream) const = 0;

    short GetSerialNumber() const { return m_serialNumber; }
    Type GetType() const { return m_type; }

    // Readers of a received header.
    static unsigned int GetType(RxMessageStream& stream);
    static unsigned int GetSize(RxMessageStream& stream);
    static unsigned int GetSerialNumber(RxMessageStream& stream);
    static void PeekTypeAndSize(RxMessageStream const* stream, unsigned int offset, Type* type, unsigned int* size);

protected:
    short m_serialNumber;
    Type m_type;
};

#endif
