/*
 * Implements a live state variable: a stored value, a pointer to its definition and an optional
 * override of limits, default and names. Setters taking units, positions, steps or text convert to
 * T through the control law and end in setValue, which checks the right, lets the owner adjust the
 * proposal, range-checks, stores and reports. Apart from that, just the constructor and
 * deserialize write m_value. Reads for a requester pass through getValue, which has its own right
 * check. The conversions from a PyxValue, position, units or text that return a result leave the
 * stored value alone. Rights, validation and reports need an owner, reached through the
 * definition.
 */
#ifndef OV2_SVIMPL_H
#define OV2_SVIMPL_H

// The members of SV<T>. Included only by the source files that instantiate
// the sixteen SV types; everyone else includes SV.h.

#include "addresses/InternalAddress.h"
#include "exceptions/Exceptions.h"
#include "laws/ControlLaw.h"
#include "objects/PyxObject.h"
#include "statevars/SV.h"
#include "streams/PyxStream.h"
#include "streams/StreamItems.h"
#include "values/FastPyxValue.h"
#include "values/PyxTypeTraits.h"
#include "values/PyxValue.h"
#include "values/ValueHelpers.h"

namespace OV2 {

namespace svdetail {

// The types whose text conversions translate enumeration names; they are the
// types the control laws treat as numbers.
template <class T> constexpr bool usesEnumNames() { return isNumericalType(PyxTypeCode<T>::value); }

// The index of the name that a number selects: units truncated toward zero.
// Numbers at or below -1 (and NaN) select no name, so the law's text is shown.
inline bool nameIndex(double number, size_t count, size_t& index)
{
    // The tests are negated so that NaN fails them, and they come before the cast because
    // converting an out-of-range double to size_t is undefined. With three names, 2.9 selects
    // index 2, -0.5 selects 0 and 3.0 selects none. Callers must rule out an empty list first:
    // with count 0, -0.5 would still pass and give index 0.
    if (!(number > -1.0) || !(number < static_cast<double>(count)))
        return false;
    index = static_cast<size_t>(number);
    return true;
}

// First name equal to the text, byte for byte.
inline bool findName(const std::vector<PyxString>& names, const PyxString& text, size_t& index)
{
    // With duplicates the text reaches the first one only: in {"Off", "On", "On"} the text "On"
    // gives 1, although index 2 is also shown as "On".
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) {
            index = i;
            return true;
        }
    }
    return false;
}

} // namespace svdetail

// Keeps the address of the definition, which therefore has to outlive the SV. The value is stored
// as given, without a range check; SVDefinition<T>::makeSV follows up with a setValue for that
// reason.
template <class T>
SV<T>::SV(uint16_t id, uint16_t instanceFlags, const T& value, const ISVDefinition<T>& definition)
    : SVBase(id, instanceFlags), m_value(value), m_definition(&definition)
{
}

template <class T> SV<T>::~SV() = default;

// --- Identity, owner and definition ---------------------------------------------

template <class T> uint16_t SV<T>::getClassId() const { return m_definition->getClassId(); }

template <class T> const ControlLaw<T>& SV<T>::getControlLaw() const { return m_definition->getControlLaw(); }

template <class T> const ControlLawBase& SV<T>::getControlLawBase() const { return getControlLaw(); }

template <class T> PyxObject& SV<T>::getOwner() const { return m_definition->getOwner(); }

// An instance name wins; otherwise the definition is asked by id, and SVDefinition<T> passes that
// on to the owner.
template <class T> PyxString SV<T>::getName() const
{
    if (hasInstanceName())
        return SVBase::getName();
    return m_definition->getName(getId());
}

template <class T> PyxDataType SV<T>::getPyxDataType() const { return PyxTypeCode<T>::value; }

template <class T> const ISVDefinition<T>* SV<T>::getDefinition() const { return m_definition; }

// The owner adjusts a local copy, so its changes hold for this SV and this call and do not reach
// the definition's flags. That also means the flags cannot be read without an owner.
template <class T> uint32_t SV<T>::getFlags() const
{
    uint32_t flags = m_definition->getFlags();
    getOwner().overrideSvFlags(*this, flags);
    return flags;
}

