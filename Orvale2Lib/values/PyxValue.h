#ifndef OV2_PYXVALUE_H
#define OV2_PYXVALUE_H

#include <cstdint>
#include <memory>

#include "text/PyxString.h"
#include "values/PyxDataType.h"
#include "values/PyxTypeTraits.h"
#include "values/PyxValueEntry.h"

namespace OV2 {

class PyxBlock;
class PyxBigBlock;
struct PyxUnits;
struct PyxPercent;
struct PyxError;

// A value of any of the sixteen data types. The ten fixed-size types live in
// the value's own storage, so building, copying and assigning them never
// allocates; the other six keep their entry on the heap.
class PyxValue {
public:
    PyxValue();
    explicit PyxValue(int8_t v);
    explicit PyxValue(uint8_t v);
    explicit PyxValue(int16_t v);
    explicit PyxValue(uint16_t v);
    explicit PyxValue(int32_t v);
    explicit PyxValue(uint32_t v);
    explicit PyxValue(float v);
    explicit PyxValue(double v);
    explicit PyxValue(int64_t v);
    explicit PyxValue(uint64_t v);
    explicit PyxValue(const PyxString& v);
    explicit PyxValue(const PyxBlock& v);
    explicit PyxValue(const PyxBigBlock& v);
    explicit PyxValue(const PyxUnits& v);
    explicit PyxValue(const PyxPercent& v);
    explicit PyxValue(const PyxError& v);
    // The zero value of the type; PyxValueTypeException for a code naming no type.
    explicit PyxValue(PyxDataType type);
    PyxValue(const PyxValue& other);
    PyxValue& operator=(const PyxValue& other);
    virtual ~PyxValue();

    PyxDataType getPyxDataType() const { return m_entry->getPyxDataType(); }

    bool operator==(const PyxValue& other) const { return m_entry->equals(*other.m_entry); }
    bool operator!=(const PyxValue& other) const { return !(*this == other); }
    bool operator<(const PyxValue& other) const { return *m_entry < *other.m_entry; }
    bool operator>(const PyxValue& other) const { return *m_entry > *other.m_entry; }

    // Typed access; PyxValueTypeException when the value holds another type.
    template <class T> const T& get() const
    {
        checkType(PyxTypeCode<T>::value);
        return *static_cast<const T*>(m_entry->payload());
    }
    template <class T> T& getRef()
    {
        checkType(PyxTypeCode<T>::value);
        return *static_cast<T*>(m_entry->payload());
    }
    // Makes the value hold v, changing its type when needed.
    template <class T> void set(const T& v)
    {
        if (getPyxDataType() != PyxTypeCode<T>::value)
            *this = PyxValue(v);
        else
            *static_cast<T*>(m_entry->payload()) = v;
    }

    double toDouble() const { return m_entry->toDouble(); }
    void fromDouble(double x) { m_entry->fromDouble(x); }
    PyxString toString() const { return m_entry->toString(); }
    void fromString(const PyxString& text) { m_entry->fromString(text); }

    // Type code as a UByte, then the payload item.
    virtual void serialize(PyxStream& stream) const;
    // Takes the new type and payload only once they were read whole; a failure
    // leaves the value as it was and raises PyxStreamReadException.
    virtual void deserialize(PyxStream& stream);

    PyxString getDebugInfo() const;
    void setDebugInfo(const PyxString& text);

protected:
    // Destroys the current entry; the caller gives the value a new one at once.
    virtual void destroyContents();
    // Lets a derived value install an entry it owns itself.
    void adoptEntry(PyxValueEntryBase* entry) { m_entry = entry; }
    PyxValueEntryBase* currentEntry() const { return m_entry; }
    bool isEmbedded() const;

private:
    template <class T> void makeEmbedded(const T& v);
    void checkType(PyxDataType wanted) const;
    void assignEntryFrom(const PyxValueEntryBase& source);

    PyxValueEntryBase* m_entry = nullptr;
    alignas(8) unsigned char m_storage[kEmbeddedEntrySize];
    std::unique_ptr<PyxString> m_debugInfo;
};

class PyxStream;
PyxStream& operator<<(PyxStream& stream, const PyxValue& value);
PyxStream& operator>>(PyxStream& stream, PyxValue& value);

} // namespace OV2

#endif
