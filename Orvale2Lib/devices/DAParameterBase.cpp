#include "devices/DAParameterBase.h"

#include <algorithm>

#include "devices/DAParameterListener.h"
#include "exceptions/Exceptions.h"
#include "streams/ContainerStreams.h"
#include "streams/PyxStream.h"

namespace OV2 {

DAParameterBase::DAParameterBase(uint32_t id, const PyxString& name, uint32_t flags, uint32_t portType, uint32_t width,
                                 uint32_t height, const PyxString& widthOption, const PyxString& heightOption)
{
    m_fields.name = name;
    m_fields.id = id;
    m_fields.flags = flags;
    m_fields.widthOption = widthOption;
    m_fields.heightOption = heightOption;
    m_fields.portType = portType;
    m_fields.dirtyBits.assign(1, 0);
    resizeBase(width, height);
}

DAParameterBase::DAParameterBase() { m_fields.dirtyBits.assign(1, 0); }

DAParameterBase::~DAParameterBase() = default;

uint32_t DAParameterBase::resizeBase(uint32_t width, uint32_t height)
{
    const uint32_t oldCount = m_fields.elementCount;
    m_fields.width = width == 0 ? 1 : width;
    m_fields.height = height == 0 ? 1 : height;
    m_fields.elementCount = m_fields.width * m_fields.height;
    m_fields.dirtyBits.resize(m_fields.elementCount, 0);
    return oldCount;
}

void DAParameterBase::dirty(const DAParameterIndex& index)
{
    const uint32_t n = getIndex(index);
    if (n < m_fields.elementCount)
        m_fields.dirtyBits[n] = 1;
}

void DAParameterBase::clean(const DAParameterIndex& index)
{
    const uint32_t n = getIndex(index);
    if (n < m_fields.elementCount)
        m_fields.dirtyBits[n] = 0;
}

bool DAParameterBase::isDirty(const DAParameterIndex& index, bool clear)
{
    const uint32_t n = getIndex(index);
    if (n >= m_fields.elementCount)
        return false;
    const bool wasDirty = m_fields.dirtyBits[n] != 0;
    if (clear)
        m_fields.dirtyBits[n] = 0;
    return wasDirty;
}

void DAParameterBase::addListener(DAParameterListener* listener)
{
    removeListener(listener);
    m_listeners.push_back(listener);
}

void DAParameterBase::removeListener(DAParameterListener* listener)
{
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found != m_listeners.end())
        m_listeners.erase(found);
}

void DAParameterBase::callListeners(const DAParameterIndex& index, bool changed)
{
    // A listener may register or remove listeners (an object script binding
    // from inside a change): walk a snapshot, skipping any that went away.
    const std::vector<DAParameterListener*> snapshot(m_listeners);
    for (DAParameterListener* listener : snapshot) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->onChange(*this, index, changed);
    }
}

void DAParameterBase::serialize(PyxStream& stream) const
{
    stream.writePyxString(m_fields.name);
    stream.writePyxULong(m_fields.id);
    stream.writePyxULong(m_fields.elementCount);
    stream.writePyxULong(m_fields.width);
    stream.writePyxULong(m_fields.height);
    stream.writePyxULong(static_cast<uint32_t>(m_fields.dirtyBits.size()));
    for (const uint8_t bit : m_fields.dirtyBits)
        stream.writePyxUByte(bit != 0 ? 1 : 0);
    stream.writePyxULong(m_fields.flags);
    stream.writePyxString(m_fields.widthOption);
    stream.writePyxString(m_fields.heightOption);
    stream.writePyxULong(m_fields.portType);
}

DAParameterBase::BaseForm DAParameterBase::readBaseForm(PyxStream& stream)
{
    BaseForm form;
    stream.readPyxString(form.name);
    form.id = stream.readPyxULong();
    form.elementCount = stream.readPyxULong();
    form.width = stream.readPyxULong();
    form.height = stream.readPyxULong();
    // The counts must describe one matrix: anything else would let the values
    // or dirty bits read later disagree with the shape used to index them.
    if (form.width == 0 || form.height == 0 || form.elementCount > MAX_ELEMENTS ||
        uint64_t(form.width) * form.height != form.elementCount)
        throw PyxStreamReadException();
    const uint32_t bitCount = stream.readPyxULong();
    if (bitCount != form.elementCount)
        throw PyxStreamReadException();
    containers::checkCount(stream, bitCount, 1);
    form.dirtyBits.resize(bitCount);
    for (uint8_t& bit : form.dirtyBits)
        bit = stream.readPyxUByte() != 0 ? 1 : 0;
    form.flags = stream.readPyxULong();
    stream.readPyxString(form.widthOption);
    stream.readPyxString(form.heightOption);
    form.portType = stream.readPyxULong();
    return form;
}

void DAParameterBase::adoptBaseForm(BaseForm&& form) { m_fields = std::move(form); }

void DAParameterBase::readValueCount(PyxStream& stream, uint32_t elementCount, uint32_t bytesPerValue)
{
    const uint32_t count = stream.readPyxULong();
    if (count != elementCount)
        throw PyxStreamReadException();
    containers::checkCount(stream, count, bytesPerValue);
}

void DAParameterBase::deserialize(PyxStream& stream)
{
    BaseForm form = readBaseForm(stream);
    // The base alone cannot hold values: only the shape it already has.
    if (form.elementCount != m_fields.elementCount)
        throw PyxStreamReadException();
    adoptBaseForm(std::move(form));
}

} // namespace OV2
