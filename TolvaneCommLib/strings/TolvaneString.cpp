/*
 * Builds, compares and searches texts whose characters don't change once a value is made. The
 * constructors that produce new text gather their bytes first and hand them to makeValue, which
 * creates a record holding one reference and fills it; copying and assigning only adjust reference
 * counts. Searches, pieces and name checks read the shared characters and return positions or new
 * Strings. Number rendering writes digits backwards into a small buffer on the caller's stack, so
 * the result has to be copied into a value before that buffer goes away.
 */
#include "strings/TolvaneString.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "strings/MemStats.h"

namespace Tolvane {
namespace {

// The largest 32-bit value, 4294967295, has ten digits, so ten plus the terminator fill the
// char[11] buffers exactly. It is also the last valid index of scaler.
constexpr unsigned int kMaxDigits = 10;
constexpr unsigned int kMaxNameLength = 64;

} // namespace

// Entry i is 10 to the power i. renderFloat indexes it with a decimal count capped at kMaxDigits,
// so raising that cap needs a longer table and larger digit buffers.
const double String::scaler[11] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};

// --- values ---------------------------------------------------------------

void* String::StringVal::operator new(std::size_t size)
{
    return smalloc(static_cast<unsigned int>(size), kAllocStringVal);
}

// The type passed here has to match the one in operator new, or the counts per type drift apart.
void String::StringVal::operator delete(void* memory) { sfree(memory, kAllocStringVal); }

String::StringVal::~StringVal() { sfree(m_text, kAllocStringText); }

String::StringVal* String::StringVal::Empty()
{
    // The reference the record is born with belongs to this static and is not given back, so
    // balanced Retain and Dispose calls by users can't bring the count to zero.
    static StringVal* const empty = [] {
        StringVal* v = new StringVal;
        v->Init("", 0);
        return v;
    }();
    empty->Retain();
    return empty;
}

void String::StringVal::Dispose()
{
    // fetch_sub returns the count from before the subtraction, so exactly one caller sees 1 and
    // deletes. Reading the count again afterwards would let two threads both find zero.
    if (m_refCount.fetch_sub(1) == 1) {
        delete this;
    }
}

void String::StringVal::Init(const char* text, unsigned int length)
{
    // The new text is allocated before the old one is released, so a throwing allocation leaves
    // the record as it was.
    char* copy = static_cast<char*>(smalloc(length + 1, kAllocStringText));
    // Zeroing the whole block supplies the terminator and fills what an early stop leaves: "ab", a
    // 0 byte and "c" with length 4 are stored as "ab" and zeros, while length() stays 4.
    std::memset(copy, 0, length + 1);
    for (unsigned int i = 0; i < length && text[i] != '\0'; ++i) {
        copy[i] = text[i];
    }
    sfree(m_text, kAllocStringText);
    m_text = copy;
    m_length = length;
}

// Compares up to the first 0 byte; the stored lengths play no part.
bool String::StringVal::operator==(const char* other) const { return std::strcmp(m_text, other) == 0; }

bool String::StringVal::operator==(const StringVal& other) const { return std::strcmp(m_text, other.m_text) == 0; }

// --- construction ---------------------------------------------------------

namespace {

// A new value holding the bytes; its record is freed again if the text cannot
// be allocated.
String::StringVal* makeValue(const char* text, unsigned int length)
{
    String::StringVal* v = new String::StringVal;
    try {
        v->Init(text, length);
    } catch (...) {
        // The destructor is private, so the record goes by dropping its only reference, which
        // deletes it.
        v->Dispose();
        throw;
    }
    return v;
}

String::StringVal* joined(const char* const* pieces, const unsigned int* lengths, unsigned int count)
{
    std::string text;
    for (unsigned int i = 0; i < count; ++i) {
        text.append(pieces[i], lengths[i]);
    }
    return makeValue(text.data(), static_cast<unsigned int>(text.size()));
}

} // namespace

String::StringVal* String::FromStd(const std::string& text)
{
    return makeValue(text.data(), static_cast<unsigned int>(text.size()));
}

// Empty() has already added the reference this object will give back, so no Retain follows.
String::String() : m_value(StringVal::Empty()) {}

String::String(const String& other) : m_value(other.m_value) { m_value->Retain(); }

String::String(const char* text) : m_value(makeValue(text, static_cast<unsigned int>(std::strlen(text)))) {}

String::String(const char* text, unsigned int length) : m_value(makeValue(text, length)) {}

String::String(const String& a, const char* b) : String(a.c_str(), String(b)) {}

