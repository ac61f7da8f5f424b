/*
 * Writes and reads the payloads of the answers. Fields travel without tags, so their order alone
 * gives them meaning, and a change to a SerializePayload needs the same change in its ReadPayload.
 * Most readers take all fields first and ask ReadFailed once at the end. Fields may then already
 * be overwritten, so the contents count only when ReadPayload returned true.
 */
#include "messages/Responses.h"

#include <cstring>

#include "brisant/RxMessageStream.h"
#include "brisant/TxMessageStream.h"
#include "messages/Requests.h"

int ProtocolInfoResponse::SerializePayload(TxMessageStream& s) const
{
    s.WriteByte(static_cast<char>(major));
    s.WriteByte(static_cast<char>(minor));
    s.WriteInt32(extra);
    // Three constant bytes end the payload. ReadPayload leaves them unread, so they have no part
    // in whether it succeeds.
    for (int i = 0; i < 3; ++i) {
        s.WriteByte(0x2A);
    }
    return 0;
}

bool ProtocolInfoResponse::ReadPayload(RxMessageStream& s)
{
    // The byte written as char -56 for a major of 200 comes back as 200.
    major = static_cast<unsigned char>(s.ReadByte());
    minor = static_cast<unsigned char>(s.ReadByte());
    extra = s.ReadInt32();
    return !s.ReadFailed();
}

int FailureResponse::SerializePayload(TxMessageStream& s) const
{
    s.WriteString(text.c_str());
    return 0;
}

bool FailureResponse::ReadPayload(RxMessageStream& s)
{
    text = s.ReadString();
    return !s.ReadFailed();
}

int AddressesResponse::SerializePayload(TxMessageStream& s) const
{
    // The count goes first, as no end mark follows the last address. The continuation is written
    // even when it is empty.
    s.WriteInt32(addresses.GetCount());
    for (auto* node = addresses.GetHead(); node != nullptr; node = node->next) {
        s.WriteAddress(node->element, true);
    }
    s.WriteAddress(continuation, true);
    return 0;
}

bool AddressesResponse::ReadPayload(RxMessageStream& s)
{
    // Without this, a second read into the same object would add to the old list.
    addresses.Clear();
    // With 3 bytes left, counts of 4 or -1 are refused before anything is appended. A count of 3
    // passes, but three one-byte addresses use up the message and reading the continuation then
    // fails.
    const int count = s.ReadInt32();
    // Each address takes at least its length byte: a count beyond the bytes
    // left cannot be right.
    if (count < 0 || static_cast<unsigned int>(count) > s.GetCount() - s.GetReadPosition()) {
        return false;
    }
    // Stops at the first failed read instead of appending up to count entries. The address that
    // failed is already in the list by then.
    for (int i = 0; i < count && !s.ReadFailed(); ++i) {
        addresses.Append(s.ReadAddress());
    }
    continuation = s.ReadAddress();
    return !s.ReadFailed();
}

int StringResponse::SerializePayload(TxMessageStream& s) const
{
    s.WriteString(text.c_str());
    return 0;
}

bool StringResponse::ReadPayload(RxMessageStream& s)
{
    text = s.ReadString();
    return !s.ReadFailed();
}

int FloatResponse::SerializePayload(TxMessageStream& s) const
{
    s.WriteFloat(value);
    return 0;
}

bool FloatResponse::ReadPayload(RxMessageStream& s)
{
    value = s.ReadFloat();
    return !s.ReadFailed();
}

int BoolResponse::SerializePayload(TxMessageStream& s) const
{
    s.WriteBool(value);
    return 0;
}

bool BoolResponse::ReadPayload(RxMessageStream& s)
{
    value = s.ReadBool();
    return !s.ReadFailed();
}

int SetParamValueResponse::SerializePayload(TxMessageStream& s) const
{
    s.WriteBool(accepted);
    s.WriteFloat(value);
    return 0;
}

bool SetParamValueResponse::ReadPayload(RxMessageStream& s)
{
    accepted = s.ReadBool();
    value = s.ReadFloat();
    return !s.ReadFailed();
}

int ParamInfoResponse::SerializePayload(TxMessageStream& s) const
{
    s.WriteFloat(minimum);
    s.WriteFloat(maximum);
    s.WriteFloat(defaultValue);
    s.WriteInt32(numTicks);
    s.WriteBool(hasTickText);
    s.WriteInt32(type);
    s.WriteBool(automatable);
    s.WriteString(name.c_str());
    s.WriteString(units.c_str());
    s.WriteCoordinate(dimensions);
    return 0;
}

bool ParamInfoResponse::ReadPayload(RxMessageStream& s)
{
    // The first three fields are all floats, so a swap on one side only would mix up the values
    // without making the read fail.
    minimum = s.ReadFloat();
    maximum = s.ReadFloat();
    defaultValue = s.ReadFloat();
    numTicks = s.ReadInt32();
    hasTickText = s.ReadBool();
    type = s.ReadInt32();
    automatable = s.ReadBool();
    name = s.ReadString();
    units = s.ReadString();
    dimensions = s.ReadCoordinate();
    return !s.ReadFailed();
}

int MeterInfoResponse::SerializePayload(TxMessageStream& s) const
{
    s.WriteFloat(minimum);
    s.WriteFloat(maximum);
    s.WriteInt32(numTicks);
    s.WriteBool(hasTickText);
    s.WriteInt32(type);
    s.WriteString(name.c_str());
    s.WriteString(units.c_str());
    s.WriteCoordinate(dimensions);
    return 0;
}

bool MeterInfoResponse::ReadPayload(RxMessageStream& s)
{
    minimum = s.ReadFloat();
    maximum = s.ReadFloat();
    numTicks = s.ReadInt32();
    hasTickText = s.ReadBool();
    type = s.ReadInt32();
    name = s.ReadString();
    units = s.ReadString();
    dimensions = s.ReadCoordinate();
    return !s.ReadFailed();
}

// Draws from the counter of Request although the class is a Response, so echoes and requests are
// numbered in one sequence.
EchoMessage::EchoMessage(char const* data, unsigned int n) : Response(kType, Request::TakeSerialNumber())
{
    // 200 bytes give a count of 120, and the last 80 are dropped without notice. data must have at
    // least count readable bytes.
    count = n < kMaxBytes ? n : kMaxBytes;
    std::memcpy(bytes, data, count);
}

int EchoMessage::SerializePayload(TxMessageStream& s) const
{
    s.WriteByte(static_cast<char>(count));
    s.Write(bytes, count);
    return 0;
}

bool EchoMessage::ReadPayload(RxMessageStream& s)
{
    // Read as unsigned, a length byte of 0xC8 is 200 and is refused. The limit keeps memcpy inside
    // the fixed array.
    const unsigned int n = static_cast<unsigned char>(s.ReadByte());
    if (s.ReadFailed() || n > kMaxBytes) {
        return false;
    }
    char const* data = s.ReadRawData(n);
    if (data == nullptr) {
        return false;
    }
    // Set after the last check, so a failed read leaves count and bytes as they were.
    count = n;
    std::memcpy(bytes, data, n);
    return true;
}
