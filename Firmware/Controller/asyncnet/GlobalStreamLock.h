#ifndef ASYNCNET_GLOBALSTREAMLOCK_H
#define ASYNCNET_GLOBALSTREAMLOCK_H

#include <mutex>

// Serialises the progress lines of the concrete acceptor and connection and
// every call of a connection's listener, process-wide.
extern std::mutex global_stream_lock;

#endif
