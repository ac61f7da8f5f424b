#include "statevars/SVBase.h"

#include "addresses/InternalAddress.h"
#include "addresses/LocalObjectAddress.h"
#include "addresses/LocalSVAddress.h"
#include "exceptions/Exceptions.h"
#include "laws/ControlLawBase.h"
#include "objects/PyxObject.h"
#include "streams/PyxStream.h"
#include "values/PyxValue.h"

namespace OV2 {

const PyxString SVBase::ATTRIBUTE_NAME_MIN("Min");
const PyxString SVBase::ATTRIBUTE_NAME_MAX("Max");
const PyxString SVBase::ATTRIBUTE_NAME_INSTANCE_NAME("Instance_Name");
const PyxString SVBase::ATTRIBUTE_NAME_FLAGS("Flags");
const PyxString SVBase::ATTRIBUTE_NAME_DEFAULT("Default");
const PyxString SVBase::ATTRIBUTE_NAME_INSTANCE_FLAGS("Instance_Flags");

SVBase::SVBase(uint16_t id, uint16_t instanceFlags) : m_id(id), m_instanceFlags(instanceFlags) {}

SVBase::~SVBase() = default;

void SVBase::initBase(const PyxString& name, const PyxString& alias)
{
    setName(name);
    setAlias(alias);
}

void SVBase::setName(const PyxString& name) { m_instanceName = std::make_unique<PyxString>(name); }

void SVBase::setAlias(const PyxString& alias)
{
    if (alias.empty())
        m_alias.reset();
    else
        m_alias = std::make_unique<PyxString>(alias);
}

PyxString SVBase::getName() const { return m_instanceName ? *m_instanceName : PyxString(); }

PyxString SVBase::getAlias() const { return m_alias ? *m_alias : PyxString(); }

LocalSVAddress SVBase::getLocalSVAddress() const { return LocalSVAddress(getOwner().getLocalAddress(), m_id); }

const OutValueBase& SVBase::getMinOutValue() const { return getControlLawBase().getMinOutValue(); }

const OutValueBase& SVBase::getMaxOutValue() const { return getControlLawBase().getMaxOutValue(); }

const std::vector<PyxValue>& SVBase::getSuggestedScaleMarks() const
{
    return getControlLawBase().getSuggestedScaleMarks();
}

bool SVBase::isSensor() const { return (getFlags() & FLAG_SENSOR) != 0; }
bool SVBase::isInPresets() const { return (getFlags() & FLAG_IN_PRESETS) != 0; }
bool SVBase::isInCurrent() const { return (getFlags() & FLAG_IN_CURRENT) != 0; }
bool SVBase::isEvent() const { return (getFlags() & FLAG_EVENT) != 0; }
bool SVBase::noInitialSet() const { return (getFlags() & FLAG_NO_INITIAL_SET) != 0; }
bool SVBase::isEnabled() const { return (m_instanceFlags & INSTANCE_FLAG_ENABLED) != 0; }
bool SVBase::usesMinOut() const { return (m_instanceFlags & INSTANCE_FLAG_USE_MIN_OUT) != 0; }
bool SVBase::usesMaxOut() const { return (m_instanceFlags & INSTANCE_FLAG_USE_MAX_OUT) != 0; }

void SVBase::checkWriteRight(const GlobalAddress& requester) const
{
    if (!getOwner().checkSVPermissions(requester, m_id, RIGHT_WRITE))
        throw SecurityException("user cannot set sv");
}

void SVBase::storeInstanceFlags(uint16_t flags, const GlobalAddress& requester)
{
    m_instanceFlags = flags;
    getOwner().onSvAttributeChange(*this, ATTRIBUTE_ID_INSTANCE_FLAGS, requester);
}

// Enabling and disabling is a change of the SV like a set of its value, so the
// requester needs the write right; a call that changes nothing asks nobody.
void SVBase::setEnabled(bool enabled, const GlobalAddress& requester)
{
    if (isEnabled() == enabled)
        return;
    checkWriteRight(requester);
    const uint16_t flags = enabled ? uint16_t(m_instanceFlags | INSTANCE_FLAG_ENABLED)
                                   : uint16_t(m_instanceFlags & ~INSTANCE_FLAG_ENABLED);
    storeInstanceFlags(flags, requester);
}

void SVBase::setInstanceFlags(uint16_t bits, const GlobalAddress& requester)
{
    changeInstanceFlags(uint16_t(m_instanceFlags | bits), requester);
}

void SVBase::clearInstanceFlags(uint16_t bits, const GlobalAddress& requester)
{
    changeInstanceFlags(uint16_t(m_instanceFlags & ~bits), requester);
}

void SVBase::changeInstanceFlags(uint16_t flags, const GlobalAddress& requester)
{
    if (flags == m_instanceFlags)
        return;
    checkWriteRight(requester);
    m_instanceFlags = flags;
    // A changed min-out or max-out choice applies to the current value at once.
    pokeValue(Admin);
    getOwner().onSvAttributeChange(*this, ATTRIBUTE_ID_INSTANCE_FLAGS, requester);
}

void SVBase::setGroupIndices(uint32_t channel, uint32_t band, uint32_t slot, uint32_t number)
{
    m_groupIndices[0] = channel;
    m_groupIndices[1] = band;
    m_groupIndices[2] = slot;
    m_groupIndices[3] = number;
}

void SVBase::startSensorRead() { getOwner().startSensorRead(*this); }

uint32_t SVBase::instanceNameMemoryUse() const { return m_instanceName ? uint32_t(m_instanceName->size() + 1) : 0; }

namespace {

// Attribute names in the order they are tried.
struct NamedAttribute {
    const PyxString* name;
    uint16_t id;
};

uint16_t attributeIdOf(const PyxString& name)
{
    const NamedAttribute table[] = {
        {&SVBase::ATTRIBUTE_NAME_MIN, SVBase::ATTRIBUTE_ID_MIN},
        {&SVBase::ATTRIBUTE_NAME_MAX, SVBase::ATTRIBUTE_ID_MAX},
        {&SVBase::ATTRIBUTE_NAME_INSTANCE_NAME, SVBase::ATTRIBUTE_ID_INSTANCE_NAME},
        {&SVBase::ATTRIBUTE_NAME_FLAGS, SVBase::ATTRIBUTE_ID_FLAGS},
        {&SVBase::ATTRIBUTE_NAME_DEFAULT, SVBase::ATTRIBUTE_ID_DEFAULT},
        {&SVBase::ATTRIBUTE_NAME_INSTANCE_FLAGS, SVBase::ATTRIBUTE_ID_INSTANCE_FLAGS},
    };
    for (const NamedAttribute& entry : table) {
        if (*entry.name == name)
            return entry.id;
    }
    throw BadAttributeException(name);
}

} // namespace

PyxValue SVBase::getAttributeAsPyxValue(const PyxString& attributeName) const
{
    return getAttributeAsPyxValue(attributeIdOf(attributeName));
}

void SVBase::setAttributeFromPyxValue(const PyxString& attributeName, const PyxValue& value,
                                      const GlobalAddress& requester)
{
    setAttributeFromPyxValue(attributeIdOf(attributeName), value, requester);
}

void SVBase::serializeAttribute(PyxStream& stream, uint16_t attributeId) const
{
    getAttributeAsPyxValue(attributeId).serialize(stream);
}

void SVBase::deserializeAttribute(PyxStream& stream, uint16_t attributeId, const GlobalAddress& requester)
{
    PyxValue value;
    value.deserialize(stream);
    setAttributeFromPyxValue(attributeId, value, requester);
}

// The base record: name and alias each behind a presence byte, the instance
// flags, then the four group indices.
void SVBase::serialize(PyxStream& stream) const
{
    if (m_instanceName) {
        stream.writePyxUByte(1);
        stream.writePyxString(*m_instanceName);
    } else {
        stream.writePyxUByte(0);
    }
    if (m_alias) {
        stream.writePyxUByte(1);
        stream.writePyxString(*m_alias);
    } else {
        stream.writePyxUByte(0);
    }
    stream.writePyxUWord(m_instanceFlags);
    for (uint32_t index : m_groupIndices)
        stream.writePyxULong(index);
}

void SVBase::deserialize(PyxStream& stream)
{
    if (stream.readPyxByte() != 0) {
        PyxString name;
        stream.readPyxString(name);
        setName(name);
    }
    if (stream.readPyxByte() != 0) {
        PyxString alias;
        stream.readPyxString(alias);
        setAlias(alias);
    }
    m_instanceFlags = stream.readPyxUWord();
    // Streams older than version 2 carry no group indices.
    if (stream.getProperty(PROPERTY_VERSION_ID) >= 2) {
        for (uint32_t& index : m_groupIndices)
            index = stream.readPyxULong();
    }
}

} // namespace OV2
