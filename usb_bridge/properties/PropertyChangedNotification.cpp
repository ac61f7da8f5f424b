#include "properties/PropertyChangedNotification.h"

#include "connection/StatusResponses.h"

void PropertyChangedNotification::writeHead(VitrelTxMessageStream& stream) const
{
    stream.writeByte(0); // the empty property path
    stream.writeShort(static_cast<short>(m_id));
}

int IntPropertyChangedNotification::serializePayload(VitrelTxMessageStream& stream) const
{
    if (!PropertyIDs::isInt(m_id)) {
        return -1;
    }
    writeHead(stream);
    stream.writeInt(m_value);
    return 0;
}

int StringPropertyChangedNotification::serializePayload(VitrelTxMessageStream& stream) const
{
    if (!PropertyIDs::isString(m_id)) {
        return -1;
    }
    writeHead(stream);
    writeVitrelString(stream, m_value);
    return 0;
}
