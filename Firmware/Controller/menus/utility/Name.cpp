#include "menus/utility/Name.h"

#include "menus/framework/NameGenerators.h"

std::function<std::string()> Name(std::string text) { return std::bind(StaticNameGenerator, std::move(text)); }
