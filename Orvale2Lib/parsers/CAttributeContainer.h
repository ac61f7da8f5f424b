#ifndef OV2_CATTRIBUTECONTAINER_H
#define OV2_CATTRIBUTECONTAINER_H

#include <cstdint>

#include "text/PyxString.h"
#include "values/PyxBlock.h"

namespace OV2 {

// What the attribute element reader collected from one element, checked
// before a definition is made of it. Lives for one element; a check changes
// nothing.
class IAttributeContainer {
public:
    virtual ~IAttributeContainer() = default;

    // OV2Exception "Attribute ID: <id>, not all resources provided" when the
    // name or the element name is empty.
    virtual void vVerify() const;

    uint16_t id = 0;
    PyxString name;
    PyxString elementName;
};

template <class T> class CAttributeContainer : public IAttributeContainer {
public:
    // The name check, then for the numerical types: min not above max, the
    // default within them (equal bounds pass). 64-bit integers, texts and
    // blocks are not compared.
    void vVerify() const override;

    T min{};
    T max{};
    T defaultValue{};
};

extern template class CAttributeContainer<int8_t>;
extern template class CAttributeContainer<uint8_t>;
extern template class CAttributeContainer<int16_t>;
extern template class CAttributeContainer<uint16_t>;
extern template class CAttributeContainer<int32_t>;
extern template class CAttributeContainer<uint32_t>;
extern template class CAttributeContainer<int64_t>;
extern template class CAttributeContainer<uint64_t>;
extern template class CAttributeContainer<float>;
extern template class CAttributeContainer<double>;
extern template class CAttributeContainer<PyxString>;
extern template class CAttributeContainer<PyxBlock>;

} // namespace OV2

#endif
