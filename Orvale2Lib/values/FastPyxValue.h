#ifndef OV2_FASTPYXVALUE_H
#define OV2_FASTPYXVALUE_H

#include "values/PyxValue.h"
#include "values/PyxValueEntry.h"

namespace OV2 {

// A PyxValue that carries its typed entry inside itself, to lend a typed value
// to code that takes a PyxValue without a heap entry.
template <class T> class FastPyxValue : public PyxValue {
public:
    explicit FastPyxValue(const T& v) : m_own(v)
    {
        PyxValue::destroyContents();
        adoptEntry(&m_own);
    }
    FastPyxValue(const FastPyxValue&) = delete;
    FastPyxValue& operator=(const FastPyxValue&) = delete;
    using PyxValue::operator=;

    ~FastPyxValue() override
    {
        if (currentEntry() == &m_own)
            adoptEntry(nullptr);
    }

protected:
    void destroyContents() override
    {
        if (currentEntry() == &m_own)
            adoptEntry(nullptr);
        else
            PyxValue::destroyContents();
    }

private:
    PyxValueEntry<T> m_own;
};

} // namespace OV2

#endif
