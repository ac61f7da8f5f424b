#include "objects/ObjectCallback.h"

#include "objects/PyxObject.h"

namespace OV2 {

ObjectCallback::~ObjectCallback()
{
    if (m_object != nullptr)
        m_object->removeCallback(this);
}

void ObjectCallback::onSvChange(PyxObject&, SVBase&, bool, const GlobalAddress&) {}

void ObjectCallback::onSvValidate(PyxObject&, SVBase&, PyxValue&, const GlobalAddress&) {}

void ObjectCallback::onSvAttributeChange(PyxObject&, SVBase&, uint16_t, const GlobalAddress&) {}

void ObjectCallback::onAttributeChange(PyxObject&, AttributeBase&, const GlobalAddress&) {}

void ObjectCallback::onPortChange(PyxObject&, PyxObjectPort&, const GlobalAddress&) {}

void ObjectCallback::startSensorRead(PyxObject&, SVBase&) {}

bool ObjectCallback::isLocked(PyxObject&, SVBase&, const GlobalAddress&) { return false; }

ObjectCallbackOwner* ObjectCallback::getOwner() { return nullptr; }

PyxString ObjectCallback::toString() { return PyxString("Callback"); }

int ObjectCallback::getType() const { return 0; }

uint16_t ObjectCallback::getSVId() const { return 0; }

} // namespace OV2
