#ifndef TOLVANE_STRING_H
#define TOLVANE_STRING_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "strings/SinglyLinkedList.h"

namespace Tolvane {

// An immutable, reference-counted text. Copies share one value, freed with its
// last reference; the counts are atomic, so values may be shared between
// threads. Records and texts are counted allocations (types 14 and 15).
class String {
public:
    static constexpr unsigned int npos = 0xFFFFFFFF;

    class StringVal {
    public:
        // The one shared empty value, with one more reference for the caller.
        static StringVal* Empty();

        StringVal() = default;
        StringVal(const StringVal&) = delete;
        StringVal& operator=(const StringVal&) = delete;

        void Retain() { m_refCount.fetch_add(1); }
        // One reference less; the last one frees the text and the record.
        void Dispose();
        // Copies up to length characters, stopping early at a 0 byte; the
        // length field keeps the given length.
        void Init(const char* text, unsigned int length);

        const char* text() const { return m_text; }
        unsigned int length() const { return m_length; }

        bool operator==(const char* other) const;
        bool operator!=(const char* other) const { return !(*this == other); }
        bool operator==(const StringVal& other) const;
        bool operator!=(const StringVal& other) const { return !(*this == other); }

        static void* operator new(std::size_t size);
        static void operator delete(void* memory);

    private:
        ~StringVal();
        std::atomic<int32_t> m_refCount{1};
        char* m_text = nullptr;
        unsigned int m_length = 0;
    };

    String();
    String(const String& other);
    String(const char* text);
    String(const char* text, unsigned int length);
    String(const String& a, const char* b);
    String(const char* a, const String& b);
    String(const char* a, const char* b);
    String(const String& a, const String& b);
    String(const String& a, const String& b, const String& c);
    // The items with the separator between each two.
    String(const std::vector<String>& items, const String& separator);
    String(const SinglyLinkedList<String>& items, const String& separator);
    // Decimal, with at least minDigits digits (capped at 10).
    String(int value, unsigned int minDigits);
    String(unsigned int value, unsigned int minDigits);
    // Up to 10 decimals, trailing zeros dropped.
    explicit String(float value);
    // Exactly decimals decimals (capped at 10).
    String(float value, unsigned int decimals);
    ~String();

    String& operator=(const String& other);

    const char* c_str() const { return m_value->text(); }
    unsigned int length() const { return m_value->length(); }
    bool empty() const { return m_value->length() == 0; }
    const StringVal& value() const { return *m_value; }

    unsigned int find(char c) const;
    unsigned int rfind(char c) const;
    unsigned int find(const String& needle, unsigned int start) const;
    // Positions and counts past the end are clipped to the text.
    String substr(unsigned int pos) const;
    String substr(unsigned int pos, unsigned int n) const;
    // Replaces the list's content by the pieces between separators.
    void Split(const String& separator, SinglyLinkedList<String>& list) const;

    bool IsLegalName() const;
    bool IsLegalUnits() const;
    static const String& IllegalNameCharacters();

    bool operator<(const String& other) const;

    // Writes value's digits, at least minDigits of them (capped at 10), at the
    // end of the buffer; returns the first character.
    static const char* RenderUnsignedInt(unsigned int value, char (&buffer)[11], unsigned int minDigits);
    static const double scaler[11];

private:
    // A new value with the text.
    static StringVal* FromStd(const std::string& text);
    StringVal* m_value;
};

bool operator==(const char* text, const String& s);
std::ostream& operator<<(std::ostream& os, const String& s);

} // namespace Tolvane

#endif
