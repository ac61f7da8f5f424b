#include "asyncnet/GlobalStreamLock.h"

std::mutex global_stream_lock;
