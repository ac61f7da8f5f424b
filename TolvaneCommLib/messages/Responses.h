/*
 * Models the answers as message classes with public fields. A receiver constructs an object and
 * lets ReadPayload fill it; a sender sets the fields and calls SerializePayload. ReadPayload is
 * virtual, so code holding a Response can decode it without knowing the concrete class, while
 * kType gives a class's code before an object exists. The serial number comes from the
 * constructor, and reading a payload does not change it.
 */
#ifndef TOLVANE_RESPONSES_H
#define TOLVANE_RESPONSES_H

#include "brisant/BrisantAddress.h"
#include "brisant/Coordinate.h"
#include "brisant/Message.h"
#include "strings/SinglyLinkedList.h"
#include "strings/TolvaneString.h"

// A forward declaration is enough, since only references to the stream appear below.
class RxMessageStream;

// The DSP's answers. Each class reads its payload fields in order
// (ReadPayload, false when a field reaches past the message) and writes the
// same payload (SerializePayload), the form the DSP sends.
class Response : public Message {
public:
    Response(Type type, short serialNumber) : Message(type, serialNumber) {}
    // Reads from the stream's current position, so the stream must stand at the start of the
    // payload.
    virtual bool ReadPayload(RxMessageStream& stream) = 0;
};

class ProtocolInfoResponse : public Response {
public:
    static constexpr Type kType = kProtocolInfoResponse;
    explicit ProtocolInfoResponse(short serial = 0) : Response(kType, serial) {}
    int SerializePayload(TxMessageStream& stream) const override;
    bool ReadPayload(RxMessageStream& stream) override;
    // Each half of the version is one unsigned byte in the payload, so it ranges from 0 to 255.
    unsigned char major = 0;
    unsigned char minor = 0;
    int32_t extra = 0; // not interpreted
};

class SuccessResponse : public Response {
public:
    static constexpr Type kType = kSuccessResponse;
    explicit SuccessResponse(short serial = 0) : Response(kType, serial) {}
    int SerializePayload(TxMessageStream&) const override { return 0; }
    // Succeeds without looking at the stream: the message's type is the whole answer, and bytes
    // that might follow are ignored.
    bool ReadPayload(RxMessageStream&) override { return true; }
};

class FailureResponse : public Response {
public:
    static constexpr Type kType = kFailureResponse;
    // The defaults serve an object that is to be read into; one that is to be sent gets its text
    // here.
    explicit FailureResponse(short serial = 0, Tolvane::String const& failure = Tolvane::String())
        : Response(kType, serial), text(failure)
    {
    }
    int SerializePayload(TxMessageStream& stream) const override;
    bool ReadPayload(RxMessageStream& stream) override;
    Tolvane::String text;
};

class AddressesResponse : public Response {
public:
    static constexpr Type kType = kAddressesResponse;
    explicit AddressesResponse(short serial = 0) : Response(kType, serial) {}
    int SerializePayload(TxMessageStream& stream) const override;
    bool ReadPayload(RxMessageStream& stream) override;
    // One page of the listing; ReadPayload replaces it and does not add to it.
    Tolvane::SinglyLinkedList<CBrisantAddress> addresses;
    CBrisantAddress continuation; // empty when the listing is complete
};

class StringResponse : public Response {
public:
    static constexpr Type kType = kStringResponse;
    explicit StringResponse(short serial = 0, Tolvane::String const& answer = Tolvane::String())
        : Response(kType, serial), text(answer)
    {
    }
    int SerializePayload(TxMessageStream& stream) const override;
    bool ReadPayload(RxMessageStream& stream) override;
    Tolvane::String text;
};

class FloatResponse : public Response {
public:
    static constexpr Type kType = kFloatResponse;
    // Sets value in every case, which matters because the member has no initializer of its own.
    explicit FloatResponse(short serial = 0, float held = 0) : Response(kType, serial), value(held) {}
    int SerializePayload(TxMessageStream& stream) const override;
    bool ReadPayload(RxMessageStream& stream) override;
    float value;
};

class BoolResponse : public Response {
public:
    static constexpr Type kType = kBoolResponse;
    explicit BoolResponse(short serial = 0, bool answer = false) : Response(kType, serial), value(answer) {}
    int SerializePayload(TxMessageStream& stream) const override;
    bool ReadPayload(RxMessageStream& stream) override;
    bool value;
};

class SetParamValueResponse : public Response {
public:
    static constexpr Type kType = kSetParamValueResponse;
    explicit SetParamValueResponse(short serial = 0) : Response(kType, serial) {}
    int SerializePayload(TxMessageStream& stream) const override;
    bool ReadPayload(RxMessageStream& stream) override;
    // Starts as false, so an answer that has not been read does not pass for an acceptance.
    bool accepted = false;
    float value = 0; // what the DSP now holds
};

class ParamInfoResponse : public Response {
public:
    static constexpr Type kType = kParamInfoResponse;
    explicit ParamInfoResponse(short serial = 0) : Response(kType, serial) {}
    int SerializePayload(TxMessageStream& stream) const override;
    bool ReadPayload(RxMessageStream& stream) override;
    float minimum = 0;
    float maximum = 0;
    float defaultValue = 0;
    int32_t numTicks = 0;
    bool hasTickText = false;
    // Kept as the plain number from the payload, without a check against known types.
    int32_t type = 0;
    bool automatable = false;
    Tolvane::String name;
    Tolvane::String units;
    Coordinate dimensions;
};

// Has the fields of ParamInfoResponse without defaultValue and automatable. The layouts part at
// the third field, a float there and an int32 here, so one class cannot read the other's payload.
class MeterInfoResponse : public Response {
public:
    static constexpr Type kType = kMeterInfoResponse;
    explicit MeterInfoResponse(short serial = 0) : Response(kType, serial) {}
    int SerializePayload(TxMessageStream& stream) const override;
    bool ReadPayload(RxMessageStream& stream) override;
    float minimum = 0;
    float maximum = 0;
    int32_t numTicks = 0;
    bool hasTickText = false;
    int32_t type = 0;
    Tolvane::String name;
    Tolvane::String units;
    Coordinate dimensions;
};

// Both a request and its own answer: a count (at most 120) and that many bytes.
class EchoMessage : public Response {
public:
    // The constructor that takes data is defined in Responses.cpp because it needs Request, and
    // Requests.h already includes this header.
    static constexpr Type kType = kEchoMessage;
    // The length travels in one byte, so a limit above 255 would need a wider count in both
    // payload methods.
    static constexpr unsigned int kMaxBytes = 120;
    using ResponseType = EchoMessage;
    // A request: takes the next serial number. More than 120 bytes are cut.
    EchoMessage(char const* bytes, unsigned int count);
    // For an echo to be read: uses the given serial number, leaves the shared counter alone and
    // holds no bytes until ReadPayload succeeds.
    explicit EchoMessage(short serial = 0) : Response(kType, serial) {}
    int SerializePayload(TxMessageStream& stream) const override;
    bool ReadPayload(RxMessageStream& stream) override;
    unsigned int count = 0;
    // Only the first count bytes mean anything. After a shorter echo is read, the rest still holds
    // older data, and no terminating zero is added.
    char bytes[kMaxBytes] = {};
};

#endif
