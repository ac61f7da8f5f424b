#ifndef CONTROLLER_GETVALUEORDEFAULT_H
#define CONTROLLER_GETVALUEORDEFAULT_H

#include <sstream>
#include <string>

#include "xml/ticpp.h"

// The value of the first child element of that name in a settings file, read
// by a standard input stream; the default when there is no such child, it
// has no text, or its text does not start with a value.
template <class T> T GetValueOrDefault(const ticpp::Element& element, const std::string& name, T fallback)
{
    const ticpp::Element* child = element.FirstChildElement(name, false);
    if (child == nullptr)
        return fallback;
    const std::string text = child->GetText(false);
    if (text.empty())
        return fallback;
    std::istringstream in(text);
    T value{};
    in >> value;
    return in.fail() ? fallback : value;
}

#endif