template <class T> PyxValue SV<T>::getProperty(const PyxString& name, const PyxValue& defaultValue) const
{
    return m_definition->getProperty(name, defaultValue);
}

template <class T> void SV<T>::getProperties(std::map<PyxString, PyxValue>& properties) const
{
    m_definition->getProperties(properties);
}

// --- Limits and overrides ----------------------------------------------------------

template <class T> T SV<T>::getMin() const { return m_override ? m_override->getMin() : m_definition->getMin(); }

template <class T> T SV<T>::getMax() const { return m_override ? m_override->getMax() : m_definition->getMax(); }

template <class T> T SV<T>::getDefault() const
{
    return m_override ? m_override->getDefault() : m_definition->getDefault();
}

template <class T> const std::vector<PyxString>& SV<T>::getEnums() const
{
    return m_override ? m_override->getEnums() : m_definition->getEnums();
}

// Creates the override on first use, filled with the definition's present limits, default and
// names, so that changing one of the four leaves the other three reading as before. From then on
// the getters above take all four from the override and no longer ask the definition.
template <class T> SVOverride<T>& SV<T>::getOverride()
{
    if (!m_override) {
        m_override = std::make_unique<SVOverride<T>>(m_definition->getMin(), m_definition->getMax(),
                                                     m_definition->getDefault(), m_definition->getEnums());
    }
    return *m_override;
}

// The stored value may now lie outside the limits, so it is checked again at once. The correction
// runs as Admin because the limit setters have no requester; a caller acting for a user must check
// the write right beforehand.
template <class T> void SV<T>::setMin(const T& value)
{
    getOverride().setMin(value);
    pokeValue(Admin);
}

template <class T> void SV<T>::setMax(const T& value)
{
    getOverride().setMax(value);
    pokeValue(Admin);
}

// No poke here: the default takes no part in the range check, so the stored value stays as valid
// as it was.
template <class T> void SV<T>::setDefault(const T& value) { getOverride().setDefault(value); }

template <class T> void SV<T>::setEnums(const std::vector<PyxString>& enums)
{
    // Setting the names the definition already has creates no override. Once one exists, the list
    // is stored even if it equals the definition's.
    if (!m_override && enums == m_definition->getEnums())
        return;
    getOverride().setEnums(enums);
}

// --- The value path -----------------------------------------------------------------

template <class T> bool SV<T>::rangeCheckValue(T& value) const
{
    // Two separate results, not one || expression: the law's validation has to run also when the
    // clamp already changed the value, and it works on the clamped one. Returns true when either
    // step reports a change, which pokeValue relies on.
    const ControlLaw<T>& law = getControlLaw();
    const bool clamped = law.rangeCheckValue(getMin(), getMax(), usesMinOut(), usesMaxOut(), value);
    const bool validated = law.validateValue(getMin(), getMax(), usesMinOut(), usesMaxOut(), value);
    return clamped || validated;
}

// A missing write right throws, while a disabled SV ignores the set silently, and only when the
// owner has validation on. With notify false the owner is neither asked to validate nor told of
// the result, but the right and the range check still apply.
template <class T> void SV<T>::setValue(const T& value, const GlobalAddress& requester, bool notify)
{
    PyxObject& owner = getOwner();
    if (!owner.checkSVPermissions(requester, getId(), RIGHT_WRITE))
        throw SecurityException("user cannot set sv");
    const bool validating = owner.isValidationEnabled();
    if (validating && !isEnabled())
        return;

    // Lent to the owner without a heap entry: a numeric set allocates nothing.
    FastPyxValue<T> proposed(value);
    if (notify && validating && !isSensor())
        owner.validateSVChange(*this, proposed, requester);
    // Refers to the value inside proposed, so whatever the owner put there during validation is
    // what gets range-checked and stored. Checking before the owner's turn would let its
    // replacement past the limits.
    T& checked = proposed.template getRef<T>();
    rangeCheckValue(checked);

    // Compared after clamping: with a maximum of 10 and 10 stored, a set of 15 counts as
    // unchanged. The owner still gets its report then, with changed false. A NaN that passes the
    // law counts as changed each time, since it never equals itself.
    const bool changed = !(m_value == checked);
    m_value = checked;
    // A failure of the change report leaves the new value stored: the report's
    // handlers (bindings among them) may already have acted on it.
    if (notify)
        owner.onSVChange(*this, changed, requester);
}

