#ifndef USBBRIDGE_EVENTNOTIFICATION_H
#define USBBRIDGE_EVENTNOTIFICATION_H

#include "vitrel/VitrelMessageType.h"
#include "vitrel/VitrelOutputMessage.h"

// An unprompted event: its id and a 64-bit value. No event id is defined yet.
class EventNotification : public VitrelOutputMessage {
public:
    enum EventID : int {};

    EventNotification(EventID id, unsigned long long value)
        : VitrelOutputMessage(VitrelMessageType::EventNotification), m_id(id), m_value(value)
    {
    }
    int getPreferredBufferSize() const override { return 512; }
    int serializePayload(VitrelTxMessageStream& stream) const override
    {
        stream.writeInt(m_id);
        stream.writeInt64(static_cast<long long>(m_value));
        return 0;
    }

private:
    EventID m_id;
    unsigned long long m_value;
};

#endif
