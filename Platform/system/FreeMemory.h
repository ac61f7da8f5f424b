#ifndef PLATFORM_FREEMEMORY_H
#define PLATFORM_FREEMEMORY_H

namespace Platform {

// The free memory of the unit in bytes, as the size the unit's "/proc"
// reports. On the host it is the setting PELKO_RAMTEST_FREE_BYTES (9 MiB by
// default), never the machine's own free memory, so a memory test touches a
// known, small amount. False when the amount cannot be read (the setting is
// not a whole number of bytes).
bool freeMemoryBytes(unsigned long long& bytes);

} // namespace Platform

#endif