template <class T> T SV<T>::getValue(const GlobalAddress& requester, bool notify) const
{
    PyxObject& owner = getOwner();
    if (!owner.canReadSVValue(requester, getId()))
        throw SecurityException("user cannot read sv");
    // The owner is told before m_value is read, so a value that its handler stores in this SV
    // during the call is the one returned.
    if (notify)
        owner.onSVRead(getId(), *this);
    return m_value;
}

// Previews a set: value is replaced by what the checks make of it, and nothing is stored or
// reported as a change. Asks for the read right, not the write right. When that right is missing,
// or the SV is disabled under validation, value comes back as it went in, without an exception. It
// is written last, so an exception on the way also leaves it intact.
template <class T> void SV<T>::peekSetValue(T& value, const GlobalAddress& requester)
{
    PyxObject& owner = getOwner();
    if (!owner.checkSVPermissions(requester, getId(), RIGHT_READ))
        return;
    const bool validating = owner.isValidationEnabled();
    if (validating && !isEnabled())
        return;
    FastPyxValue<T> proposed(value);
    rangeCheckValue(proposed.template getRef<T>());
    if (validating)
        owner.validateSVChange(*this, proposed, requester);
    value = proposed.template get<T>();
}

// Brings the stored value back within the current limits. The check runs on a copy, and setValue
// is called only if it reports a correction, so a value already in range causes no owner report.
template <class T> void SV<T>::pokeValue(const GlobalAddress& requester)
{
    T corrected = m_value;
    if (rangeCheckValue(corrected))
        setValue(corrected, requester, true);
}

template <class T> PyxValue SV<T>::getValueAsPyxValue(const GlobalAddress& requester, bool notify) const
{
    return PyxValue(getValue(requester, notify));
}

// True when the law defines a min-out value and the SV holds exactly that. The read is made as
// Admin with notification, so merely asking reaches the owner's onSVRead.
template <class T> bool SV<T>::isMinOut() const
{
    const ControlLaw<T>& law = getControlLaw();
    return law.hasMinOut() && getValue(Admin, true) == law.getMinOut().getValue();
}

template <class T> bool SV<T>::isMaxOut() const
{
    const ControlLaw<T>& law = getControlLaw();
    return law.hasMaxOut() && getValue(Admin, true) == law.getMaxOut().getValue();
}

// A law without a min-out value answers with the plain minimum, override included, so callers get
// a usable lower end in both cases.
template <class T> T SV<T>::getMinOut() const
{
    const ControlLaw<T>& law = getControlLaw();
    return law.hasMinOut() ? law.getMinOut().getValue() : getMin();
}

template <class T> T SV<T>::getMaxOut() const
{
    const ControlLaw<T>& law = getControlLaw();
    return law.hasMaxOut() ? law.getMaxOut().getValue() : getMax();
}

template <class T> void SV<T>::setValueFromPyxValue(const PyxValue& value, const GlobalAddress& requester, bool notify)
{
    try {
        const PyxDataType type = value.getPyxDataType();
        // The SV's own type has to be tested first: an SV of PyxUnits or PyxPercent then takes the
        // value as it is, without passing through the law's conversion. For other SVs a percent
        // becomes a position, 50 percent giving 0.5. Remaining types go by their text, which for
        // numeric SVs may also match an enumeration name.
        if (type == PyxTypeCode<T>::value)
            setValue(value.get<T>(), requester, notify);
        else if (type == PyxUnitsType)
            setValueFromUnits(value.get<PyxUnits>().value, requester, notify);
        else if (type == PyxPercentType)
            setValueFromNormalized(value.get<PyxPercent>().value / 100.0, requester, notify);
        else
            setValueFromString(value.toString(), requester, notify);
    } catch (const PyxValueTypeException&) {
        throw BadSVTypeException(getId());
    }
}

