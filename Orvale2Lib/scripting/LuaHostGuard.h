#ifndef OV2_LUAHOSTGUARD_H
#define OV2_LUAHOSTGUARD_H

#include <exception>
#include <iostream>

#include "exceptions/OV2Exception.h"
#include "objects/ObjectOutput.h"

namespace OV2 {

// The text that reports a framework error caught at the edge of a script call.
inline void printFrameworkException(const OV2Exception& e)
{
    std::cout << "Open architecture exception! " << e.what() << std::endl;
}

// Runs the body of a function that Lua calls and gives its number of results.
// A framework error is printed, any other C++ exception is reported on the
// Lua diagnostic output; both give no results, so nothing but Lua's own error
// crosses back into Lua. The C++ build of Lua throws a pointer for a Lua
// error: that one passes on to the protected call that waits for it.
template <class Body> int runHostFunction(const char* name, Body&& body)
{
    try {
        return body();
    } catch (void*) {
        throw;
    } catch (const OV2Exception& e) {
        printFrameworkException(e);
    } catch (const std::exception& e) {
        ObjectOutput::handleText(ObjectOutputType::Lua, 0, std::string(name) + " failed: " + e.what());
    } catch (...) {
        ObjectOutput::handleText(ObjectOutputType::Lua, 0, std::string(name) + " failed");
    }
    return 0;
}

} // namespace OV2

#endif
