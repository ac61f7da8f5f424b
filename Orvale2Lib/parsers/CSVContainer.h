#ifndef OV2_CSVCONTAINER_H
#define OV2_CSVCONTAINER_H

#include <cstdint>

#include "text/PyxString.h"
#include "values/PyxBlock.h"

namespace OV2 {

// What the SV element reader collected from one element, checked before a
// definition is made of it. Lives for one element; nothing is changed by a
// check.
class ISVContainer {
public:
    virtual ~ISVContainer() = default;

    // OV2Exception "SV ID: <id>, not all resources provided" for an empty name.
    virtual void vVerify() const;

    uint16_t id = 0;
    PyxString name;
    uint16_t classID = 0;
    PyxString alias;
    uint32_t flags = 0;
    uint16_t instanceFlags = 0;
};

template <class T> class CSVContainer : public ISVContainer {
public:
    using ISVContainer::vVerify;

    // The name check, then: the law registered for classID must be a law of
    // T ("Control law type mismatch while parsing SV: <id>"), and must leave
    // the default where it is when it range-checks it against min and max
    // with the instance flags' UseMinOut and UseMaxOut ("State variable ID
    // ... failed range check ..."). An unregistered class id is the
    // registry's BadSVTypeException.
    void vVerify();

    T min{};
    T max{};
    T defaultValue{};
};

extern template class CSVContainer<int8_t>;
extern template class CSVContainer<uint8_t>;
extern template class CSVContainer<int16_t>;
extern template class CSVContainer<uint16_t>;
extern template class CSVContainer<int32_t>;
extern template class CSVContainer<uint32_t>;
extern template class CSVContainer<int64_t>;
extern template class CSVContainer<uint64_t>;
extern template class CSVContainer<float>;
extern template class CSVContainer<double>;
extern template class CSVContainer<PyxString>;
extern template class CSVContainer<PyxBlock>;

} // namespace OV2

#endif
