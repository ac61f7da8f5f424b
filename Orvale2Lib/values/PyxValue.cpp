#include "values/PyxValue.h"

#include <new>

#include "exceptions/Exceptions.h"
#include "streams/PyxStream.h"
#include "values/PyxBlock.h"
#include "values/PyxPayloads.h"

namespace OV2 {

namespace {

// A heap entry holding the zero value of a type; nullptr for a code naming no type.
PyxValueEntryBase* newZeroEntry(PyxDataType type)
{
    switch (type) {
    case PyxByte: return new PyxValueEntry<int8_t>();
    case PyxUByte: return new PyxValueEntry<uint8_t>();
    case PyxWord: return new PyxValueEntry<int16_t>();
    case PyxUWord: return new PyxValueEntry<uint16_t>();
    case PyxLong: return new PyxValueEntry<int32_t>();
    case PyxULong: return new PyxValueEntry<uint32_t>();
    case PyxFloat32: return new PyxValueEntry<float>();
    case PyxFloat64: return new PyxValueEntry<double>();
    case PyxBlockType: return new PyxValueEntry<PyxBlock>();
    case PyxStringType: return new PyxValueEntry<PyxString>();
    case PyxLong64: return new PyxValueEntry<int64_t>();
    case PyxULong64: return new PyxValueEntry<uint64_t>();
    case PyxBigBlockType: return new PyxValueEntry<PyxBigBlock>();
    case PyxUnitsType: return new PyxValueEntry<PyxUnits>();
    case PyxPercentType: return new PyxValueEntry<PyxPercent>();
    case PyxErrorType: return new PyxValueEntry<PyxError>();
    }
    return nullptr;
}

} // namespace

template <class T> void PyxValue::makeEmbedded(const T& v) { m_entry = new (m_storage) PyxValueEntry<T>(v); }

PyxValue::PyxValue() { makeEmbedded<uint64_t>(0); }
PyxValue::PyxValue(int8_t v) { makeEmbedded(v); }
PyxValue::PyxValue(uint8_t v) { makeEmbedded(v); }
PyxValue::PyxValue(int16_t v) { makeEmbedded(v); }
PyxValue::PyxValue(uint16_t v) { makeEmbedded(v); }
PyxValue::PyxValue(int32_t v) { makeEmbedded(v); }
PyxValue::PyxValue(uint32_t v) { makeEmbedded(v); }
PyxValue::PyxValue(float v) { makeEmbedded(v); }
PyxValue::PyxValue(double v) { makeEmbedded(v); }
PyxValue::PyxValue(int64_t v) { makeEmbedded(v); }
PyxValue::PyxValue(uint64_t v) { makeEmbedded(v); }
PyxValue::PyxValue(const PyxString& v) : m_entry(new PyxValueEntry<PyxString>(v)) {}
PyxValue::PyxValue(const PyxBlock& v) : m_entry(new PyxValueEntry<PyxBlock>(v)) {}
PyxValue::PyxValue(const PyxBigBlock& v) : m_entry(new PyxValueEntry<PyxBigBlock>(v)) {}
PyxValue::PyxValue(const PyxUnits& v) : m_entry(new PyxValueEntry<PyxUnits>(v)) {}
PyxValue::PyxValue(const PyxPercent& v) : m_entry(new PyxValueEntry<PyxPercent>(v)) {}
PyxValue::PyxValue(const PyxError& v) : m_entry(new PyxValueEntry<PyxError>(v)) {}

PyxValue::PyxValue(PyxDataType type)
{
    if (!isValidPyxDataType(type))
        throw PyxValueTypeException();
    switch (type) {
    case PyxByte: makeEmbedded<int8_t>(0); break;
    case PyxUByte: makeEmbedded<uint8_t>(0); break;
    case PyxWord: makeEmbedded<int16_t>(0); break;
    case PyxUWord: makeEmbedded<uint16_t>(0); break;
    case PyxLong: makeEmbedded<int32_t>(0); break;
    case PyxULong: makeEmbedded<uint32_t>(0); break;
    case PyxFloat32: makeEmbedded<float>(0); break;
    case PyxFloat64: makeEmbedded<double>(0); break;
    case PyxLong64: makeEmbedded<int64_t>(0); break;
    case PyxULong64: makeEmbedded<uint64_t>(0); break;
    default: m_entry = newZeroEntry(type); break;
    }
}

PyxValue::PyxValue(const PyxValue& other)
{
    makeEmbedded<uint64_t>(0);
    *this = other;
}

PyxValue& PyxValue::operator=(const PyxValue& other)
{
    if (this == &other)
        return *this;
    if (other.getPyxDataType() == getPyxDataType()) {
        m_entry->copy(*other.m_entry);
    } else {
        // Make the copy first so that a failed allocation leaves us intact.
        std::unique_ptr<PyxValueEntryBase> heapCopy;
        if (!isFixedSizeType(other.getPyxDataType()))
            heapCopy.reset(other.m_entry->clone());
        destroyContents();
        if (heapCopy)
            m_entry = heapCopy.release();
        else
            m_entry = other.m_entry->cloneInto(m_storage);
    }
    if (other.m_debugInfo) {
        if (m_debugInfo)
            *m_debugInfo = *other.m_debugInfo;
        else
            m_debugInfo = std::make_unique<PyxString>(*other.m_debugInfo);
    } else {
        m_debugInfo.reset();
    }
    return *this;
}

PyxValue::~PyxValue() { destroyContents(); }

bool PyxValue::isEmbedded() const
{
    return m_entry != nullptr && static_cast<const void*>(m_entry) == static_cast<const void*>(m_storage);
}

void PyxValue::destroyContents()
{
    if (m_entry == nullptr)
        return;
    if (isEmbedded())
        m_entry->~PyxValueEntryBase();
    else
        delete m_entry;
    m_entry = nullptr;
}

void PyxValue::checkType(PyxDataType wanted) const
{
    if (m_entry->getPyxDataType() != wanted)
        throw PyxValueTypeException();
}

void PyxValue::serialize(PyxStream& stream) const
{
    stream.writePyxUByte(getPyxDataType());
    m_entry->serialize(stream);
}

void PyxValue::deserialize(PyxStream& stream)
{
    const uint8_t code = stream.readPyxUByte();
    std::unique_ptr<PyxValueEntryBase> entry(newZeroEntry(static_cast<PyxDataType>(code)));
    if (!entry)
        throw PyxStreamReadException();
    try {
        entry->deserialize(stream);
    } catch (const OV2Exception&) {
        throw PyxStreamReadException();
    }
    // Keep the fixed-size types in the value's own storage, as copies are.
    if (isFixedSizeType(code)) {
        destroyContents();
        m_entry = entry->cloneInto(m_storage);
    } else {
        destroyContents();
        m_entry = entry.release();
    }
}

PyxString PyxValue::getDebugInfo() const { return m_debugInfo ? *m_debugInfo : PyxString(); }

void PyxValue::setDebugInfo(const PyxString& text)
{
    if (m_debugInfo)
        *m_debugInfo = text;
    else
        m_debugInfo = std::make_unique<PyxString>(text);
}

PyxStream& operator<<(PyxStream& stream, const PyxValue& value)
{
    value.serialize(stream);
    return stream;
}

PyxStream& operator>>(PyxStream& stream, PyxValue& value)
{
    value.deserialize(stream);
    return stream;
}

} // namespace OV2
