/*
 * Lets code hold, copy and query a property through CProperty without knowing its type. The base
 * refuses every SetValue, and a specialization of TProperty overrides the one for its own type.
 * Clone and the virtual destructor let an owner copy and delete through a base pointer.
 */
#ifndef TOLVANE_PROPERTY_H
#define TOLVANE_PROPERTY_H

#include "brisant/Coordinate.h"
#include "strings/TolvaneString.h"

// A named, typed value of a DSP module specification. Type codes: 1 string,
// 2 long (32-bit signed), 3 float.
class CProperty {
public:
    enum eError { kNoError = 0, kWrongType = 1 };
    enum { kStringType = 1, kLongType = 2, kFloatType = 3 };

    explicit CProperty(Tolvane::String const& name) : m_name(name) {}
    virtual ~CProperty() = default;

    // A mismatch also returns a zero or empty value, so only error tells it from a real 0. Report
    // accepts a null pointer.
    virtual Tolvane::String GetStringValue(eError* error) const = 0;
    virtual int32_t GetLongValue(eError* error) const = 0;
    virtual float GetFloatValue(eError* error) const = 0;
    // 1 unless the property is of that type.
    virtual int SetValue(Tolvane::String const&) { return kWrongType; }
    virtual int SetValue(long const&) { return kWrongType; }
    virtual int SetValue(float const&) { return kWrongType; }
    // A copy, counted as a property copy.
    virtual CProperty* Clone() const = 0;
    virtual int GetType() const = 0;
    Coordinate GetDimensions() const { return Coordinate(1, 1); }

    Tolvane::String const& GetName() const { return m_name; }

    // Property copies are counted allocations.
    static void* operator new(std::size_t size);
    // Inherited by the specializations, so the objects Clone makes are counted and uncounted as
    // one type.
    static void operator delete(void* memory);

protected:
    static void Report(eError* error, eError value)
    {
        if (error != nullptr) {
            *error = value;
        }
    }

private:
    Tolvane::String m_name;
};

// Declared without a body, so a T that has no specialization does not compile as an object.
template <class T> class TProperty;

template <> class TProperty<long> : public CProperty {
public:
    TProperty(Tolvane::String const& name, long value) : CProperty(name), m_value(value) {}
    Tolvane::String GetStringValue(eError* error) const override;
    int32_t GetLongValue(eError* error) const override;
    float GetFloatValue(eError* error) const override;
    // An override hides the base's other overloads; the using-declaration brings them back, so a
    // float gets kWrongType instead of a silent conversion to long. An int or double is ambiguous:
    // pass 5L or 1.5f.
    int SetValue(long const& value) override;
    using CProperty::SetValue;
    // The caller owns the result.
    CProperty* Clone() const override { return new TProperty<long>(*this); }
    int GetType() const override { return kLongType; }

private:
    long m_value;
};

template <> class TProperty<float> : public CProperty {
public:
    TProperty(Tolvane::String const& name, float value) : CProperty(name), m_value(value) {}
    Tolvane::String GetStringValue(eError* error) const override;
    int32_t GetLongValue(eError* error) const override;
    float GetFloatValue(eError* error) const override;
    int SetValue(float const& value) override;
    using CProperty::SetValue;
    CProperty* Clone() const override { return new TProperty<float>(*this); }
    int GetType() const override { return kFloatType; }

private:
    float m_value;
};

#endif
