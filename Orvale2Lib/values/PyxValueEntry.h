#ifndef OV2_PYXVALUEENTRY_H
#define OV2_PYXVALUEENTRY_H

#include "text/PyxString.h"
#include "values/PyxDataType.h"

namespace OV2 {

class PyxStream;

// The typed half of a value: every type-specific operation of a PyxValue is
// one of these. PyxValueEntry<T> implements it once per payload type.
class PyxValueEntryBase {
public:
    PyxValueEntryBase() = default;
    PyxValueEntryBase(const PyxValueEntryBase&) = delete;
    PyxValueEntryBase& operator=(const PyxValueEntryBase&) = delete;
    virtual ~PyxValueEntryBase() = default;

    // A new heap entry holding a copy of the payload; the caller owns it.
    virtual PyxValueEntryBase* clone() const = 0;
    // Builds a copy inside caller-provided storage (fixed-size types only).
    virtual PyxValueEntryBase* cloneInto(void* storage) const = 0;
    virtual bool equals(const PyxValueEntryBase& other) const = 0;
    virtual bool operator<(const PyxValueEntryBase& other) const = 0;
    virtual bool operator>(const PyxValueEntryBase& other) const = 0;
    // Copies the payload of an entry of the same type; PyxValueTypeException otherwise.
    virtual void copy(const PyxValueEntryBase& other) = 0;
    virtual double toDouble() const = 0;
    virtual void fromDouble(double x) = 0;
    virtual PyxString toString() const = 0;
    virtual void fromString(const PyxString& text) = 0;
    virtual PyxDataType getPyxDataType() const = 0;
    virtual void serialize(PyxStream& stream) const = 0;
    virtual void deserialize(PyxStream& stream) = 0;

    // The payload's address, for typed access after the type was checked.
    virtual const void* payload() const = 0;
    void* payload() { return const_cast<void*>(static_cast<const PyxValueEntryBase*>(this)->payload()); }
};

template <class T> class PyxValueEntry final : public PyxValueEntryBase {
public:
    PyxValueEntry() = default;
    explicit PyxValueEntry(const T& v) : value(v) {}

    PyxValueEntryBase* clone() const override;
    PyxValueEntryBase* cloneInto(void* storage) const override;
    bool equals(const PyxValueEntryBase& other) const override;
    bool operator<(const PyxValueEntryBase& other) const override;
    bool operator>(const PyxValueEntryBase& other) const override;
    void copy(const PyxValueEntryBase& other) override;
    double toDouble() const override;
    void fromDouble(double x) override;
    PyxString toString() const override;
    void fromString(const PyxString& text) override;
    PyxDataType getPyxDataType() const override;
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;
    const void* payload() const override { return &value; }

    T value{};
};

// Room for the entry of any fixed-size type (a vtable pointer and 8 bytes).
constexpr size_t kEmbeddedEntrySize = sizeof(PyxValueEntryBase) + 8;

} // namespace OV2

#endif
