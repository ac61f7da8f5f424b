#ifndef USBBRIDGE_PROPERTYCHANGEDNOTIFICATION_H
#define USBBRIDGE_PROPERTYCHANGEDNOTIFICATION_H

#include <string>

#include "properties/PropertyIDs.h"
#include "vitrel/VitrelMessageType.h"
#include "vitrel/VitrelOutputMessage.h"

// A property of the device changed: its (always empty) path, id and value.
class PropertyChangedNotification : public VitrelOutputMessage {
public:
    explicit PropertyChangedNotification(PropertyIDs::PropertyID id)
        : VitrelOutputMessage(VitrelMessageType::PropertyChangedNotification), m_id(id)
    {
    }
    int getPreferredBufferSize() const override { return 512; }

protected:
    void writeHead(VitrelTxMessageStream& stream) const;
    PropertyIDs::PropertyID m_id;
};

class IntPropertyChangedNotification : public PropertyChangedNotification {
public:
    IntPropertyChangedNotification(PropertyIDs::PropertyID id, int value) : PropertyChangedNotification(id), m_value(value)
    {
    }
    // Refuses (-1) an id outside the integer range.
    int serializePayload(VitrelTxMessageStream& stream) const override;

private:
    int m_value;
};

class StringPropertyChangedNotification : public PropertyChangedNotification {
public:
    StringPropertyChangedNotification(PropertyIDs::PropertyID id, std::string value)
        : PropertyChangedNotification(id), m_value(std::move(value))
    {
    }
    // Refuses (-1) an id outside the string range.
    int serializePayload(VitrelTxMessageStream& stream) const override;

private:
    std::string m_value;
};

#endif
