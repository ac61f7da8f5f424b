/*
 * Implements the long and float properties and their counted allocation. The getter that matches
 * the held type reports kNoError and the value; the others report kWrongType with zero or an empty
 * string, so long and float are not converted into each other.
 */
#include "properties/Property.h"

#include "strings/MemStats.h"

void* CProperty::operator new(std::size_t size)
{
    return Tolvane::smalloc(static_cast<unsigned int>(size), Tolvane::kAllocPropertyCopy);
}

void CProperty::operator delete(void* memory) { Tolvane::sfree(memory, Tolvane::kAllocPropertyCopy); }

// No template<> here: members of an explicit specialization are defined like those of a plain
// class.
Tolvane::String TProperty<long>::GetStringValue(eError* error) const
{
    Report(error, kWrongType);
    return Tolvane::String();
}

int32_t TProperty<long>::GetLongValue(eError* error) const
{
    Report(error, kNoError);
    return static_cast<int32_t>(m_value);
}

float TProperty<long>::GetFloatValue(eError* error) const
{
    Report(error, kWrongType);
    return 0.0f;
}

int TProperty<long>::SetValue(long const& value)
{
    m_value = value;
    return kNoError;
}

Tolvane::String TProperty<float>::GetStringValue(eError* error) const
{
    Report(error, kWrongType);
    return Tolvane::String();
}

int32_t TProperty<float>::GetLongValue(eError* error) const
{
    Report(error, kWrongType);
    return 0;
}

float TProperty<float>::GetFloatValue(eError* error) const
{
    Report(error, kNoError);
    return m_value;
}

int TProperty<float>::SetValue(float const& value)
{
    m_value = value;
    return kNoError;
}
