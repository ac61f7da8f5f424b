#ifndef USBBRIDGE_STATUSRESPONSES_H
#define USBBRIDGE_STATUSRESPONSES_H

#include <string>

#include "vitrel/VitrelMessageType.h"
#include "vitrel/VitrelOutputMessage.h"

// The request succeeded: the request id only.
class SuccessResponse : public VitrelResponse {
public:
    explicit SuccessResponse(int requestId) : VitrelResponse(VitrelMessageType::SuccessResponse, requestId) {}
    int getPreferredBufferSize() const override { return 16; }
    int serializeResponsePayload(VitrelTxMessageStream&) const override { return 0; }
};

// The request failed: the request id and an English text.
class FailureResponse : public VitrelResponse {
public:
    FailureResponse(int requestId, std::string text)
        : VitrelResponse(VitrelMessageType::FailureResponse, requestId), m_text(std::move(text))
    {
    }
    int getPreferredBufferSize() const override { return 256; }
    int serializeResponsePayload(VitrelTxMessageStream& stream) const override;
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

// Writes a string field: its s32 byte count, then the bytes.
void writeVitrelString(VitrelTxMessageStream& stream, const std::string& text);

#endif
