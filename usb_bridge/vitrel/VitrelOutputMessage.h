#ifndef USBBRIDGE_VITRELOUTPUTMESSAGE_H
#define USBBRIDGE_VITRELOUTPUTMESSAGE_H

#include "vitrel/VitrelTxMessageStream.h"

// Everything the device sends: a type and a payload the subclass writes.
class VitrelOutputMessage {
public:
    explicit VitrelOutputMessage(int messageType) : m_messageType(messageType) {}
    virtual ~VitrelOutputMessage() = default;
    // A size hint; the send path always has the whole transmit buffer.
    virtual int getPreferredBufferSize() const = 0;
    // 0 for success; anything else stops the send.
    virtual int serializePayload(VitrelTxMessageStream& stream) const = 0;
    // True for a response to a request (it carries the request id).
    virtual bool isResponse() const { return false; }
    int messageType() const { return m_messageType; }

private:
    int m_messageType;
};

// A response: the request id it answers, then its own fields.
class VitrelResponse : public VitrelOutputMessage {
public:
    VitrelResponse(int messageType, int requestId) : VitrelOutputMessage(messageType), m_requestId(requestId) {}
    int serializePayload(VitrelTxMessageStream& stream) const override
    {
        stream.writeInt(m_requestId);
        return serializeResponsePayload(stream);
    }
    virtual int serializeResponsePayload(VitrelTxMessageStream& stream) const = 0;
    bool isResponse() const override { return true; }
    int requestId() const { return m_requestId; }

private:
    int m_requestId;
};

#endif
