#ifndef TOLVANE_ARGCONVERTER_H
#define TOLVANE_ARGCONVERTER_H

#include <string>

// Whether a console word can be read as a handler's argument type.
class ArgConverter {
public:
    virtual ~ArgConverter() = default;
    virtual bool CanConvert(const std::string& text) = 0;
};

// Reads a word as V the way a string stream's extraction does: leading white
// space skipped, a sign allowed, reading stops at the first character that
// cannot continue the number and the rest is ignored. Fails when no number
// could be read or it is out of range. An int word starting with "0x" is
// hexadecimal.
template <class V> class TypedArgConverter;

template <> class TypedArgConverter<int> : public ArgConverter {
public:
    bool CanConvert(const std::string& text) override;
    // Stores a value in every case; it means nothing when false is returned.
    bool Convert(const std::string& text, int* out);
};

template <> class TypedArgConverter<float> : public ArgConverter {
public:
    bool CanConvert(const std::string& text) override;
    bool Convert(const std::string& text, float* out);
};

template <> class TypedArgConverter<std::string> : public ArgConverter {
public:
    bool CanConvert(const std::string&) override { return true; }
    bool Convert(const std::string& text, std::string* out)
    {
        *out = text;
        return true;
    }
};

#endif
