#ifndef OV2_OUTVALUE_H
#define OV2_OUTVALUE_H

#include "text/PyxString.h"

namespace OV2 {

// A law's optional special end value: whether there is one and the text the
// law shows and accepts for it ("-inf", "Off" ...).
class OutValueBase {
public:
    OutValueBase() = default;
    explicit OutValueBase(const PyxString& text) : m_present(true), m_text(text) {}
    OutValueBase(const OutValueBase&) = default;
    OutValueBase& operator=(const OutValueBase&) = default;
    virtual ~OutValueBase() = default;

    bool isPresent() const { return m_present; }
    const PyxString& getText() const { return m_text; }

private:
    bool m_present = false;
    PyxString m_text;
};

// The end value itself. Its value is only meaningful while isPresent().
template <class T> class OutValue : public OutValueBase {
public:
    OutValue() : m_value() {}
    OutValue(const T& value, const PyxString& text) : OutValueBase(text), m_value(value) {}

    const T& getValue() const { return m_value; }

private:
    T m_value;
};

} // namespace OV2

#endif
