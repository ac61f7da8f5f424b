/*
 * Writes the payloads of the requests, each as a fixed sequence of typed fields on a
 * TxMessageStream. No field names are sent, so the order of the writes is the wire format, and
 * reordering them changes the message. Every serialiser here returns 0, and none writes the type,
 * size or serial number.
 */
#include "messages/Requests.h"

#include "brisant/TxMessageStream.h"

template <Message::Type Code> int StringRequest<Code>::SerializePayload(TxMessageStream& s) const
{
    s.WriteString(m_text.c_str());
    return 0;
}

template <Message::Type Code> int AddressesRequest<Code>::SerializePayload(TxMessageStream& s) const
{
    s.WriteAddress(m_continuation, true);
    return 0;
}

template <Message::Type Code> int ValueRequest<Code>::SerializePayload(TxMessageStream& s) const
{
    s.WriteCoordinate(m_element);
    return 0;
}

template <Message::Type Code> int ValueTextRequest<Code>::SerializePayload(TxMessageStream& s) const
{
    s.WriteFloat(m_value);
    s.WriteCoordinate(m_element);
    return 0;
}

template <Message::Type Code> int TickValueTextRequest<Code>::SerializePayload(TxMessageStream& s) const
{
    s.WriteInt32(m_tick);
    return 0;
}

// The template bodies are visible only in this source, so each message code in use needs its
// instantiation here; a new one without it would fail to link.
template class StringRequest<Message::kNamedSubmoduleAddressRequest>;
template class StringRequest<Message::kNamedParamAddressRequest>;
template class StringRequest<Message::kNamedMeterAddressRequest>;
template class AddressesRequest<Message::kSubmoduleAddressesRequest>;
template class AddressesRequest<Message::kParamAddressesRequest>;
template class AddressesRequest<Message::kMeterAddressesRequest>;
template class ValueRequest<Message::kParamValueRequest>;
template class ValueRequest<Message::kMeterValueRequest>;
template class ValueTextRequest<Message::kParamValueTextRequest>;
template class ValueTextRequest<Message::kMeterValueTextRequest>;
template class TickValueTextRequest<Message::kParamTickValueTextRequest>;
template class TickValueTextRequest<Message::kMeterTickValueTextRequest>;

int AddModuleListenerRequest::SerializePayload(TxMessageStream& s) const
{
    // Nothing from the request itself is sent, just a constant 32-bit zero.
    s.WriteInt32(0);
    return 0;
}

int SetParamValueRequest::SerializePayload(TxMessageStream& s) const
{
    s.WriteFloat(m_value);
    s.WriteCoordinate(m_element);
    s.WriteAddress(m_context, true);
    s.WriteBool(m_flag);
    return 0;
}

int SendPOSpecRequest::SerializePayload(TxMessageStream& s) const
{
    s.WriteString(m_className.c_str());
    s.WriteString(m_label.c_str());
    return 0;
}

int SendPOSpecPropertyRequest::SerializePayload(TxMessageStream& s) const
{
    s.WriteString(m_label.c_str());
    s.WriteString(m_property->GetName().c_str());
    // Read once, so the tag sent and the branch taken agree. A long property holding 5 goes out as
    // label, name, 16-bit type, then 5 in 32 bits.
    const int type = m_property->GetType();
    s.WriteInt16(static_cast<short>(type));
    switch (type) {
    case CProperty::kStringType: s.WriteString(m_property->GetStringValue(nullptr).c_str()); break;
    case CProperty::kLongType: s.WriteInt32(m_property->GetLongValue(nullptr)); break;
    case CProperty::kFloatType: s.WriteFloat(m_property->GetFloatValue(nullptr)); break;
    // Other types still send their own tag, with a 16-bit 1 in place of a value.
    default: s.WriteInt16(1); break;
    }
    return 0;
}

int SendRouteRequest::SerializePayload(TxMessageStream& s) const
{
    // Each end is a string followed by its port: "a" port 0 to "b" port 1 goes out as a, 0, b, 1,
    // then m_last.
    s.WriteString(m_source.c_str());
    s.WriteInt32(m_sourcePort);
    s.WriteString(m_destination.c_str());
    s.WriteInt32(m_destinationPort);
    s.WriteInt32(m_last);
    return 0;
}