template <class T> void SV<T>::peekSetValueFromPyxValue(PyxValue& value, const GlobalAddress& requester)
{
    // No conversion as in setValueFromPyxValue: the result is written back into the caller's value
    // by reference, so that value must already be of type T.
    if (value.getPyxDataType() != PyxTypeCode<T>::value)
        throw BadSVTypeException(getId());
    try {
        peekSetValue(value.getRef<T>(), requester);
    } catch (const PyxValueTypeException&) {
        throw BadSVTypeException(getId());
    }
}

// --- Conversions ----------------------------------------------------------------------

template <class T> void SV<T>::setValueFromUnits(double units, const GlobalAddress& requester, bool notify)
{
    setValue(getControlLaw().fromUnits(units), requester, notify);
}

// Adds in units, not in T, so the step follows the law's scale: 3 units plus a delta of 2 sets
// whatever the law gives for 5. The requester needs the read right as well as the write right, and
// notify covers both the read and the set.
template <class T> void SV<T>::bumpValueFromUnits(double delta, const GlobalAddress& requester, bool notify)
{
    const double units = getValueAsUnits(requester, notify);
    setValue(getControlLaw().fromUnits(units + delta), requester, notify);
}

template <class T> double SV<T>::getValueAsUnits(const GlobalAddress& requester, bool notify) const
{
    const ControlLaw<T>& law = getControlLaw();
    return law.toUnits(getValue(requester, notify));
}

template <class T> void SV<T>::setValueFromNormalized(double position, const GlobalAddress& requester, bool notify)
{
    const ControlLaw<T>& law = getControlLaw();
    const T minValue = getMin();
    const T maxValue = getMax();
    setValue(law.fromNormalized(position, minValue, maxValue, m_value), requester, notify);
}

// The sum is not limited here, so position 0.9 plus 0.3 reaches the law as 1.2. The setValue that
// follows range-checks the outcome.
template <class T> void SV<T>::bumpValueFromNormalized(double delta, const GlobalAddress& requester, bool notify)
{
    const ControlLaw<T>& law = getControlLaw();
    const double position = getValueAsNormalized(requester, notify);
    const T minValue = getMin();
    const T maxValue = getMax();
    setValue(law.fromNormalized(position + delta, minValue, maxValue, m_value), requester, notify);
}

template <class T> double SV<T>::getValueAsNormalized(const GlobalAddress& requester, bool notify) const
{
    const ControlLaw<T>& law = getControlLaw();
    const T value = getValue(requester, notify);
    const T minValue = getMin();
    const T maxValue = getMax();
    return law.toNormalized(value, minValue, maxValue);
}

template <class T> void SV<T>::bumpValueFromSteps(int steps, const GlobalAddress& requester, bool notify)
{
    const ControlLaw<T>& law = getControlLaw();
    // Steps a copy of the stored value directly, without getValue: no read right is needed and no
    // read is reported. The write right is checked in setValue, so a refused requester changes
    // nothing.
    T stepped = m_value;
    const T minValue = getMin();
    const T maxValue = getMax();
    law.step(steps, minValue, maxValue, usesMinOut(), usesMaxOut(), stepped);
    setValue(stepped, requester, notify);
}

template <class T> void SV<T>::setValueFromString(const PyxString& text, const GlobalAddress& requester, bool notify)
{
    // Names go before the law's own parsing, and the index counts as units, the reverse of
    // getValueAsString. With names {"Off", "On"} the text "On" sets 1 unit. A name that looks like
    // a number wins too: "10" at index 0 sets 0 units.
    if constexpr (svdetail::usesEnumNames<T>()) {
        size_t index = 0;
        if (svdetail::findName(getEnums(), text, index)) {
            setValueFromUnits(static_cast<double>(index), requester, notify);
            return;
        }
    }
    const ControlLaw<T>& law = getControlLaw();
    if (!law.readsText(text))
        throw BadSVTypeException(getId());
    setValue(law.fromString(text), requester, notify);
}

// The text is a difference, so enumeration names are not looked up: a name stands for a place in
// the list, not a distance. The law must be able to read the text, and the addition happens in
// units.
template <class T> void SV<T>::bumpValueFromString(const PyxString& text, const GlobalAddress& requester, bool notify)
{
    const ControlLaw<T>& law = getControlLaw();
    if (!law.readsText(text))
        throw BadSVTypeException(getId());
    const double delta = law.toUnits(law.fromString(text));
    const double units = getValueAsUnits(requester, notify);
    setValueFromUnits(delta + units, requester, notify);
}

