#ifndef OV2_DAPARAMETER_H
#define OV2_DAPARAMETER_H

#include <vector>

#include "devices/DAParameterBase.h"
#include "values/PyxBlock.h"
#include "values/PyxPayloads.h"

namespace OV2 {

// The device-abstraction parameter of one value type: bounds, a default and
// one value per element. Every set goes through setValue, which bounds the
// value (numerical types only), stores it, marks the element dirty unless the
// parameter is a sensor, calls the listeners and reports whether the stored
// value changed. Compiled once for each of the sixteen value types.
template <class T> class DAParameter : public DAParameterBase {
public:
    // Every element starts at the default; nothing is dirty.
    DAParameter(uint32_t id, const PyxString& name, uint32_t flags, uint32_t portType, uint32_t width, uint32_t height,
                const PyxString& widthOption, const PyxString& heightOption, const T& min, const T& max,
                const T& defaultValue);
    // A 1 x 1 parameter of T's zero, to be filled from a stream.
    DAParameter();

    void setSize(uint32_t width, uint32_t height) override;
    // Integers are rounded half away from zero and saturate at T's range (NaN
    // gives 0); Error truncates; String and the blocks store an empty value.
    bool setValueFromDouble(double value, const DAParameterIndex& index) override;
    double getValueAsDouble(const DAParameterIndex& index) const override;
    // Integer texts saturate at T's range instead of keeping only low bits; a
    // text without a leading number gives 0.
    bool setValueFromString(const PyxString& text, const DAParameterIndex& index) override;
    PyxString getValueAsString(const DAParameterIndex& index) const override;
    PyxValue getValueAsPyxValue(const DAParameterIndex& index) const override;
    bool setValueFromPyxValue(const PyxValue& value, const DAParameterIndex& index) override;
    PyxDataType getPyxDataType() const override;
    // PyxStreamReadException for a stream whose counts disagree; a failed read
    // leaves the parameter as it was.
    void serialize(PyxStream& stream) const override;
    void deserialize(PyxStream& stream) override;
    void serializeValue(PyxStream& stream, const DAParameterIndex& index) const override;
    void deserializeValue(PyxStream& stream, const DAParameterIndex& index) override;

    // BadDAParameterIndexException for an element past the matrix.
    virtual bool setValue(const T& value, const DAParameterIndex& index);
    virtual T getValue(const DAParameterIndex& index) const;

    const T& getMin() const { return m_min; }
    const T& getMax() const { return m_max; }
    const T& getDefault() const { return m_default; }

private:
    uint32_t checkedIndex(const DAParameterIndex& index) const;

    T m_min{};
    T m_max{};
    T m_default{};
    std::vector<T> m_values;
};

extern template class DAParameter<int8_t>;
extern template class DAParameter<uint8_t>;
extern template class DAParameter<int16_t>;
extern template class DAParameter<uint16_t>;
extern template class DAParameter<int32_t>;
extern template class DAParameter<uint32_t>;
extern template class DAParameter<float>;
extern template class DAParameter<double>;
extern template class DAParameter<PyxBlock>;
extern template class DAParameter<PyxString>;
extern template class DAParameter<int64_t>;
extern template class DAParameter<uint64_t>;
extern template class DAParameter<PyxBigBlock>;
extern template class DAParameter<PyxUnits>;
extern template class DAParameter<PyxPercent>;
extern template class DAParameter<PyxError>;

} // namespace OV2

#endif
