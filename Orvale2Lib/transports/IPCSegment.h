#ifndef OV2_IPCSEGMENT_H
#define OV2_IPCSEGMENT_H

#include <cstddef>
#include <cstdint>
#include <pthread.h>

namespace OV2 {

// The record at the start of each shared-memory object of a console channel:
// one block slot in one direction. Both programs are built from this
// definition, so the object's size is sizeof(IPCSegment), whatever the
// platform's mutex and condition occupy.
struct IPCSegment {
    static constexpr uint32_t PAYLOAD_SIZE = 2000;

    pthread_mutex_t mutex;      // guards pending, readOffset and payload
    pthread_cond_t dataWritten; // a block was put into payload, or close
    pthread_cond_t dataTaken;   // bytes were taken, or close
    uint32_t pending;           // bytes of the block not yet taken
    uint32_t readOffset;        // offset of the next byte to take
    uint8_t payload[PAYLOAD_SIZE];
};

static_assert(offsetof(IPCSegment, dataWritten) == sizeof(pthread_mutex_t), "record fields follow each other");
static_assert(offsetof(IPCSegment, pending) == sizeof(pthread_mutex_t) + 2 * sizeof(pthread_cond_t),
              "counts follow the conditions");
static_assert(offsetof(IPCSegment, payload) == offsetof(IPCSegment, pending) + 8, "payload follows the counts");

} // namespace OV2

#endif
