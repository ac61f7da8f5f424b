#include "values/ValueText.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "text/PyxStringStreams.h"
#include "values/ValueHelpers.h"

namespace OV2 {

namespace {

// Longest text of the fixed notation; past it the exponent form is written so
// that a large number never loses digits of its magnitude.
constexpr int kMaxFixedLength = 19;
// Digits beyond this say nothing more about a double.
constexpr int kMaxPrecision = 40;
// What printf takes for a negative precision: none given, so six digits.
constexpr int kDefaultPrecision = 6;

int clampedPrecision(const StringFormat& format)
{
    const int32_t p = format.getPrecision();
    if (p < 0)
        return kDefaultPrecision;
    return p > kMaxPrecision ? kMaxPrecision : p;
}

// Removes trailing zeros after the point, and the point itself when nothing
// but zeros followed it. Text without a point is left alone.
void stripZeros(std::string& text, size_t mantissaEnd)
{
    const size_t point = text.find('.');
    if (point == std::string::npos || point >= mantissaEnd)
        return;
    size_t end = mantissaEnd;
    while (end > point + 1 && text[end - 1] == '0')
        --end;
    if (end == point + 1)
        end = point;
    text.erase(end, mantissaEnd - end);
}

std::string formatDouble(double v, const StringFormat& format)
{
    const int precision = clampedPrecision(format);
    char buffer[128];
    if (!format.usesExponent()) {
        const int needed = std::snprintf(buffer, sizeof buffer, "%.*f", precision, v);
        if (needed >= 0 && needed <= kMaxFixedLength) {
            std::string text(buffer);
            if (format.stripsZeros())
                stripZeros(text, text.size());
            return text;
        }
        // Too long for the fixed form: the exponent form keeps the magnitude.
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, v);
        std::string text(buffer);
        if (format.stripsZeros()) {
            const size_t e = text.find('e');
            stripZeros(text, e == std::string::npos ? text.size() : e);
        }
        return text;
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, v);
    return buffer;
}

template <class T> bool extract(const PyxString& text, T& out)
{
    PyxStringIStream in(text);
    T v{};
    if (!(in >> v))
        return false;
    out = v;
    return true;
}

template <class I> I clampedAtol(const PyxString& text)
{
    const int32_t v = atol32(text.c_str());
    if (v < static_cast<int32_t>(std::numeric_limits<I>::min()))
        return std::numeric_limits<I>::min();
    if (v > static_cast<int32_t>(std::numeric_limits<I>::max()))
        return std::numeric_limits<I>::max();
    return static_cast<I>(v);
}

template <class U> void fromUnsignedText(U& v, const PyxString& text)
{
    uint64_t parsed = 0;
    if (parseUnsigned(text.c_str(), std::numeric_limits<U>::max(), parsed))
        v = static_cast<U>(parsed);
}

const char* skipBlanks(const char* p)
{
    while (*p != 0 && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return p;
}

} // namespace

PyxString toString(int8_t v, const StringFormat&) { return PyxString(std::to_string(v)); }
PyxString toString(uint8_t v, const StringFormat&) { return PyxString(std::to_string(v)); }
PyxString toString(int16_t v, const StringFormat&) { return PyxString(std::to_string(v)); }
PyxString toString(uint16_t v, const StringFormat&) { return PyxString(std::to_string(v)); }
PyxString toString(int32_t v, const StringFormat&) { return PyxString(std::to_string(v)); }
PyxString toString(uint32_t v, const StringFormat&) { return PyxString(std::to_string(v)); }
PyxString toString(int64_t v, const StringFormat&) { return PyxString(std::to_string(v)); }
PyxString toString(uint64_t v, const StringFormat&) { return PyxString(std::to_string(v)); }
PyxString toString(float v, const StringFormat& format) { return PyxString(formatDouble(v, format)); }
PyxString toString(double v, const StringFormat& format) { return PyxString(formatDouble(v, format)); }
PyxString toString(const PyxString& v, const StringFormat&) { return v; }
PyxString toString(PyxUnits v, const StringFormat&) { return PyxString(formatDouble(v.value, StringFormat())); }
PyxString toString(PyxPercent v, const StringFormat&) { return PyxString(formatDouble(v.value, StringFormat())); }
PyxString toString(PyxError v, const StringFormat&) { return PyxString(std::to_string(v.code)); }

void toString(float v, PyxString& text, const StringFormat& format) { text += formatDouble(v, format); }
void toString(double v, PyxString& text, const StringFormat& format) { text += formatDouble(v, format); }

void fromString(int8_t& v, const PyxString& text) { v = clampedAtol<int8_t>(text); }
void fromString(uint8_t& v, const PyxString& text) { v = clampedAtol<uint8_t>(text); }
void fromString(int16_t& v, const PyxString& text) { v = clampedAtol<int16_t>(text); }
void fromString(uint16_t& v, const PyxString& text) { v = clampedAtol<uint16_t>(text); }
void fromString(int32_t& v, const PyxString& text) { v = atol32(text.c_str()); }
void fromString(uint32_t& v, const PyxString& text) { fromUnsignedText(v, text); }
void fromString(uint64_t& v, const PyxString& text) { fromUnsignedText(v, text); }

void fromString(int64_t& v, const PyxString& text)
{
    int64_t parsed = 0;
    if (parseSigned(text.c_str(), INT64_MIN, INT64_MAX, parsed))
        v = parsed;
}

void fromString(float& v, const PyxString& text) { extract(text, v); }
void fromString(double& v, const PyxString& text) { extract(text, v); }
void fromString(PyxString& v, const PyxString& text) { v = text; }
void fromString(PyxUnits& v, const PyxString& text) { extract(text, v.value); }
void fromString(PyxPercent& v, const PyxString& text) { extract(text, v.value); }
void fromString(PyxError& v, const PyxString& text) { fromUnsignedText(v.code, text); }

bool parseSigned(const char* text, int64_t lo, int64_t hi, int64_t& out)
{
    const char* p = skipBlanks(text);
    if (!(std::isdigit(static_cast<unsigned char>(p[0])) ||
          ((p[0] == '-' || p[0] == '+') && std::isdigit(static_cast<unsigned char>(p[1])))))
        return false;
    errno = 0;
    const long long v = std::strtoll(p, nullptr, 10);
    if (errno == ERANGE || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool parseUnsigned(const char* text, uint64_t hi, uint64_t& out)
{
    const char* p = skipBlanks(text);
    const bool negative = *p == '-';
    if (*p == '+' || negative)
        ++p;
    // The digits are read without their sign: strtoull would quietly wrap a
    // negative number into a huge one. Of the negative numbers only zero fits.
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return false;
    errno = 0;
    const unsigned long long v = std::strtoull(p, nullptr, 10);
    if (errno == ERANGE || v > hi || (negative && v != 0))
        return false;
    out = v;
    return true;
}

} // namespace OV2
