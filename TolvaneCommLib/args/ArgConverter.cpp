#include "args/ArgConverter.h"

#include <locale>
#include <sstream>

namespace {

template <class V> bool extract(const std::string& text, V* out, bool hexadecimal)
{
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    if (hexadecimal)
        stream >> std::hex;
    V value{};
    stream >> value;
    *out = value;
    return !stream.fail() && !stream.bad();
}

} // namespace

bool TypedArgConverter<int>::Convert(const std::string& text, int* out)
{
    // Only a lower-case x switches to hexadecimal.
    return extract(text, out, text.compare(0, 2, "0x") == 0);
}

bool TypedArgConverter<int>::CanConvert(const std::string& text)
{
    int ignored = 0;
    return Convert(text, &ignored);
}

bool TypedArgConverter<float>::Convert(const std::string& text, float* out) { return extract(text, out, false); }

bool TypedArgConverter<float>::CanConvert(const std::string& text)
{
    float ignored = 0;
    return Convert(text, &ignored);
}
