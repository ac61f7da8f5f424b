#include "args/ToString.h"

#include <locale>
#include <sstream>

namespace {

template <class V> std::string fixedText(V value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.setf(std::ios::fixed, std::ios::floatfield);
    stream.precision(10);
    stream << value;
    return stream.str();
}

} // namespace

template <> std::string ToString<int>(int value) { return fixedText(value); }

template <> std::string ToString<float>(float value) { return fixedText(value); }
