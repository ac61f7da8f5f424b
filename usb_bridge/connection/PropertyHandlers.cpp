// The device's identity and its property tables.

#include <exception>

#include "connection/MutexHold.h"
#include "connection/StatusResponses.h"
#include "connection/VitrelConnection.h"
#include "properties/PropertyChangedNotification.h"
#include "properties/PropertyRequests.h"
#include "properties/PropertyResponses.h"

int VitrelConnection::SetIntProperty(PropertyIDs::PropertyID id, int value, bool force)
{
    if (!PropertyIDs::isInt(id)) {
        return -1;
    }
    {
        MutexHold hold(m_propertyLock);
        const auto found = m_intProperties.find(id);
        if (found == m_intProperties.end() || found->second != value) {
            m_intProperties[id] = value;
        } else if (!force) {
            return 0;
        }
    }
    sendMessage(IntPropertyChangedNotification(id, value));
    return 0;
}

int VitrelConnection::SetStringProperty(PropertyIDs::PropertyID id, const std::string& value, bool force)
{
    if (!PropertyIDs::isString(id)) {
        return -1;
    }
    {
        MutexHold hold(m_propertyLock);
        const auto found = m_stringProperties.find(id);
        if (found == m_stringProperties.end() || found->second != value) {
            m_stringProperties[id] = value;
        } else if (!force) {
            return 0;
        }
    }
    sendMessage(StringPropertyChangedNotification(id, value));
    return 0;
}

void VitrelConnection::handleWhoAmIRequest(const WhoAmIRequest& request)
{
    sendMessage(WhoAmIResponse(request.requestId(), 93, 3, "No GUIDs for Pelko", "Pelko"));
}

void VitrelConnection::handleGetPropertiesRequest(const GetPropertiesRequest& request)
{
    try {
        IntPropertyTable ints;
        StringPropertyTable strings;
        if (request.propertyPath.empty()) {
            MutexHold hold(m_propertyLock);
            ints = m_intProperties;
            strings = m_stringProperties;
        }
        sendMessage(GetPropertiesResponse(request.requestId(), std::move(ints), std::move(strings)));
    } catch (const std::exception& error) {
        SendFailureResponse(request, error.what());
    }
}

void VitrelConnection::handleGetPropertyRequest(const GetPropertyRequest& request)
{
    try {
        if (!request.propertyPath.empty()) {
            SendFailureResponse(request, "no properties exist for the given path");
            return;
        }
        MutexHold hold(m_propertyLock);
        if (PropertyIDs::isString(request.id)) {
            const auto found = m_stringProperties.find(request.id);
            if (found != m_stringProperties.end()) {
                sendMessage(GetStringPropertyResponse(request.requestId(), request.id, found->second));
                return;
            }
        } else {
            const auto found = m_intProperties.find(request.id);
            if (found != m_intProperties.end()) {
                sendMessage(GetIntPropertyResponse(request.requestId(), request.id, found->second));
                return;
            }
        }
        SendFailureResponse(request, "invalid property id");
    } catch (const std::exception& error) {
        SendFailureResponse(request, error.what());
    }
}

void VitrelConnection::handleSetPropertyRequest(const SetPropertyRequest& request)
{
    // The host reads the device's properties; it never changes them.
    SendFailureResponse(request, request.propertyPath.empty() ? "unable to set property" : "unsupported property path");
}
