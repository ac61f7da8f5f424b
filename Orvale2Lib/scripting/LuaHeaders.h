#ifndef OV2_LUAHEADERS_H
#define OV2_LUAHEADERS_H

// The Lua 5.1 API as the engine sees it. The Lua library is the C++ build, so
// a Lua error is a C++ throw that unwinds our frames; its headers declare the
// API with C linkage. The BitOp header declares its opener without a linkage,
// while its library exports it with C linkage.
#include <lua.hpp>

extern "C" {
#include <lua-bitop.h>
}

#endif
