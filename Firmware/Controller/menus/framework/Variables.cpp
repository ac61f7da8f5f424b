#include "menus/framework/Variables.h"

bool Variables::Get(std::string const& name, float& value) const
{
    const auto it = find(name);
    if (it == end())
        return false;
    value = it->second;
    return true;
}
