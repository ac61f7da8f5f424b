#ifndef USBBRIDGE_PROPERTYRESPONSES_H
#define USBBRIDGE_PROPERTYRESPONSES_H

#include <map>
#include <string>

#include "properties/PropertyIDs.h"
#include "vitrel/VitrelMessageType.h"
#include "vitrel/VitrelOutputMessage.h"

typedef std::map<PropertyIDs::PropertyID, int> IntPropertyTable;
typedef std::map<PropertyIDs::PropertyID, std::string> StringPropertyTable;

// The device's identity: four fixed numbers and two texts.
class WhoAmIResponse : public VitrelResponse {
public:
    WhoAmIResponse(int requestId, short first, short second, std::string guids, std::string name);
    int getPreferredBufferSize() const override { return 512; }
    int serializeResponsePayload(VitrelTxMessageStream& stream) const override;

private:
    short m_first;
    short m_second;
    std::string m_guids;
    std::string m_name;
};

// Copies of both property tables, each in ascending id order.
class GetPropertiesResponse : public VitrelResponse {
public:
    GetPropertiesResponse(int requestId, IntPropertyTable ints, StringPropertyTable strings);
    int getPreferredBufferSize() const override { return 4096; }
    int serializeResponsePayload(VitrelTxMessageStream& stream) const override;

private:
    IntPropertyTable m_ints;
    StringPropertyTable m_strings;
};

class GetIntPropertyResponse : public VitrelResponse {
public:
    GetIntPropertyResponse(int requestId, PropertyIDs::PropertyID id, int value)
        : VitrelResponse(VitrelMessageType::GetPropertyResponse, requestId), m_id(id), m_value(value)
    {
    }
    int getPreferredBufferSize() const override { return 4096; }
    int serializeResponsePayload(VitrelTxMessageStream& stream) const override;

private:
    PropertyIDs::PropertyID m_id;
    int m_value;
};

class GetStringPropertyResponse : public VitrelResponse {
public:
    GetStringPropertyResponse(int requestId, PropertyIDs::PropertyID id, std::string value)
        : VitrelResponse(VitrelMessageType::GetPropertyResponse, requestId), m_id(id), m_value(std::move(value))
    {
    }
    int getPreferredBufferSize() const override { return 4096; }
    int serializeResponsePayload(VitrelTxMessageStream& stream) const override;

private:
    PropertyIDs::PropertyID m_id;
    std::string m_value;
};

#endif