template <class T>
PyxString SV<T>::getValueAsString(const GlobalAddress& requester, const ControlLawStringFormat& format,
                                  bool notify) const
{
    const ControlLaw<T>& law = getControlLaw();
    const T value = getValue(requester, notify);
    if constexpr (svdetail::usesEnumNames<T>()) {
        const std::vector<PyxString>& names = getEnums();
        size_t index = 0;
        // The empty test has to come first, as nameIndex does not cover an empty list. A value
        // outside the names falls through to the law's text: with two names, 5 units are shown as
        // the law formats them.
        if (!names.empty() && svdetail::nameIndex(law.toUnits(value), names.size(), index))
            return names[index];
    }
    const T minValue = getMin();
    const T maxValue = getMax();
    return law.toString(value, minValue, maxValue, usesMinOut(), usesMaxOut(), format);
}

// A value whose type differs from the law's gives 0.0 instead of an exception, so callers that
// must tell a mismatch from a real 0.0 have to compare the types themselves.
template <class T> double SV<T>::getNormalizedFromPyxValue(const PyxValue& value) const
{
    const ControlLaw<T>& law = getControlLaw();
    if (value.getPyxDataType() != law.getPyxDataType())
        return 0.0;
    const T minValue = getMin();
    const T maxValue = getMax();
    return law.toNormalized(value.get<T>(), minValue, maxValue);
}

template <class T>
PyxString SV<T>::getStringFromPyxValue(const PyxValue& value, const ControlLawStringFormat& format) const
{
    const ControlLaw<T>& law = getControlLaw();
    // A mismatched type gives an empty text here, the counterpart of the 0.0 from the numeric
    // conversions.
    if (value.getPyxDataType() != law.getPyxDataType())
        return PyxString();
    if constexpr (svdetail::usesEnumNames<T>()) {
        const std::vector<PyxString>& names = getEnums();
        size_t index = 0;
        if (!names.empty() && svdetail::nameIndex(value.toDouble(), names.size(), index))
            return names[index];
    }
    const T minValue = getMin();
    const T maxValue = getMax();
    return law.toString(value, minValue, maxValue, usesMinOut(), usesMaxOut(), format);
}

template <class T> double SV<T>::getUnitsFromPyxValue(const PyxValue& value) const
{
    const ControlLaw<T>& law = getControlLaw();
    if (value.getPyxDataType() != law.getPyxDataType())
        return 0.0;
    return law.toUnits(value);
}

template <class T> PyxValue SV<T>::getPyxValueFromNormalized(double position) const
{
    const ControlLaw<T>& law = getControlLaw();
    const T minValue = getMin();
    const T maxValue = getMax();
    // The law gets the default where setValueFromNormalized hands it the stored value, so this
    // result does not depend on what the SV currently holds.
    const T defaultValue = getDefault();
    return PyxValue(law.fromNormalized(position, minValue, maxValue, defaultValue));
}

template <class T> PyxValue SV<T>::getPyxValueFromUnits(double units) const
{
    return PyxValue(getControlLaw().fromUnits(units));
}

// Resolves text in the same order as setValueFromString, names before the law, so a preview and a
// set agree on which reading applies. The result is not range-checked, and text the law cannot
// read throws.
template <class T> PyxValue SV<T>::getPyxValueFromString(const PyxString& text) const
{
    if constexpr (svdetail::usesEnumNames<T>()) {
        size_t index = 0;
        if (svdetail::findName(getEnums(), text, index))
            return getPyxValueFromUnits(static_cast<double>(index));
    }
    const ControlLaw<T>& law = getControlLaw();
    if (!law.readsText(text))
        throw BadSVTypeException(getId());
    return PyxValue(law.fromString(text));
}

// --- Stream forms -----------------------------------------------------------------------

template <class T> void SV<T>::serialize(PyxStream& stream) const
{
    SVBase::serialize(stream);
    writeItem(stream, m_value);
}

// Restores the state directly: no right is asked, no range check runs and the owner is not told.
// The value is read into a local first, so a read that throws leaves m_value as it was, although
// the SVBase part has already been read.
template <class T> void SV<T>::deserialize(PyxStream& stream)
{
    SVBase::deserialize(stream);
    T value{};
    readItem(stream, value);
    m_value = value;
}

