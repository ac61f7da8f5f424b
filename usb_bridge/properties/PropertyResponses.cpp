#include "properties/PropertyResponses.h"

#include "connection/StatusResponses.h"

WhoAmIResponse::WhoAmIResponse(int requestId, short first, short second, std::string guids, std::string name)
    : VitrelResponse(VitrelMessageType::WhoAmIResponse, requestId), m_first(first), m_second(second),
      m_guids(std::move(guids)), m_name(std::move(name))
{
}

int WhoAmIResponse::serializeResponsePayload(VitrelTxMessageStream& stream) const
{
    stream.writeShort(m_first);
    stream.writeShort(m_second);
    stream.writeShort(1);
    stream.writeShort(4096);
    writeVitrelString(stream, m_guids);
    writeVitrelString(stream, m_name);
    return 0;
}

GetPropertiesResponse::GetPropertiesResponse(int requestId, IntPropertyTable ints, StringPropertyTable strings)
    : VitrelResponse(VitrelMessageType::GetPropertiesResponse, requestId), m_ints(std::move(ints)),
      m_strings(std::move(strings))
{
}

int GetPropertiesResponse::serializeResponsePayload(VitrelTxMessageStream& stream) const
{
    stream.writeShort(static_cast<short>(m_ints.size()));
    for (const auto& entry : m_ints) {
        stream.writeShort(static_cast<short>(entry.first));
        stream.writeInt(entry.second);
    }
    stream.writeShort(static_cast<short>(m_strings.size()));
    for (const auto& entry : m_strings) {
        stream.writeShort(static_cast<short>(entry.first));
        writeVitrelString(stream, entry.second);
    }
    return 0;
}

int GetIntPropertyResponse::serializeResponsePayload(VitrelTxMessageStream& stream) const
{
    stream.writeShort(static_cast<short>(m_id));
    stream.writeInt(m_value);
    return 0;
}

int GetStringPropertyResponse::serializeResponsePayload(VitrelTxMessageStream& stream) const
{
    stream.writeShort(static_cast<short>(m_id));
    writeVitrelString(stream, m_value);
    return 0;
}
