#ifndef CONTROLLER_MENUS_NAME_H
#define CONTROLLER_MENUS_NAME_H

#include <functional>
#include <string>

// The text generator of a menu row that always reads the same.
std::function<std::string()> Name(std::string text);

#endif
