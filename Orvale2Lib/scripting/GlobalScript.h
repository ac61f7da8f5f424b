#ifndef OV2_GLOBALSCRIPT_H
#define OV2_GLOBALSCRIPT_H

#include <string>

namespace OV2 {

// The built-in Lua text run once at start-up under the chunk name
// "GlobalScript.lua": it creates the script table Vrenn (registries of
// classes and instances, the method tables of object tables, the expression
// environment and the dispatch functions the engine calls) and routes print.
const std::string& getGlobalScript();

} // namespace OV2

#endif
