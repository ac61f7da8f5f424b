#ifndef TOLVANE_TESTS_RECORDINGLISTENER_H
#define TOLVANE_TESTS_RECORDINGLISTENER_H

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>

#include "ports/IPortListener.h"

// Keeps every byte a port delivers, and the largest chunk it came in.
class RecordingListener : public IPortListener {
public:
    void OnDataReceived(const char* data, unsigned long count) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        bytes.append(data, count);
        largestChunk = std::max<std::size_t>(largestChunk, count);
        ++chunks;
    }
    std::string received()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return bytes;
    }
    std::size_t largest()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return largestChunk;
    }

private:
    std::mutex mutex;
    std::string bytes;
    std::size_t largestChunk = 0;
    std::size_t chunks = 0;
};

// 300 bytes holding every byte value, so nothing on the way may translate any.
inline std::string everyByteValue()
{
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes.push_back(static_cast<char>(i & 0xFF));
    return bytes;
}

#endif
