#include "laws/ControlLawBase.h"

#include <cmath>
#include <iomanip>

#include "text/PyxStringStreams.h"

namespace OV2 {

ControlLawBase::ControlLawBase(const UnitsFormatter& formatter) : m_unitsFormatter(formatter) {}

ControlLawBase::~ControlLawBase() = default;

const std::vector<PyxValue>& ControlLawBase::getSuggestedScaleMarks() const { return m_suggestedScaleMarks; }

const std::vector<PyxString>& ControlLawBase::getEnums() const { return m_enums; }

const UnitsFormatter& ControlLawBase::getUnitsFormatter() const { return m_unitsFormatter; }

double ControlLawBase::rangeCheckNormalized(double position)
{
    // A NaN would pass both comparisons and end up stored through fromUnits.
    if (std::isnan(position) || position < 0.0)
        return 0.0;
    if (position > 1.0)
        return 1.0;
    return position;
}

bool ControlLawBase::hasMinOut() const { return getMinOutValue().isPresent(); }

bool ControlLawBase::hasMaxOut() const { return getMaxOutValue().isPresent(); }

void ControlLawBase::setLinearMappingMC(double m, double c)
{
    m_linearScale = m;
    m_linearOffset = c;
}

void ControlLawBase::setEnums(const std::vector<PyxString>& names)
{
    m_enums = names;
    m_enumsSet = true;
}

void ControlLawBase::addEnum(const PyxString& name)
{
    m_enums.push_back(name);
    m_enumsSet = true;
}

void ControlLawBase::addSuggestedScaleMarks(const std::vector<PyxValue>& marks)
{
    m_suggestedScaleMarks.insert(m_suggestedScaleMarks.end(), marks.begin(), marks.end());
}

void ControlLawBase::addSuggestedScaleMark(const PyxValue& mark) { m_suggestedScaleMarks.push_back(mark); }

std::istream& ControlLawBase::textReader(const PyxString& text)
{
    thread_local std::istringstream reader;
    reader.clear();
    reader.str(text);
    return reader;
}

void ControlLawBase::readNumberAndUnitWord(const PyxString& text, double& number, PyxString& word)
{
    number = 0.0;
    word.clear();
    std::istream& in = textReader(text);
    double parsed = 0.0;
    // A failed or overflowing extraction reads nothing further.
    if (!(in >> parsed) || !std::isfinite(parsed))
        return;
    number = parsed;
    std::string unit;
    if (in >> std::setw(static_cast<int>(UNIT_WORD_LENGTH)) >> unit)
        word = unit;
}

void ControlLawBase::setUnitsLimits(double minUnits, double maxUnits)
{
    m_minUnits = minUnits;
    m_maxUnits = maxUnits;
}

} // namespace OV2