template <class T> void SV<T>::serializeValue(PyxStream& stream) const
{
    FastPyxValue<T> value(getValue(Admin, true));
    value.serialize(stream);
}

// Unlike deserialize this is an ordinary set: the requester needs the write right, and validation,
// range check and change report all apply.
template <class T> void SV<T>::deserializeValue(PyxStream& stream, const GlobalAddress& requester)
{
    PyxValue value;
    value.deserialize(stream);
    setValue(value.get<T>(), requester, true);
}

// --- Attributes -------------------------------------------------------------------------

template <class T> PyxValue SV<T>::getAttributeAsPyxValue(uint16_t attributeId) const
{
    switch (attributeId) {
    // Answers the effective name, which is the definition's when the SV has no instance name.
    case ATTRIBUTE_ID_INSTANCE_NAME: return PyxValue(getName());
    case ATTRIBUTE_ID_MIN: return PyxValue(getMin());
    case ATTRIBUTE_ID_MAX: return PyxValue(getMax());
    case ATTRIBUTE_ID_FLAGS: return PyxValue(static_cast<uint32_t>(getFlags()));
    case ATTRIBUTE_ID_DEFAULT: return PyxValue(getDefault());
    case ATTRIBUTE_ID_INSTANCE_FLAGS: return PyxValue(static_cast<uint16_t>(getInstanceFlags()));
    // These ids are accepted and read as a 32-bit zero; setAttributeFromPyxValue ignores writes to
    // them. Ids without a case throw.
    case 4:
    case 7:
    case 8:
    case 9: return PyxValue(static_cast<uint32_t>(0));
    default: throw BadAttributeException(attributeId);
    }
}

// Every accepted write is a change of the SV: the requester needs the write
// right, as for the value. Writes that are ignored (read-only ids, a value of
// the wrong type) ask nobody and announce nothing.
template <class T>
void SV<T>::setAttributeFromPyxValue(uint16_t attributeId, const PyxValue& value, const GlobalAddress& requester)
{
    if (attributeId < 1 || attributeId > 10)
        throw BadAttributeException(attributeId);
    const PyxDataType type = value.getPyxDataType();
    switch (attributeId) {
    case ATTRIBUTE_ID_INSTANCE_NAME:
        if (type != PyxStringType)
            return;
        checkWriteRight(requester);
        setName(value.get<PyxString>());
        break;
    case ATTRIBUTE_ID_MIN:
    case ATTRIBUTE_ID_MAX:
    case ATTRIBUTE_ID_DEFAULT:
        if (type != PyxTypeCode<T>::value)
            return;
        // Has to precede the setters below: they take no requester, and setMin and setMax correct
        // the stored value as Admin, so nothing after this point would stop a requester without
        // the right.
        checkWriteRight(requester);
        if (attributeId == ATTRIBUTE_ID_MIN)
            setMin(value.get<T>());
        else if (attributeId == ATTRIBUTE_ID_MAX)
            setMax(value.get<T>());
        else
            setDefault(value.get<T>());
        break;
    case ATTRIBUTE_ID_INSTANCE_FLAGS:
        if (type != PyxUWord)
            return;
        checkWriteRight(requester);
        // Stored without a poke: new min-out or max-out choices apply at the next set.
        storeInstanceFlags(value.get<uint16_t>(), requester);
        // Returns instead of breaking, so the attribute report below is not made from here;
        // storeInstanceFlags has been given the requester.
        return;
    default: return;
    }
    // Comes after the change, so the owner sees the new attribute. If a new limit forced the value
    // to move, the owner has already had the onSVChange for it.
    getOwner().onSvAttributeChange(*this, attributeId, requester);
}

template <class T> uint32_t SV<T>::getMemoryUse() const
{
    // The size of the SV already includes the m_override pointer, so only the object behind it is
    // added, and only once an override exists.
    uint32_t bytes = sizeof(SV<T>) + instanceNameMemoryUse();
    if (m_override)
        bytes += sizeof(SVOverride<T>);
    return bytes;
}

} // namespace OV2

#endif
