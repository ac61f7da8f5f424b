#include "connection/StatusResponses.h"

void writeVitrelString(VitrelTxMessageStream& stream, const std::string& text)
{
    stream.writeInt(static_cast<int>(text.size()));
    stream.write(text.data(), static_cast<unsigned>(text.size()));
}

int FailureResponse::serializeResponsePayload(VitrelTxMessageStream& stream) const
{
    writeVitrelString(stream, m_text);
    return 0;
}