String::String(const char* a, const String& b) : m_value(nullptr)
{
    const char* pieces[] = {a, b.c_str()};
    const unsigned int lengths[] = {static_cast<unsigned int>(std::strlen(a)), b.length()};
    m_value = joined(pieces, lengths, 2);
}

String::String(const char* a, const char* b) : String(a, String(b)) {}

String::String(const String& a, const String& b) : String(a.c_str(), b) {}

String::String(const String& a, const String& b, const String& c) : m_value(nullptr)
{
    // All three parts are joined in one pass, without a shared value for the first two.
    const char* pieces[] = {a.c_str(), b.c_str(), c.c_str()};
    const unsigned int lengths[] = {a.length(), b.length(), c.length()};
    m_value = joined(pieces, lengths, 3);
}

String::String(const std::vector<String>& items, const String& separator) : m_value(nullptr)
{
    if (items.empty()) {
        m_value = StringVal::Empty();
        return;
    }
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The separator goes before every item but the first, so "a", "" and "b" with "," become
        // "a,,b".
        if (i > 0) {
            text.append(separator.c_str(), separator.length());
        }
        text.append(items[i].c_str(), items[i].length());
    }
    m_value = FromStd(text);
}

String::String(const SinglyLinkedList<String>& items, const String& separator) : m_value(nullptr)
{
    if (items.GetHead() == nullptr) {
        m_value = StringVal::Empty();
        return;
    }
    std::string text;
    for (auto* node = items.GetHead(); node != nullptr; node = node->next) {
        // Compares node addresses, not elements, so a later element equal to the first still gets
        // its separator.
        if (node != items.GetHead()) {
            text.append(separator.c_str(), separator.length());
        }
        text.append(node->element.c_str(), node->element.length());
    }
    m_value = FromStd(text);
}

const char* String::RenderUnsignedInt(unsigned int value, char (&buffer)[11], unsigned int minDigits)
{
    // Without the cap, the padding loop could run past the front of the buffer.
    if (minDigits > kMaxDigits) {
        minDigits = kMaxDigits;
    }
    char* p = buffer + kMaxDigits;
    *p = '\0';
    unsigned int written = 0;
    // Digits come out lowest first, hence the backward writing: 42 with minDigits 5 gives "42",
    // then three zeros in front, "00042". Zero yields no digit here, so with minDigits 0 the
    // result is empty.
    while (value != 0) {
        *--p = static_cast<char>('0' + value % 10);
        value /= 10;
        ++written;
    }
    while (written < minDigits) {
        *--p = '0';
        ++written;
    }
    return p;
}

String::String(unsigned int value, unsigned int minDigits) : m_value(nullptr)
{
    char buffer[11];
    m_value = FromStd(RenderUnsignedInt(value, buffer, minDigits));
}

String::String(int value, unsigned int minDigits) : m_value(nullptr)
{
    char buffer[11];
    // Negating in unsigned arithmetic also works for the smallest int, whose magnitude 2147483648
    // doesn't fit an int. The sign is not counted in minDigits: -5 with 3 becomes "-005".
    const unsigned int magnitude = value < 0 ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    m_value = FromStd(std::string(value < 0 ? "-" : "") + RenderUnsignedInt(magnitude, buffer, minDigits));
}

namespace {

// The text of a float with d decimals. Trailing zero decimals are dropped when
// dropZeros is set. Magnitudes of 2^32 and above carry no fraction in a float
// and their integer part does not fit 32 bits: they are written in full.
// NaN and the infinities are written as "nan", "inf" and "-inf".
std::string renderFloat(float x, unsigned int d, bool dropZeros)
{
    // Has to come first: NaN fails the comparisons below and would reach the cast to unsigned int,
    // which is undefined for it.
    if (std::isnan(x)) {
        return "nan";
    }
    const bool negative = x < 0;
    double v = negative ? -static_cast<double>(x) : static_cast<double>(x);
    std::string sign = negative ? "-" : "";
    if (std::isinf(v)) {
        return sign + "inf";
    }
    if (d > kMaxDigits) {
        d = kMaxDigits;
    }
    if (v >= 4294967296.0) {
        // The largest float has 39 digits before the point, so 64 characters are enough.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", v);
        return sign + whole + (dropZeros || d == 0 ? std::string() : "." + std::string(d, '0'));
    }
    // Moves the wanted decimals in front of the point and rounds half up. A carry reaches the
    // whole part by itself: 0.999 with 2 decimals becomes 100, which reads "1.00".
    double s = std::floor(v * String::scaler[d] + 0.5);
    std::string fraction;
    // Decimals are produced from the last one forwards, so zeros met before any other digit are
    // the trailing ones. For 2.5 with ten decimals, nine zeros are skipped and only the 5 is kept.
    bool seenNonZero = !dropZeros;
    for (unsigned int i = 0; i < d; ++i) {
        const double q = std::floor(s * 0.1);
        int digit = static_cast<int>(std::floor(s - 10 * q));
        // s * 0.1 is rounded, so the difference can fall outside 0 to 9 for large s; it is then
        // written as 0 to keep the character a digit.
        if (digit < 1 || digit > 9) {
            digit = 0;
        }
        s = q;
        if (digit != 0) {
            seenNonZero = true;
        }
        if (seenNonZero) {
            fraction.insert(fraction.begin(), static_cast<char>('0' + digit));
        }
    }
    char buffer[11];
    // One digit at least, so 0.25 starts with "0" and not with the point.
    const char* whole = String::RenderUnsignedInt(static_cast<unsigned int>(std::floor(s)), buffer, 1);
    return sign + whole + (fraction.empty() ? std::string() : "." + fraction);
}

} // namespace

