#ifndef CONTROLLER_MENUS_VARIABLES_H
#define CONTROLLER_MENUS_VARIABLES_H

#include <map>
#include <string>

// A host's named numbers, written by editors directly.
class Variables : public std::map<std::string, float> {
public:
    // True and the stored value when the name is present; else false and
    // the value untouched.
    bool Get(std::string const& name, float& value) const;
};

#endif
