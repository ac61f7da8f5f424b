#ifndef PLATFORM_THREADNAME_H
#define PLATFORM_THREADNAME_H

namespace Platform {

// Names the calling thread for the host's tools (top -H, /proc/<pid>/task/*/
// comm, a debugger), so the time each thread takes can be told apart. The
// host keeps at most 15 characters: longer names are cut.
void nameThread(const char* name);

} // namespace Platform

#endif