// Ten decimals show the float's own rounding: 0.1f reads "0.1000000015".
String::String(float value) : m_value(FromStd(renderFloat(value, kMaxDigits, true))) {}

String::String(float value, unsigned int decimals) : m_value(FromStd(renderFloat(value, decimals, false))) {}

String::~String() { m_value->Dispose(); }

String& String::operator=(const String& other)
{
    // Retaining first keeps self-assignment alive: a count of 1 goes to 2 and back, where the
    // other order would free the value before its reuse.
    other.m_value->Retain();
    m_value->Dispose();
    m_value = other.m_value;
    return *this;
}

// --- search and pieces ----------------------------------------------------

unsigned int String::find(char c) const
{
    for (unsigned int i = 0; i < length(); ++i) {
        if (c_str()[i] == c) {
            return i;
        }
    }
    return npos;
}

unsigned int String::rfind(char c) const
{
    // i stays one above the index, because an unsigned index could not step below 0 to end the
    // loop.
    for (unsigned int i = length(); i > 0; --i) {
        if (c_str()[i - 1] == c) {
            return i - 1;
        }
    }
    return npos;
}

unsigned int String::find(const String& needle, unsigned int start) const
{
    // The first test keeps length() - start from wrapping. An empty needle is found at start
    // itself, as long as start lies before the end.
    if (start >= length() || needle.length() > length() - start) {
        return npos;
    }
    for (unsigned int i = start; i + needle.length() <= length(); ++i) {
        if (std::memcmp(c_str() + i, needle.c_str(), needle.length()) == 0) {
            return i;
        }
    }
    return npos;
}

String String::substr(unsigned int pos) const
{
    return pos >= length() ? String() : String(c_str() + pos, length() - pos);
}

String String::substr(unsigned int pos, unsigned int n) const
{
    if (pos >= length()) {
        return String();
    }
    // Compares n with what is left instead of adding pos + n, which could wrap for a huge n.
    // "hello" from 3 with n 10 gives "lo".
    return String(c_str() + pos, n < length() - pos ? n : length() - pos);
}

void String::Split(const String& separator, SinglyLinkedList<String>& list) const
{
    // Clear destroys the old elements at once, so neither this text nor the separator may be an
    // element of the list.
    list.Clear();
    // An empty separator would be found at pos every time and the loop below would not advance.
    if (separator.empty()) {
        list.Append(*this);
        return;
    }
    unsigned int pos = 0;
    for (;;) {
        const unsigned int at = find(separator, pos);
        if (at == npos) {
            list.Append(substr(pos)); // the rest; empty right after a final separator
            return;
        }
        list.Append(substr(pos, at - pos));
        // Continues after the separator, so neighbouring ones give an empty piece: "a,,b" splits
        // into "a", "" and "b". An empty text gives one empty piece.
        pos = at + separator.length();
    }
}

const String& String::IllegalNameCharacters()
{
    static const String characters("/*<>&$#{}");
    return characters;
}

bool String::IsLegalName() const
{
    // The longest legal name has 63 characters.
    if (empty() || length() >= kMaxNameLength) {
        return false;
    }
    return std::strpbrk(c_str(), IllegalNameCharacters().c_str()) == nullptr;
}

// Unlike a name, units may be empty and may hold any character.
bool String::IsLegalUnits() const { return length() < kMaxNameLength; }

bool String::operator<(const String& other) const { return std::strcmp(c_str(), other.c_str()) < 0; }

bool operator==(const char* text, const String& s) { return s.value() == text; }

std::ostream& operator<<(std::ostream& os, const String& s) { return os << s.c_str(); }

} // namespace Tolvane
