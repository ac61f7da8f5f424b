/*
 * Turns console words into typed values and calls on the object interface, and turns the answers
 * back into reply text. The getters of SV elements either append to the reply or hand the request
 * to startAsyncGet and leave the reply alone. Setters and bumpers that take numbers parse the text
 * before they write, so a bad number throws and the SV keeps its value. Where a raw value is set,
 * the current one is read first, because its type decides how the text is parsed.
 */
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "console/Console.h"
#include "console/ConsoleFormats.h"
#include "console/ConsolePathElements.h"
#include "exceptions/Exceptions.h"
#include "objects/PyxInterface.h"
#include "statevars/SVBase.h"
#include "values/ValueHelpers.h"

// Reading, writing and bumping values through the console's path elements.
// Every read and write runs as the console's own address. Number texts are
// read strictly: a text that is not a number, or an integer that does not fit
// its type, is an error, never a silent 0 or a wrapped value.

namespace OV2 {

namespace {

PyxString quoted(const PyxString& text) { return Console::quoteString + text + Console::quoteString; }

// The text without leading and trailing whitespace.
PyxString trimmed(const PyxString& text)
{
    const char* blanks = " \t\v\f\r\n";
    const size_t first = text.find_first_not_of(blanks);
    // Blank text becomes the empty text, which the number parsers below refuse.
    if (first == PyxString::npos)
        return PyxString();
    // The second search cannot fail, since a non-blank was already found. For two blanks, "12" and
    // one blank, first is 2 and last is 3, so the length is 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

[[noreturn]] void badNumber(const PyxString& text) { throw ConsoleException("Bad number: " + text); }

double parseNumber(const PyxString& text)
{
    const PyxString number = trimmed(text);
    if (number.empty())
        badNumber(text);
    char* end = nullptr;
    // strtod reports a value out of range through errno and does not clear it on success, so a
    // leftover ERANGE would make a good number fail.
    errno = 0;
    const double value = std::strtod(number.c_str(), &end);
    // The end pointer must reach the end of the trimmed text, so "1.5x" is refused. The isfinite
    // test is needed because strtod also reads "inf" and "nan" without an error.
    if (end != number.c_str() + number.size() || errno == ERANGE || !std::isfinite(value))
        badNumber(text);
    return value;
}

// Both bounds are inclusive. Callers pass the limits of their target type, so the cast they make
// afterwards does not change the number.
int64_t parseInteger(const PyxString& text, int64_t lo, int64_t hi)
{
    const PyxString number = trimmed(text);
    if (number.empty())
        badNumber(text);
    char* end = nullptr;
    errno = 0;
    // Base 10 is fixed: "010" reads as 10, and "0x10" stops at the x and is refused below.
    const long long value = std::strtoll(number.c_str(), &end, 10);
    // The ERANGE test matters for the 64-bit type. strtoll returns the nearest limit on overflow,
    // and that limit would pass the comparison with lo and hi.
    if (end != number.c_str() + number.size() || errno == ERANGE || value < lo || value > hi)
        badNumber(text);
    return value;
}

uint64_t parseUnsignedUpTo(const PyxString& text, uint64_t hi)
{
    const PyxString number = trimmed(text);
    // strtoull accepts a minus sign and negates in unsigned arithmetic, so "-1" would come back as
    // the largest 64-bit value. The sign is looked for after trimming, so leading blanks do not
    // hide it.
    if (number.empty() || number[0] == '-')
        badNumber(text);
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(number.c_str(), &end, 10);
    if (end != number.c_str() + number.size() || errno == ERANGE || value > hi)
        badNumber(text);
    return value;
}

// The limits of T are the accepted range: for int8_t "127" is stored and "128" throws before the
// value is touched.
template <class T> void setSigned(PyxValue& value, const PyxString& text)
{
    value.set(static_cast<T>(parseInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())));
}

template <class T> void setUnsigned(PyxValue& value, const PyxString& text)
{
    value.set(static_cast<T>(parseUnsignedUpTo(text, std::numeric_limits<T>::max())));
}

// Reads the text into the value, keeping its type.
void parseInto(PyxValue& value, const PyxString& text)
{
    // The type is taken from what the value holds now, so callers must load the current value
    // before calling this.
    switch (value.getPyxDataType()) {
    case PyxByte: setSigned<int8_t>(value, text); return;
    case PyxUByte: setUnsigned<uint8_t>(value, text); return;
    case PyxWord: setSigned<int16_t>(value, text); return;
    case PyxUWord: setUnsigned<uint16_t>(value, text); return;
    case PyxLong: setSigned<int32_t>(value, text); return;
    case PyxULong: setUnsigned<uint32_t>(value, text); return;
    case PyxLong64: setSigned<int64_t>(value, text); return;
    case PyxULong64: setUnsigned<uint64_t>(value, text); return;
    case PyxFloat32: {
        const double number = parseNumber(text);
        // Compared while still a double, because converting a double beyond the float range is
        // undefined. 1e39 passes parseNumber but lies above FLT_MAX, which is about 3.4e38.
        if (std::fabs(number) > FLT_MAX)
            badNumber(text);
        value.set(static_cast<float>(number));
        return;
    }
    case PyxFloat64: value.set(parseNumber(text)); return;
    default: value.fromString(text); return; // texts and blocks read every text
    }
}

// A step count is signed and must be a whole number, so "-2" is accepted and "1.5" is refused.
int parseSteps(const PyxString& text)
{
    return static_cast<int>(
        parseInteger(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

// --- One SV: the law's text ------------------------------------------------------------

void SvPathElement::getValue(const PyxString& path, bool async, PyxString& reply, const PyxString& format)
{
    // Checked before the async branch, so a read that is started for later has to pass it too.
    requireReadableValue(address);
    const ControlLawStringFormat f = ConsoleFormats::readFormat(format);
    if (async) {
        startAsyncGet(path, f);
        return;
    }
    reply += quoted(getInterface().getSVValueAsString(address, requester(), f));
}

bool SvPathElement::setValue(const PyxString& value)
{
    getInterface().setSVValueFromString(address, value, requester());
    // Asked after the write and not before it: the answer becomes the return value and does not
    // hold the write back.
    return valueReadable(address);
}

bool SvPathElement::bumpValue(const PyxString& value)
{
    getInterface().bumpSVValueFromString(address, value, requester());
    return valueReadable(address);
}

// --- One aspect of an SV ------------------------------------------------------------------

void SvValuePathElement::getValue(const PyxString& path, bool async, PyxString& reply, const PyxString& format)
{
    // An element that stands for all SVs skips the check on a single address.
    if (!isAllSvs())
        requireReadableValue(address);
    const ControlLawStringFormat f = ConsoleFormats::readFormat(format);
    if (async) {
        startAsyncGet(path, f);
        return;
    }
    // Without async, an all-SVs element adds nothing to the reply. Its values can come only from
    // the get started above.
    if (isAllSvs())
        return;
    PyxInterface& facade = getInterface();
    const GlobalAddress& r = requester();
    switch (valueType) {
    case SvValueString: reply += quoted(facade.getSVValueAsString(address, r, f)); break;
    case SvValueFloat: reply += quoted(ConsoleFormats::plainNumber(facade.getSVValueAsUnits(address, r))); break;
    case SvValuePercent:
        // Normalized values are scaled by 100 for display, so 0.25 is shown as 25 percent.
        // applySet and applyBump divide by 100 to match.
        reply += quoted(ConsoleFormats::plainNumber(facade.getSVValueAsNormalized(address, r) * 100.0) + "%");
        break;
    case SvValueReal: reply += quoted(facade.getSVValueAsPyxValue(address, r).toString()); break;
    // Four separately quoted texts in a fixed order: formatted text, units, percent, raw value.
    // Each comes from its own read.
    case SvValueAll:
        reply += quoted(facade.getSVValueAsString(address, r, f));
        reply += Console::spaceString;
        reply += quoted(ConsoleFormats::plainNumber(facade.getSVValueAsUnits(address, r)));
        reply += Console::spaceString;
        reply += quoted(ConsoleFormats::plainNumber(facade.getSVValueAsNormalized(address, r) * 100.0) + "%");
        reply += Console::spaceString;
        reply += quoted(facade.getSVValueAsPyxValue(address, r).toString());
        break;
    case SvValueMin:
    case SvValueMax: {
        // Limits always use the default format.
        const PyxString& attribute = valueType == SvValueMin ? SVBase::ATTRIBUTE_NAME_MIN : SVBase::ATTRIBUTE_NAME_MAX;
        // The limit is fetched as a raw value and then turned into text for this SV's address, so
        // it reads in the SV's own terms. applySet converts limits the opposite way.
        const PyxValue limit = facade.getSVAttributeAsPyxValue(address, attribute, r);
        reply += quoted(facade.getSVStringFromPyxValue(address, limit, r, ConsoleFormats::readFormat(PyxString())));
        break;
    }
    case SvValueEnabled:
        reply += quoted(facade.isSVEnabled(address, r) ? Console::trueString : Console::falseString);
        break;
    // Steps are a movement and have no current value, so the reply is a quoted empty text.
    case SvValueStep: reply += quoted(PyxString()); break;
    case SvValueDataType:
        // This is the type of the raw value, the same one by which parseInto chooses its parser
        // when the raw aspect is set.
        reply += quoted(getDataTypeName(facade.getSVValueAsPyxValue(address, r).getPyxDataType()));
        break;
    default: break;
    }
}

bool SvValuePathElement::setValue(const PyxString& value)
{
    if (isAllSvs())
        return true;
    // When applySet returns false, valueReadable is not asked and the result is false.
    return applySet(value) && valueReadable(address);
}

bool SvValuePathElement::applySet(const PyxString& value)
{
    PyxInterface& facade = getInterface();
    const GlobalAddress& r = requester();
    switch (valueType) {
    case SvValueString: facade.setSVValueFromString(address, value, r); return true;
    case SvValueFloat: facade.setSVValueFromUnits(address, parseNumber(value), r); return true;
    // The text is in percent, so "50" sets the normalized value 0.5.
    case SvValuePercent: facade.setSVValueFromNormalized(address, parseNumber(value) / 100.0, r); return true;
    case SvValueReal: {
        // Read for its type: parseInto replaces the content but keeps the type, so the SV gets
        // back the kind of value it gave.
        PyxValue raw = facade.getSVValueAsPyxValue(address, r);
        parseInto(raw, value);
        facade.setSVValueFromPyxValue(address, raw, r);
        return true;
    }
    // Accepted without writing, since the combined aspect is four texts and not one value to
    // store.
    case SvValueAll: return true;
    case SvValueMin:
    case SvValueMax: {
        // The SV's own text conversion is used here instead of parseInto, so a limit is written in
        // the same form as a value of that SV.
        PyxValue limit = facade.getSVPyxValueFromString(address, value, r);
        facade.setSVAttributeFromPyxValue(
            address, valueType == SvValueMin ? SVBase::ATTRIBUTE_ID_MIN : SVBase::ATTRIBUTE_ID_MAX, limit, r);
        return true;
    }
    case SvValueEnabled:
        // Only the two words: anything else is refused rather than read as "disable".
        if (value != Console::trueString && value != Console::falseString)
            throw ConsoleException("Enabled takes true or false");
        facade.setSVEnabled(address, value == Console::trueString, r);
        return true;
    // Setting the step aspect moves the SV by that many steps, exactly as bumping it does. The
    // false makes setValue return false although the SV was moved.
    case SvValueStep: facade.bumpSVFromSteps(address, parseSteps(value), r); return false;
    default: return false;
    }
}

bool SvValuePathElement::bumpValue(const PyxString& value)
{
    // An all-SVs element is not bumped and reports false, whereas setValue reports true for it.
    if (isAllSvs())
        return false;
    return applyBump(value) && valueReadable(address);
}

bool SvValuePathElement::applyBump(const PyxString& value)
{
    PyxInterface& facade = getInterface();
    const GlobalAddress& r = requester();
    switch (valueType) {
    case SvValueString: facade.bumpSVValueFromString(address, value, r); return true;
    case SvValueFloat: facade.bumpSVValueFromUnits(address, parseNumber(value), r); return true;
    case SvValuePercent: facade.bumpSVValueFromNormalized(address, parseNumber(value) / 100.0, r); return true;
    case SvValueStep: facade.bumpSVFromSteps(address, parseSteps(value), r); return false;
    // The raw, combined, limit, enabled and type aspects have no bump, so the text is not even
    // parsed.
    default: return false;
    }
}

// --- Attributes ---------------------------------------------------------------------------------

void SvAttribValuePathElement::getValue(const PyxString&, bool, PyxString& reply, const PyxString&)
{
    // Unlike the SV getters, this ignores async and the format and appends the text without
    // quotes.
    reply += getInterface().getSVAttributeAsPyxValue(address, attributeName, requester()).toString();
}

bool SvAttribValuePathElement::setValue(const PyxString& value)
{
    PyxInterface& facade = getInterface();
    // The current attribute supplies the type for parseInto. If the text does not fit, the throw
    // comes before the write and the attribute stays as it was.
    PyxValue attribute = facade.getSVAttributeAsPyxValue(address, attributeName, requester());
    parseInto(attribute, value);
    facade.setSVAttributeFromPyxValue(address, attributeName, attribute, requester());
    return true;
}

void AtPathElement::getValue(const PyxString&, bool, PyxString& reply, const PyxString&)
{
    reply += quoted(getInterface().getAttributeValueAsString(address, requester()));
}

bool AtPathElement::setValue(const PyxString& value)
{
    PyxInterface& facade = getInterface();
    // Same read, parse and write order as for SV attributes: the stored value decides the type of
    // the new one.
    PyxValue attribute = facade.getAttributeValueAsPyxValue(address, requester());
    parseInto(attribute, value);
    facade.setAttributeValueFromPyxValue(address, attribute, requester());
    return true;
}

} // namespace OV2
