/*
 * Caps the allocator at one arena through mallopt.
 */
#include "system/MemoryArenas.h"

#include <malloc.h>

namespace Platform {

void useOneMemoryArena() { mallopt(M_ARENA_MAX, 1); }

} // namespace Platform
