#include "brisant/Message.h"

#include "brisant/RxMessageStream.h"
#include "brisant/TxMessageStream.h"

std::atomic<unsigned short> Message::_nextSerialNumber{1};

int Message::Serialize(TxMessageStream& stream) const
{
    stream.WriteByte(static_cast<char>(m_type));
    const unsigned int sizePosition = stream.GetCount();
    stream.WriteInt32(0);
    stream.WriteInt16(m_serialNumber);
    const unsigned int payloadStart = stream.GetCount();
    const int result = SerializePayload(stream);
    if (result != 0) {
        return result;
    }
    if (stream.Overflowed()) {
        return -1; // cut or discarded bytes: the message is not what was meant
    }
    stream.UpdateSize(sizePosition, stream.GetCount() - payloadStart);
    return 0;
}

unsigned int Message::GetType(RxMessageStream& stream) { return static_cast<unsigned char>(stream.ReadByte()); }

unsigned int Message::GetSize(RxMessageStream& stream) { return static_cast<unsigned int>(stream.ReadInt32()); }

unsigned int Message::GetSerialNumber(RxMessageStream& stream)
{
    return static_cast<unsigned short>(stream.ReadInt16());
}

void Message::PeekTypeAndSize(RxMessageStream const* stream, unsigned int offset, Type* type, unsigned int* size)
{
    *type = static_cast<Type>(static_cast<unsigned char>(stream->PeekByte(offset)));
    *size = static_cast<unsigned int>(stream->PeekInt32(offset + 1));
}
