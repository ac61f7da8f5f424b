#ifndef CONTROLLER_TESTS_MODELSVPATH_H
#define CONTROLLER_TESTS_MODELSVPATH_H

#include <string>

#include "net/NetPath.h"

namespace ControllerTest {

// The console path of a state variable of the model; an empty object name
// leaves the object out (a state variable of the VD itself).
inline Junctra::NetPath ModelSvPath(std::string const& vd, std::string const& object, std::string const& sv)
{
    Junctra::NetPath path(Junctra::NetPath::NP_CONSOLE);
    path.setVD(vd);
    if (!object.empty())
        path.addObject(object);
    path.setSV(sv);
    return path;
}

} // namespace ControllerTest

#endif
