#ifndef OV2_OBJECTCALLBACK_H
#define OV2_OBJECTCALLBACK_H

#include <cstdint>

#include "text/PyxString.h"

namespace OV2 {

class AttributeBase;
class GlobalAddress;
class ObjectCallbackOwner;
class PyxObject;
class PyxObjectPort;
class PyxValue;
class SVBase;

// Observer of one processing object's events. Type 0 observes every event
// of the object and of its descendants; type 1 observes the validation,
// change and lock events of the one SV of the object that getSVId names.
// The object does not own its observers.
class ObjectCallback {
public:
    ObjectCallback() = default;
    ObjectCallback(const ObjectCallback&) = delete;
    ObjectCallback& operator=(const ObjectCallback&) = delete;
    // Unregisters from the object it is registered with, if any.
    virtual ~ObjectCallback();

    // origin: the object whose SV or attribute the event is about.
    virtual void onSvChange(PyxObject& origin, SVBase& sv, bool changed, const GlobalAddress& requester);
    virtual void onSvValidate(PyxObject& origin, SVBase& sv, PyxValue& proposed, const GlobalAddress& requester);
    virtual void onSvAttributeChange(PyxObject& origin, SVBase& sv, uint16_t attributeId,
                                     const GlobalAddress& requester);
    virtual void onAttributeChange(PyxObject& origin, AttributeBase& attribute, const GlobalAddress& requester);
    virtual void onPortChange(PyxObject& origin, PyxObjectPort& port, const GlobalAddress& requester);
    virtual void startSensorRead(PyxObject& origin, SVBase& sv);
    virtual bool isLocked(PyxObject& origin, SVBase& sv, const GlobalAddress& requester);
    // Who disposes of the observer when its object goes away; null for none.
    virtual ObjectCallbackOwner* getOwner();
    virtual PyxString toString();
    virtual int getType() const;
    virtual uint16_t getSVId() const;

    // The object the observer is registered with; null while unregistered.
    PyxObject* getObject() const { return m_object; }
    bool isEnabled() const { return m_enabled != 0; }
    void setEnabled(bool enabled) { m_enabled = enabled ? 1u : 0u; }

private:
    friend class PyxObject;

    PyxObject* m_object = nullptr;
    uint32_t m_enabled = 1;
};

// Whoever creates observers that it must dispose of itself (the console).
class ObjectCallbackOwner {
public:
    virtual ~ObjectCallbackOwner() = default;
    virtual void destroyCallback(ObjectCallback* callback) = 0;
};

// Order of an object's observers: by type (signed), then by SV id.
struct CallbackCompare {
    bool operator()(const ObjectCallback* a, const ObjectCallback* b) const
    {
        const int typeA = a->getType();
        const int typeB = b->getType();
        return typeA != typeB ? typeA < typeB : a->getSVId() < b->getSVId();
    }
};

// A search key for an object's observer set; never registered.
class CallbackComparison : public ObjectCallback {
public:
    CallbackComparison(int type, uint16_t svId) : m_type(type), m_svId(svId) {}
    int getType() const override { return m_type; }
    uint16_t getSVId() const override { return m_svId; }

private:
    int m_type;
    uint16_t m_svId;
};

} // namespace OV2

#endif
