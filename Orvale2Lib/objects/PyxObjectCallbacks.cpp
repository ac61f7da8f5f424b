#include "objects/PyxObject.h"

#include <algorithm>

#include "exceptions/Exceptions.h"
#include "statevars/SVBase.h"

// The observer registry of the processing object and its dispatch.
//
// Handlers may add or remove observers (their own or others) while a dispatch
// runs, and may delete the observers they remove. Dispatch therefore walks a
// copy of the range taken at its start and, before each call, checks by
// address alone that the observer is still registered here; an observer that
// was removed (and maybe deleted) is skipped without being touched. Observers
// added during a dispatch are first called by the next one.

namespace OV2 {

void PyxObject::addCallback(ObjectCallback* callback)
{
    if (isRegistered(callback))
        return;
    if (callback->m_object != nullptr)
        throw OV2Exception("Callback already part of a PyxObject");
    callback->m_object = this;
    m_callbacks.insert(callback);
    callbacksChanged();
}

void PyxObject::removeCallback(ObjectCallback* callback)
{
    // Found by address, never through the ordering: this also runs from the
    // observer's base destructor, when its own type and SV id are gone.
    const auto it = std::find(m_callbacks.begin(), m_callbacks.end(), callback);
    if (it == m_callbacks.end())
        return;
    m_callbacks.erase(it);
    callback->m_object = nullptr;
    callbacksChanged();
}

bool PyxObject::isRegistered(const ObjectCallback* callback) const
{
    return std::find(m_callbacks.begin(), m_callbacks.end(), callback) != m_callbacks.end();
}

void PyxObject::callbacksChanged()
{
    CallbackComparison objectWide(0, 0);
    m_objectCallbackRange = m_callbacks.equal_range(&objectWide);
    m_svCallbackRange = CallbackRange(m_callbacks.end(), m_callbacks.end());
}

PyxObject::CallbackRange PyxObject::getCallbackRange(uint16_t svId)
{
    if (m_svCallbackRange.first != m_svCallbackRange.second && (*m_svCallbackRange.first)->getSVId() == svId)
        return m_svCallbackRange;
    CallbackComparison key(1, svId);
    const CallbackRange range(m_callbacks.lower_bound(&key), m_callbacks.upper_bound(&key));
    if (range.first == m_callbacks.end() || (*range.first)->getSVId() != svId || range.first == range.second)
        return CallbackRange(m_callbacks.end(), m_callbacks.end());
    m_svCallbackRange = range;
    return range;
}

std::vector<ObjectCallback*> PyxObject::snapshot(CallbackSet::iterator first, CallbackSet::iterator last) const
{
    return std::vector<ObjectCallback*>(first, last);
}

void PyxObject::doCallbackOnSvValidate(PyxObject& origin, SVBase& sv, PyxValue& proposed,
                                       const GlobalAddress& requester)
{
    for (ObjectCallback* callback : snapshot(m_objectCallbackRange.first, m_objectCallbackRange.second)) {
        if (isRegistered(callback) && callback->isEnabled())
            callback->onSvValidate(origin, sv, proposed, requester);
    }
    if (&origin != this)
        return;
    const CallbackRange range = getCallbackRange(sv.getId());
    for (ObjectCallback* callback : snapshot(range.first, range.second)) {
        if (isRegistered(callback) && callback->isEnabled())
            callback->onSvValidate(origin, sv, proposed, requester);
    }
}

void PyxObject::doCallbackOnSvChange(PyxObject& origin, SVBase& sv, bool changed, const GlobalAddress& requester)
{
    for (ObjectCallback* callback : snapshot(m_objectCallbackRange.first, m_objectCallbackRange.second)) {
        if (isRegistered(callback) && callback->isEnabled())
            callback->onSvChange(origin, sv, changed, requester);
    }
    if (&origin != this)
        return;
    const CallbackRange range = getCallbackRange(sv.getId());
    for (ObjectCallback* callback : snapshot(range.first, range.second)) {
        if (isRegistered(callback) && callback->isEnabled())
            callback->onSvChange(origin, sv, changed, requester);
    }
}

void PyxObject::doCallbackOnSvAttributeChange(PyxObject& origin, SVBase& sv, uint16_t attributeId,
                                              const GlobalAddress& requester)
{
    for (ObjectCallback* callback : snapshot(m_callbacks.begin(), m_callbacks.end())) {
        if (isRegistered(callback) && callback->isEnabled())
            callback->onSvAttributeChange(origin, sv, attributeId, requester);
    }
}

void PyxObject::doCallbackOnAttributeChange(PyxObject& origin, AttributeBase& attribute, const GlobalAddress& requester)
{
    for (ObjectCallback* callback : snapshot(m_callbacks.begin(), m_callbacks.end())) {
        if (isRegistered(callback) && callback->isEnabled())
            callback->onAttributeChange(origin, attribute, requester);
    }
}

void PyxObject::doCallbackOnPortChange(PyxObject& origin, PyxObjectPort& port, const GlobalAddress& requester)
{
    for (ObjectCallback* callback : snapshot(m_callbacks.begin(), m_callbacks.end())) {
        if (isRegistered(callback) && callback->isEnabled())
            callback->onPortChange(origin, port, requester);
    }
}

} // namespace OV2
