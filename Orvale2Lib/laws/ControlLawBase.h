#ifndef OV2_CONTROLLAWBASE_H
#define OV2_CONTROLLAWBASE_H

#include <cstddef>
#include <istream>
#include <vector>

#include "laws/ControlLawStringFormat.h"
#include "laws/OutValue.h"
#include "laws/UnitsFormatter.h"
#include "text/PyxString.h"
#include "values/PyxDataType.h"
#include "values/PyxValue.h"

namespace OV2 {

// The type-independent part of every control law: how a state variable's value
// is shown and entered. It holds the unit names, scale marks, enumeration
// names, the linear units mapping, the range in units and the law's own
// display format, and declares what state variables and the console use
// without knowing the value type. ControlLaw<T> implements the rest.
//
// Laws are built and configured once at start-up and only read afterwards.
class ControlLawBase {
public:
    explicit ControlLawBase(const UnitsFormatter& formatter);
    ControlLawBase(const ControlLawBase&) = delete;
    ControlLawBase& operator=(const ControlLawBase&) = delete;
    virtual ~ControlLawBase();

    virtual PyxDataType getPyxDataType() const = 0;
    virtual PyxValue getPyxValueFromString(const PyxString& text) const = 0;
    // 0.0 for a value of another type than the law's.
    virtual double toUnits(const PyxValue& value) const = 0;
    virtual PyxValue getPyxValueFromUnits(double units) const = 0;
    virtual const std::vector<PyxValue>& getSuggestedScaleMarks() const;
    virtual const std::vector<PyxString>& getEnums() const;
    // Maps the law's minimum to unitsAtMin and its maximum to unitsAtMax.
    virtual void setLinearMapping(double unitsAtMin, double unitsAtMax) = 0;
    virtual void addSuggestedScaleMarkFromString(const PyxString& text) = 0;
    virtual const OutValueBase& getMinOutValue() const = 0;
    virtual const OutValueBase& getMaxOutValue() const = 0;
    virtual PyxValue getMinAsPyxValue() const = 0;
    virtual PyxValue getMaxAsPyxValue() const = 0;
    virtual const UnitsFormatter& getUnitsFormatter() const;

    // Limits a normalised position to 0..1; a position that is no number is 0.
    static double rangeCheckNormalized(double position);

    bool hasMinOut() const;
    bool hasMaxOut() const;

    // units = value * m + c. Leaves the range in units as it is.
    void setLinearMappingMC(double m, double c);
    double getLinearScale() const { return m_linearScale; }
    double getLinearOffset() const { return m_linearOffset; }
    // The law's minimum and maximum in units, fixed when the typed law was built.
    double getMinUnits() const { return m_minUnits; }
    double getMaxUnits() const { return m_maxUnits; }

    // Name i stands for the value whose units are i.
    void setEnums(const std::vector<PyxString>& names);
    void addEnum(const PyxString& name);
    bool areEnumsSet() const { return m_enumsSet; }

    void addSuggestedScaleMarks(const std::vector<PyxValue>& marks);

    // The law's own display format; registration code adjusts it.
    ControlLawStringFormat& getFormat() { return m_format; }
    const ControlLawStringFormat& getFormat() const { return m_format; }

protected:
    // The number and the unit word at the start of an entered text, such as
    // "1.5 kHz": a double by stream extraction (0 when there is none or it
    // overflows), then up to UNIT_WORD_LENGTH characters up to the next blank
    // (empty when no number was read).
    static constexpr std::size_t UNIT_WORD_LENGTH = 19;
    static void readNumberAndUnitWord(const PyxString& text, double& number, PyxString& word);
    // The calling thread's text reader, set to read the text from its start
    // (valid until the thread's next call). Every value a console sets is
    // read this way, and building a stream for each text (its locale and
    // buffers) cost more than the reading.
    static std::istream& textReader(const PyxString& text);

    void addSuggestedScaleMark(const PyxValue& mark);
    void setUnitsLimits(double minUnits, double maxUnits);

private:
    UnitsFormatter m_unitsFormatter;
    std::vector<PyxValue> m_suggestedScaleMarks;
    bool m_enumsSet = false;
    std::vector<PyxString> m_enums;
    double m_linearScale = 1.0;
    double m_linearOffset = 0.0;
    double m_minUnits = 0.0;
    double m_maxUnits = 0.0;
    ControlLawStringFormat m_format;
};

} // namespace OV2

#endif
