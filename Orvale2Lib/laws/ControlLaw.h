#ifndef OV2_CONTROLLAW_H
#define OV2_CONTROLLAW_H

#include <cstdint>
#include <memory>

#include "laws/ControlLawBase.h"
#include "laws/ControlLawStringFormat.h"
#include "laws/OutValue.h"
#include "laws/UnitsFormatter.h"
#include "text/PyxString.h"
#include "values/PyxBlock.h"
#include "values/PyxPayloads.h"
#include "values/PyxValue.h"

namespace OV2 {

// The typed control law: a range of T with optional special end values, a
// linear mapping to units, normalised positions, range checking, validators,
// stepping and text. Laws of other value types derive from it and override
// single operations; the operations call one another virtually so that an
// override takes effect inside the generic algorithms.
//
// The sixteen instances are compiled once, in the library (see the extern
// declarations below). A derived law that overrides one overload of toUnits
// or toString should bring the other in with a using-declaration.
//
// In every operation below, min and max are the caller's range (a state
// variable passes its current one), useMinOut allows the minimum out value
// and useMaxOut the maximum out value.
template <class T> class ControlLaw : public ControlLawBase {
public:
    // One link of the law's validator chain. Validators run in the order they
    // were added, each followed by the law's range check.
    class Validator {
    public:
        Validator();
        Validator(const Validator&) = delete;
        Validator& operator=(const Validator&) = delete;
        // Destroys the rest of the chain too.
        virtual ~Validator();

        // True when it changed the value.
        virtual bool validate(const ControlLaw<T>& law, const T& min, const T& max, bool useMinOut, bool useMaxOut,
                              T& value) const = 0;
        // This validator, the range check, then the rest of the chain; all of
        // them always run. True when any of them changed the value.
        virtual bool callValidate(const ControlLaw<T>& law, const T& min, const T& max, bool useMinOut, bool useMaxOut,
                                  T& value) const;

        const Validator* getNext() const { return m_next.get(); }

    private:
        friend class ControlLaw<T>;
        std::unique_ptr<Validator> m_next;
    };

    // Appends scale marks given in units, converted with fromUnits:
    //   ControlLaw<float>::UnitsMarkStream(law) << 20 << 1000 << 20000;
    class UnitsMarkStream {
    public:
        explicit UnitsMarkStream(ControlLaw<T>* law) : m_law(law) {}
        UnitsMarkStream& operator<<(double units);

    private:
        ControlLaw<T>* m_law;
    };

    ControlLaw(const UnitsFormatter& formatter, const T& min, const T& max, OutValue<T> minOut = OutValue<T>(),
               OutValue<T> maxOut = OutValue<T>());
    ~ControlLaw() override;

    PyxDataType getPyxDataType() const override;
    PyxValue getPyxValueFromString(const PyxString& text) const override;
    double toUnits(const PyxValue& value) const override;
    PyxValue getPyxValueFromUnits(double units) const override;
    void setLinearMapping(double unitsAtMin, double unitsAtMax) override;
    void addSuggestedScaleMarkFromString(const PyxString& text) override;
    const OutValueBase& getMinOutValue() const override;
    const OutValueBase& getMaxOutValue() const override;
    PyxValue getMinAsPyxValue() const override;
    PyxValue getMaxAsPyxValue() const override;

    // Brings the value into min..max, or onto an allowed out value.
    // True when the value changed. Values that are no number (NaN) are
    // never left in place.
    virtual bool rangeCheckValue(const T& min, const T& max, bool useMinOut, bool useMaxOut, T& value) const;
    // Runs the validator chain; false without validators.
    virtual bool validateValue(const T& min, const T& max, bool useMinOut, bool useMaxOut, T& value) const;
    // Moves the value by a number of steps of one unit each.
    virtual void step(int steps, const T& min, const T& max, bool useMinOut, bool useMaxOut, T& value) const;
    // The value's own text when the value is not of the law's type.
    virtual PyxString toString(const PyxValue& value, const T& min, const T& max, bool useMinOut, bool useMaxOut,
                               const ControlLawStringFormat& format) const;
    virtual PyxString toString(const T& value, const T& min, const T& max, bool useMinOut, bool useMaxOut,
                               const ControlLawStringFormat& format) const;
    virtual double toUnits(const T& value) const;
    virtual double toNormalized(const T& value, const T& min, const T& max) const;
    // Reads any text to some value; never throws on bad text.
    virtual T fromString(const PyxString& text) const;
    // Whether fromString finds anything in the text: a number that fits, or an
    // out value's text. Text that reads as nothing comes out as the law's
    // fallback value, which a state variable must not store as if asked to.
    // A law with a grammar of its own answers for that grammar.
    virtual bool readsText(const PyxString& text) const;
    // Clamped to the law's range in units.
    virtual T fromUnits(double units) const;
    virtual T fromNormalized(double position, const T& min, const T& max, const T& current) const;

    // Takes ownership; appended at the end of the chain.
    void addValidator(Validator* validator);
    const Validator* getFirstValidator() const { return m_firstValidator.get(); }

    const T& getMin() const { return m_min; }
    const T& getMax() const { return m_max; }
    const OutValue<T>& getMinOut() const { return m_minOut; }
    const OutValue<T>& getMaxOut() const { return m_maxOut; }

protected:
    T m_min;
    T m_max;
    OutValue<T> m_minOut;
    OutValue<T> m_maxOut;

private:
    std::unique_ptr<Validator> m_firstValidator;
};

extern template class ControlLaw<int8_t>;
extern template class ControlLaw<uint8_t>;
extern template class ControlLaw<int16_t>;
extern template class ControlLaw<uint16_t>;
extern template class ControlLaw<int32_t>;
extern template class ControlLaw<uint32_t>;
extern template class ControlLaw<float>;
extern template class ControlLaw<double>;
extern template class ControlLaw<PyxBlock>;
extern template class ControlLaw<PyxString>;
extern template class ControlLaw<int64_t>;
extern template class ControlLaw<uint64_t>;
extern template class ControlLaw<PyxBigBlock>;
extern template class ControlLaw<PyxUnits>;
extern template class ControlLaw<PyxPercent>;
extern template class ControlLaw<PyxError>;

} // namespace OV2

#endif
